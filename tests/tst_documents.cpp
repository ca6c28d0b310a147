#include "app/App.h"
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/ShortcutFilter.h"
#include "app/Startup.h"
#include "platform/model/SystemNames.h"
#include "companions/RunnerOutput.h"
#include "editor/TextWindow.h"
#include "editor/model/TextCodec.h"
#include "platform/FontMap.h"
#include "platform/QtDialogs.h"
#include "platform/model/FileTypes.h"
#include "support/Checks.h"
#include "support/Documents.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WhenShown.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QInputDialog>
#include <QInputMethodEvent>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <functional>
#include <cerrno>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using TextCodec::Encoding;
using TextCodec::LineEnding;

namespace {

QByteArray bytesOf(const char *literal, qsizetype size) { return QByteArray(literal, size); }
#define BYTES(s) bytesOf(s, sizeof(s) - 1)

// One of the tests' own texts (tests/data/texts, in UTF-8).
QString ownText(const char *name)
{
    QFile file(QFINDTESTDATA(QStringLiteral("data/texts/") + QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

QList<TextWindow *> documentWindows()
{
    QList<TextWindow *> documents;
    for (Window *window : Window::openWindows())
        if (auto *document = qobject_cast<TextWindow *>(window))
            documents << document;
    return documents;
}

// The one document window that was not open before; null when there is not exactly one.
TextWindow *madeSince(const QList<TextWindow *> &before)
{
    TextWindow *made = nullptr;
    for (TextWindow *document : documentWindows()) {
        if (before.contains(document))
            continue;
        if (made)
            return nullptr;
        made = document;
    }
    return made;
}

// Brings the window to the front as a click on it would.
bool activate(Window &window)
{
    window.Show();
    window.activateWindow();
    HELPER_VERIFY(QTest::qWaitForWindowActive(&window, hangGuardMs));
    HELPER_COMPARE(Window::frontmost(), &window);
    return true;
}

// Chooses a menu command in the window, as the bar does: the enabling pass, then the route.
bool choose(Window &window, const char *itemName)
{
    if (!activate(window))
        return false;
    MenuRouter::enableItems();
    MenuItem *item = Menu::instance().Lookup(QString::fromLatin1(itemName));
    HELPER_VERIFY2(item, itemName);
    HELPER_VERIFY2(item->isEnabled(), itemName);
    MenuRouter::route(*item);
    return true;
}

bool commandEnabled(Window &window, const char *itemName)
{
    window.activateWindow();
    MenuRouter::enableItems();
    return Menu::instance().Lookup(QString::fromLatin1(itemName))->isEnabled();
}

// Types at the end of the window's text; Japanese, and a long run, arrive as an input method
// commits them.
void typeAtEnd(TextWindow &window, const QString &text)
{
    QPlainTextEdit *editor = window.TextField().editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    if (text.size() < 100 && text.toLatin1() == text.toUtf8()) {
        QTest::keyClicks(editor, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(editor, &commit);
}

// A size limit on the process stands in for a full disk; root ignores permissions but not this.
// Past it the save fails as on a full disk, and the program goes on.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &saved);
        // As a program started from a shell meets the limit: the signal at its default.
        oldHandler = std::signal(SIGXFSZ, SIG_DFL);
        rlimit small = saved;
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
    }

private:
    rlimit saved{};
    void (*oldHandler)(int) = nullptr;
};

} // namespace

class TestDocuments : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void fileNewPlacement_data();
    void fileNewPlacement();
    void newDocumentsStandApart();
    void openCancelledMakesNothing();
    void openMakesANewWindowEachTime();
    void openDialogNamesTheEncoding_data();
    void openDialogNamesTheEncoding();
    void reopenReadsTheTextInAnotherEncoding();
    void reopenNeverTakesAnEditedText();
    void saveAsWritesTheChosenEncoding_data();
    void saveAsWritesTheChosenEncoding();
    void openedAndSavedUnchanged_data();
    void openedAndSavedUnchanged();
    void editedTextKeepsEncodingAndLineEnding();
    void editedTextKeepsTheFileCodes();
    void unchangedCharactersKeepTheirCodes_data();
    void unchangedCharactersKeepTheirCodes();
    void codesKeptThroughAnyEdits_data();
    void codesKeptThroughAnyEdits();
    void plainEditsKeepTheEncoding_data();
    void plainEditsKeepTheEncoding();
    void unheldCharacterIsAsked_data();
    void unheldCharacterIsAsked();
    void misreadTextIsNeverWrittenUnasked();
    void utf16OddByteGivesWay();
    void damagedFileKeepsItsEncoding_data();
    void damagedFileKeepsItsEncoding();
    void unreadBytesThatWouldJoinAreTold_data();
    void unreadBytesThatWouldJoinAreTold();
    void unreadBytesKeptInUtf8();
    void saveAsAsksBeforeLeavingOutAByte();
    void iso2022JpStaysInItsSets_data();
    void iso2022JpStaysInItsSets();
    void textThatWouldReadAsAnotherIsKept_data();
    void textThatWouldReadAsAnotherIsKept();
    void newDocumentIsUtf8WithLf();
    void textTheEncodingCannotHoldIsSavedAsUtf8();
    void leadingFeffIsKept_data();
    void leadingFeffIsKept();
    void styledTextIsSavedAsBareCharacters();
    void saveAsSuggestsTheTitleAndBindsTheFile();
    void saveAsStartsBesideTheDocument_data();
    void saveAsStartsBesideTheDocument();
    void documentDialogsStandOverTheirWindow();
    void documentDialogsAreCentredOverTheirWindow();
    void aWindowClosedUnderItsDialogTakesItAlong();
    void cancelledSaveWritesNothing_data();
    void cancelledSaveWritesNothing();
    void failedSaveChangesNothing_data();
    void failedSaveChangesNothing();
    void saveWritesTheFileTheSystemNames_data();
    void saveWritesTheFileTheSystemNames();
    void saveKeepsTheFileTheUserHad_data();
    void saveKeepsTheFileTheUserHad();
    void questionedFiles_data();
    void questionedFiles();
    void systemFilesShowTheirText_data();
    void systemFilesShowTheirText();
    void systemFilesSaveWhatTheyShow_data();
    void systemFilesSaveWhatTheyShow();
    void unreadableFileIsReported_data();
    void unreadableFileIsReported();
    void changesOnSavingAreTold_data();
    void changesOnSavingAreTold();
    void fileHandedOverByTheDesktop();
    void fileChosenAfterTheHandedOneNamesItsEncoding();
    void chosenTextNeverTakesAWindowBoundElsewhere_data();
    void chosenTextNeverTakesAWindowBoundElsewhere();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void messagesQuoteNames_data();
    void messagesQuoteNames();
    void whatIsNoFileGetsOneWarning_data();
    void whatIsNoFileGetsOneWarning();
    void filesEmptiedByReadingAreRefused_data();
    void filesEmptiedByReadingAreRefused();
    void fileChangedOnDiskAsksBeforeSave_data();
    void fileChangedOnDiskAsksBeforeSave();
    void onlyFilesAreSavedOver_data();
    void onlyFilesAreSavedOver();
    void linksPlantedByOthersAreNotFollowed_data();
    void linksPlantedByOthersAreNotFollowed();
    void aSaveCutOffIsToldOnOpening();
    void aSaveCutOffBeforeItTookThePlaceIsToldOnOpening();
    void aFailedSaveAsksNothingOnTheNext();
    void aGroupMembersFailedSaveAsksNothingOnTheNext();
    void aSaveCutOffIsToldUntilTheNextSave();

private:
    TextWindow &openThroughDialog(const QString &path);
    bool savesQuietly(TextWindow &opened, const QString &path, const QByteArray &saved,
                      TextCodec::Encoding encoding);
    bool doSteps(TextWindow &opened, const QStringList &steps);

    std::unique_ptr<ScopedFakes> fakes;
    App *app = nullptr;
    QTemporaryDir dir;
};

void TestDocuments::initTestCase()
{
    FontMap::installSubstitutions();
    FileTypes::Initialize();
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(dir.isValid());
    ShortcutFilter::install();
}

void TestDocuments::init()
{
    fakes = std::make_unique<ScopedFakes>();
    app = new App;
    app->Msize = true;
}

void TestDocuments::cleanup()
{
    // Nothing unsaved is left, so no window asks.
    for (Window *window : Window::openWindows()) {
        if (auto *document = qobject_cast<TextWindow *>(window))
            document->binding().discardChanges();
        window->tryClose(true);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    app = nullptr;
    fakes.reset();
}

void TestDocuments::cleanupTestCase() {}

// Ctrl+S writes exactly these bytes, in the encoding the file had, and says nothing.
// Runs the steps of codesKeptThroughAnyEdits() in the window.
bool TestDocuments::doSteps(TextWindow &opened, const QStringList &steps)
{
    QPlainTextEdit *editor = opened.TextField().editor();
    HELPER_VERIFY(activate(opened));
    editor->setFocus();
    for (const QString &step : steps) {
        if (step == "^") {
            QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
        } else if (step == "$") {
            QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        } else if (step == "down") {
            QTest::keyClick(editor, Qt::Key_Down);
        } else if (step == "right") {
            QTest::keyClick(editor, Qt::Key_Right);
        } else if (step == "left") {
            QTest::keyClick(editor, Qt::Key_Left);
        } else if (step == "shift+right") {
            QTest::keyClick(editor, Qt::Key_Right, Qt::ShiftModifier);
        } else if (step == "<") {
            QTest::keyClick(editor, Qt::Key_Backspace);
        } else if (step == "del") {
            QTest::keyClick(editor, Qt::Key_Delete);
        } else if (step == "undo") {
            // As the text's context menu undoes: the menu bar's Undo is the drawing's.
            editor->undo();
        } else if (step == "redo") {
            editor->redo();
        } else if (step == "save") {
            QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        } else if (step.startsWith("paste:")) {
            QGuiApplication::clipboard()->setText(step.sliced(6));
            HELPER_VERIFY(choose(opened, "EditPaste"));
            editor->setFocus();
        } else if (step.startsWith("replace:")) {
            const QStringList parts = step.sliced(8).split(u'/');
            opened.Find(parts[0], parts[1]);
        } else if (step.toLatin1() == step.toUtf8()) {
            QTest::keyClicks(editor, step);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(step);
            QApplication::sendEvent(editor, &commit);
        }
    }
    return true;
}

bool TestDocuments::savesQuietly(TextWindow &opened, const QString &path, const QByteArray &saved,
                                 TextCodec::Encoding encoding)
{
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    HELPER_COMPARE(readFile(path).toHex(' '), saved.toHex(' '));
    HELPER_VERIFY(!opened.binding().modified());
    HELPER_COMPARE(opened.binding().encoding(), encoding);
    HELPER_VERIFY(fakes->dialogs->messages.isEmpty());
    return true;
}

TextWindow &TestDocuments::openThroughDialog(const QString &path)
{
    TextWindow &from = TextWindow::instance();
    const auto before = documentWindows();
    fakes->dialogs->openAnswers << path;
    // A failure is recorded; without a new window the caller's checks fail too.
    (void)choose(from, "FileOpen");
    TextWindow *made = madeSince(before);
    if (!made)
        qFatal("FileOpen made no window for %s", qPrintable(path));
    return *made;
}

void TestDocuments::fileNewPlacement_data()
{
    QTest::addColumn<bool>("msize");
    QTest::addColumn<QRect>("place");   // left -1: the left edge is not set
    QTest::newRow("after start-up") << true << QRect(-1, 45, 545, 549);
    QTest::newRow("before start-up ended") << false << QRect(6, 45, 450, 430);
}

void TestDocuments::fileNewPlacement()
{
    QFETCH(bool, msize);
    QFETCH(QRect, place);
    app->Msize = msize;
    TextWindow &from = TextWindow::instance();
    from.TextField().setText(QStringLiteral("kept"));
    from.binding().discardChanges();

    QVERIFY(choose(from, "FileNew"));
    QVERIFY(choose(from, "FileNew"));
    const auto documents = documentWindows();
    QCOMPARE(documents.size(), 3);
    for (TextWindow *made : documents) {
        if (made == &from)
            continue;
        QCOMPARE(made->Title(), QString("Untitled"));
        QVERIFY(made->TextField().Text().isEmpty());
        QVERIFY(made->binding().file().isEmpty());
        QVERIFY(!made->binding().modified());
        QCOMPARE(made->binding().encoding(), Encoding::Utf8);
        QCOMPARE(made->binding().lineEnding(), LineEnding::LF);
        QCOMPARE(made->Top(), place.top());
        if (place.left() >= 0)
            QCOMPARE(made->Left(), place.left());
        QCOMPARE(made->Width(), place.width());
        QCOMPARE(made->Height(), place.height());
    }
    // The window the command was chosen in is as it was.
    QCOMPARE(from.TextField().Text(), QString("kept"));
    QVERIFY(!from.binding().modified());
    QCOMPARE(from.Title(), QString("Untitled"));
}

// Every road that makes a document window: each new one stands clear of the one before, its
// top where the Parts put it and the whole of it on the screen.
void TestDocuments::newDocumentsStandApart()
{
    const QString path = dir.filePath("apart.txt");
    QVERIFY(writeFile(path, "apart\n"));
    fakes->processes->defaultResult = CommandResult{QStringLiteral("output\n"), true, false};
    TextWindow &from = TextWindow::instance();
    const std::function<void()> roads[] = {
        [&] { (void)choose(from, "FileNew"); },
        [&] { (void)choose(from, "FileNew"); },
        [&] { (void)openThroughDialog(path); },
        [&] { (void)openThroughDialog(path); },
        [] { RunnerOutput::intoNewDocument(CommandLine{QStringLiteral("grep"), {QStringLiteral("x")}}); },
        // Handed over by the desktop, the open dialog that follows cancelled.
        [&] { app->Event_OpenDocument(path); },
    };
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    TextWindow *before = &from;
    for (const auto &road : roads) {
        const auto open = documentWindows();
        road();
        TextWindow *made = madeSince(open);
        QVERIFY(made);
        // A step right of the window before it, at the design's top, the whole frame on the screen.
        QCOMPARE(made->Top(), 45);
        QCOMPARE(made->toolkitWindow().geometry().left(), before->toolkitWindow().geometry().left() + 22);
        QVERIFY2(screen.contains(made->toolkitWindow().frameGeometry()), qPrintable(made->Title()));
        before = made;
    }

    // Where the step would take the frame off the screen's right, the next window's frame stands
    // at the screen's left edge instead.
    QWidget &last = before->toolkitWindow();
    const int frameLeft = last.geometry().left() - last.frameGeometry().left();
    before->setLeft(screen.right() + 1 - last.frameGeometry().width() + frameLeft);
    QCOMPARE(last.frameGeometry().right(), screen.right());
    const auto open = documentWindows();
    QVERIFY(choose(*before, "FileNew"));
    TextWindow *made = madeSince(open);
    QVERIFY(made);
    QCOMPARE(made->toolkitWindow().frameGeometry().left(), screen.left());
    QVERIFY2(screen.contains(made->toolkitWindow().frameGeometry()), qPrintable(made->Title()));
}

void TestDocuments::openCancelledMakesNothing()
{
    TextWindow &from = TextWindow::instance();
    QVERIFY(choose(from, "FileOpen"));
    QCOMPARE(fakes->dialogs->openFilters, QStringList{QString()});
    QCOMPARE(documentWindows().size(), 1);
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

void TestDocuments::openMakesANewWindowEachTime()
{
    const QString path = dir.filePath("twice.txt");
    QVERIFY(writeFile(path, "二度開く\n"));
    TextWindow &from = TextWindow::instance();
    from.TextField().setText(QStringLiteral("default text"));

    TextWindow &first = openThroughDialog(path);
    TextWindow &second = openThroughDialog(path);
    QVERIFY(&first != &second && &first != &from);
    for (TextWindow *opened : {&first, &second}) {
        QCOMPARE(opened->Title(), QString("twice.txt"));
        QCOMPARE(opened->binding().file(), path);
        QCOMPARE(opened->TextField().Text(), QString("二度開く\n"));
        QCOMPARE(QRect(0, opened->Top(), opened->Width(), opened->Height()), QRect(0, 45, 545, 549));
        // Putting the text in counts as a change: "Save" is offered at once.
        QVERIFY(opened->binding().modified());
        QVERIFY(commandEnabled(*opened, "FileSave"));
    }
    QCOMPARE(from.TextField().Text(), QString("default text"));
    QVERIFY(from.binding().file().isEmpty());
}

namespace {

const QStringList readingNames{"自動判別", "UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "Windows-1252",
                               "UTF-16"};

} // namespace

// The rows of the dialog's list: 0 自動判別 ... 6 UTF-16. Bytes made with iconv.
void TestDocuments::openDialogNamesTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text");
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QString>("told");   // a part of the notice on opening; empty: none

    // No detector can tell these two bytes: the user's choice reads them.
    const QByteArray lone = BYTES("\xc7\xad");
    const TextCodec::DecodedText detected = TextCodec::decode(lone);
    QTest::newRow("c7 ad, 自動判別: detection's reading") << lone << 0 << detected.text << detected.encoding << "";
    QTest::newRow("c7 ad, EUC-JP: 猫") << lone << 3 << "猫" << Encoding::EucJp << "";
    QTest::newRow("c7 ad, UTF-8: ǭ") << lone << 1 << "\u01ED" << Encoding::Utf8 << "";
    QTest::newRow("c7 ad, Shift_JIS: two half-width kana") << lone << 2 << "\uFF87\uFF6D" << Encoding::ShiftJis << "";
    QTest::newRow("c7 ad, Windows-1252") << lone << 5 << "\u00C7\u00AD" << Encoding::Windows1252 << "";
    QTest::newRow("UTF-8 with a byte-order mark, UTF-8") << BYTES("\xef\xbb\xbf\xe7\x8c\xab") << 1 << "猫"
                                                          << Encoding::Utf8Bom << "";
    // A byte EUC-JP cannot read is shown, told and kept, as in a reading detection found.
    QTest::newRow("EUC-JP with a stray byte") << BYTES("\xc7\xad\xff\n") << 3 << "猫\uFFFD\n" << Encoding::EucJp
                                              << "EUC-JP として開きましたが、1 バイトが読めませんでした";
    QTest::newRow("ASCII, ISO-2022-JP") << BYTES("cat\n") << 4 << "cat\n" << Encoding::Iso2022Jp << "";
    QTest::newRow("ISO-2022-JP, ISO-2022-JP") << BYTES("\x1b$BG-\x1b(B\n") << 4 << "猫\n" << Encoding::Iso2022Jp
                                              << "";
    QTest::newRow("UTF-16 with a mark: the mark says big-endian") << BYTES("\xfe\xff\x73\x2b") << 6 << "猫"
                                                                   << Encoding::Utf16BE << "";
    // Saved unchanged without a mark too, in the order read.
    QTest::newRow("UTF-16 without a mark: zeros say little-endian")
        << BYTES("c\0a\0t\0\x2b\x73") << 6 << "cat猫" << Encoding::Utf16LE << "";
    QTest::newRow("UTF-16 without a mark: zeros say big-endian")
        << BYTES("\0c\0a\0t\x73\x2b") << 6 << "cat猫" << Encoding::Utf16BE << "";
    QTest::newRow("UTF-16 with an odd last byte") << BYTES("\xff\xfe\x2b\x73\x41") << 6 << "猫\uFFFD"
                                                  << Encoding::Utf16LE << "1 バイトが読めませんでした";
}

void TestDocuments::openDialogNamesTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, row);
    QFETCH(QString, text);
    QFETCH(Encoding, encoding);
    QFETCH(QString, told);
    const QString path = dir.filePath("chosen.txt");
    QVERIFY(writeFile(path, bytes));
    fakes->dialogs->encodingAnswers << row;
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(fakes->dialogs->openEncodings, QList<QStringList>{readingNames});
    QCOMPARE(opened.TextField().Text(), text);
    QCOMPARE(opened.binding().encoding(), encoding);
    if (told.isEmpty()) {
        QCOMPARE(fakes->dialogs->messages, QStringList());
        // An unchanged save keeps the chosen reading's bytes, whatever detection makes of them.
        QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readFile(path).toHex(' '), bytes.toHex(' '));
        QCOMPARE(opened.binding().encoding(), encoding);
        return;
    }
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QVERIFY2(fakes->dialogs->messages[0].contains(told), qPrintable(fakes->dialogs->messages[0]));
    // The unread byte goes back as it was.
    if (text.contains(QChar(0xFFFD))) {
        fakes->dialogs->messages.clear();
        QVERIFY(savesQuietly(opened, path, bytes, encoding));
    }
}

void TestDocuments::reopenReadsTheTextInAnotherEncoding()
{
    const QString path = dir.filePath("reread.txt");
    QVERIFY(writeFile(path, BYTES("\xc7\xad\n")));
    TextWindow &opened = openThroughDialog(path);
    const TextCodec::DecodedText detected = TextCodec::decode(BYTES("\xc7\xad\n"));
    QCOMPARE(opened.TextField().Text(), detected.text);
    // Nothing typed yet: the text is the file's, and may be read again.
    QVERIFY(activate(opened));
    QVERIFY(commandEnabled(opened, "FileReopen"));

    fakes->dialogs->itemAnswers << 3;
    QVERIFY(choose(opened, "FileReopen"));
    QCOMPARE(fakes->dialogs->itemLists, QList<QStringList>{readingNames});
    // The list stands at the encoding the text is in now.
    QCOMPARE(fakes->dialogs->itemCurrents, QList<int>{int(readingNames.indexOf(
                                                    detected.encoding == Encoding::Utf8 ? "UTF-8" : "EUC-JP"))});
    QCOMPARE(opened.TextField().Text(), QString("猫\n"));
    QCOMPARE(opened.binding().encoding(), Encoding::EucJp);
    QCOMPARE(opened.binding().file(), path);
    QCOMPARE(opened.Title(), QString("reread.txt"));
    QCOMPARE(documentWindows().size(), 2);
    // The history of the old reading is gone with it.
    QVERIFY(!opened.TextField().editor()->document()->isUndoAvailable());

    // Read again as UTF-8, then the list cancelled: the text stays as it was read last.
    fakes->dialogs->itemAnswers << 1 << std::nullopt;
    QVERIFY(choose(opened, "FileReopen"));
    QCOMPARE(opened.TextField().Text(), QString("\u01ED\n"));
    QCOMPARE(opened.binding().encoding(), Encoding::Utf8);
    QVERIFY(choose(opened, "FileReopen"));
    QCOMPARE(opened.TextField().Text(), QString("\u01ED\n"));

    // An encoding that cannot read the bytes at all is told, and the text stays.
    fakes->dialogs->itemAnswers << 4;
    QVERIFY(choose(opened, "FileReopen"));
    QCOMPARE(fakes->dialogs->warnings.size(), 1);
    QVERIFY2(fakes->dialogs->warnings[0].contains(QStringLiteral("ISO-2022-JP として読めませんでした")),
             qPrintable(fakes->dialogs->warnings[0]));
    QCOMPARE(opened.TextField().Text(), QString("\u01ED\n"));
    QCOMPARE(opened.binding().encoding(), Encoding::Utf8);
}

void TestDocuments::reopenNeverTakesAnEditedText()
{
    // No file: nothing to read again.
    TextWindow &blank = TextWindow::instance();
    QVERIFY(activate(blank));
    QVERIFY(!commandEnabled(blank, "FileReopen"));

    const QString path = dir.filePath("edited.txt");
    QVERIFY(writeFile(path, BYTES("\xc7\xad\n")));
    TextWindow &opened = openThroughDialog(path);
    typeAtEnd(opened, QStringLiteral("x"));
    const QString typed = opened.TextField().Text();
    QVERIFY(activate(opened));
    QVERIFY(!commandEnabled(opened, "FileReopen"));
    // Asked all the same (a key, a script), it refuses without a question.
    fakes->dialogs->itemAnswers << 3;
    opened.FileReopen_Action();
    QCOMPARE(fakes->dialogs->itemLists.size(), 0);
    QCOMPARE(fakes->dialogs->beeps, 1);
    QCOMPARE(opened.TextField().Text(), typed);
    QVERIFY(opened.binding().modified());

    // An edit undone still counts: what the file's codes were is not all undo brings back.
    opened.TextField().editor()->undo();
    QCOMPARE(opened.TextField().Text(), typed.chopped(1));
    QVERIFY(!commandEnabled(opened, "FileReopen"));

    // Once saved, the text is the file's again.
    QVERIFY(choose(opened, "FileSave"));
    QVERIFY(commandEnabled(opened, "FileReopen"));
}

void TestDocuments::saveAsWritesTheChosenEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");      // the file opened (自動判別)
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<Encoding>("encoding");

    const QByteArray utf8 = BYTES("\xe7\x8c\xab\xe3\x81\x8c\xe5\xa5\xbd\xe3\x81\x8d\n");  // 猫が好き
    const QStringList fromUtf8{"UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "Windows-1252", "UTF-16"};
    QTest::newRow("UTF-8 to Shift_JIS") << utf8 << fromUtf8 << 1 << BYTES("\x94\x4c\x82\xaa\x8d\x44\x82\xab\n")
                                        << Encoding::ShiftJis;
    QTest::newRow("UTF-8 to EUC-JP") << utf8 << fromUtf8 << 2 << BYTES("\xc7\xad\xa4\xac\xb9\xa5\xa4\xad\n")
                                     << Encoding::EucJp;
    QTest::newRow("UTF-8 to ISO-2022-JP") << utf8 << fromUtf8 << 3 << BYTES("\x1b$BG-$,9%$-\x1b(B\n")
                                          << Encoding::Iso2022Jp;
    QTest::newRow("UTF-8 to UTF-16") << utf8 << fromUtf8 << 5
                                     << BYTES("\xff\xfe\x2b\x73\x4c\x30\x7d\x59\x4d\x30\n\0") << Encoding::Utf16LE;
    QTest::newRow("UTF-8 kept") << utf8 << fromUtf8 << 0 << utf8 << Encoding::Utf8;
    // The document's own encoding first, under its own name.
    const QByteArray sjis = BYTES("\x94\x4c\x82\xaa\x8d\x44\x82\xab\r\n");
    QTest::newRow("Shift_JIS kept, CRLF too")
        << sjis << QStringList{"Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP", "Windows-1252", "UTF-16"} << 0
        << sjis << Encoding::ShiftJis;
    QTest::newRow("Shift_JIS to UTF-8")
        << sjis << QStringList{"Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP", "Windows-1252", "UTF-16"} << 1
        << BYTES("\xe7\x8c\xab\xe3\x81\x8c\xe5\xa5\xbd\xe3\x81\x8d\r\n") << Encoding::Utf8;
    const QByteArray utf16 = BYTES("\xfe\xff\x73\x2b\0\n");
    QTest::newRow("UTF-16BE: no second UTF-16")
        << utf16 << QStringList{"UTF-16BE", "UTF-8", "Shift_JIS", "EUC-JP", "ISO-2022-JP", "Windows-1252"} << 0
        << utf16 << Encoding::Utf16BE;
    // A code of the file's own encoding means nothing in another: ⅰ held at NEC's ee ef in
    // Shift_JIS is written with EUC-JP's own code, not as the EUC-JP ee ef (鈿).
    QTest::newRow("Shift_JIS with its second code to EUC-JP")
        << BYTES("\xee\xef\x94\xd4\x96\xda\x82\xcc\x94\x4c\n")
        << QStringList{"Shift_JIS", "UTF-8", "EUC-JP", "ISO-2022-JP", "Windows-1252", "UTF-16"} << 2
        << BYTES("\x8f\xf3\xf3\xc8\xd6\xcc\xdc\xa4\xce\xc7\xad\n") << Encoding::EucJp;
    // Bytes the file held unread go back as they were, whatever it is written in.
    QTest::newRow("UTF-8 with a stray byte to Shift_JIS")
        << BYTES("\xe7\x8c\xab\xe3\x81\x8c\xe5\xa5\xbd\xe3\x81\x8d\xff\n") << fromUtf8 << 1
        << BYTES("\x94\x4c\x82\xaa\x8d\x44\x82\xab\xff\n") << Encoding::ShiftJis;
}

void TestDocuments::saveAsWritesTheChosenEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, offered);
    QFETCH(int, row);
    QFETCH(QByteArray, saved);
    QFETCH(Encoding, encoding);
    const QString path = dir.filePath("own.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    fakes->dialogs->messages.clear();

    const QString target = dir.filePath("chosen.txt");
    fakes->dialogs->saveAnswers << target;
    fakes->dialogs->encodingAnswers << row;
    QVERIFY(choose(opened, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->saveEncodings, QList<QStringList>{offered});
    QCOMPARE(readFile(target).toHex(' '), saved.toHex(' '));
    QCOMPARE(opened.binding().encoding(), encoding);
    QCOMPARE(opened.binding().file(), target);
    QCOMPARE(fakes->dialogs->messages, QStringList());
    // An edit undone by hand, and the next save writes the same, in the encoding chosen.
    typeAtEnd(opened, QStringLiteral("x"));
    QTest::keyClick(opened.TextField().editor(), Qt::Key_Backspace);
    QVERIFY(savesQuietly(opened, target, saved, encoding));
}

// Fixture bytes made with the C library's iconv from the texts shown.
void TestDocuments::openedAndSavedUnchanged_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("empty file") << QByteArray() << QString();
    QTest::newRow("utf-8") << BYTES("caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nline two\n")
                           << QStringLiteral("café 日本語\nline two\n");
    QTest::newRow("utf-8, no final newline")
        << BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\nabc") << QStringLiteral("日本語\nabc");
    QTest::newRow("utf-8 with BOM, CRLF")
        << BYTES("\xef\xbb\xbf\xe3\x81\x82\r\nb\r\n") << QStringLiteral("あ\nb\n");
    QTest::newRow("utf-16 LE with BOM, CRLF, no final newline")
        << BYTES("\xff\xfe\xc6\x30\xad\x30\xb9\x30\xc8\x30\x0d\x00\x0a\x00\x8c\x4e\x4c\x88\xee\x76")
        << QStringLiteral("テキスト\n二行目");
    QTest::newRow("utf-16 LE, unpaired surrogate")
        << BYTES("\xff\xfe\x41\x00\x00\xd8\x42\x00") << QString(QChar(u'A')) + QChar(0xD800) + QChar(u'B');
    QTest::newRow("object replacement and zero-width characters")
        << BYTES("a\xef\xbf\xbc" "b\xe2\x80\x8b" "c\xef\xbb\xbf" "d\n")
        << QStringLiteral("a\uFFFCb\u200Bc\uFEFFd\n");
    QTest::newRow("utf-16 BE with BOM")
        << BYTES("\xfe\xff\x30\xc6\x30\xad\x30\xb9\x30\xc8\x00\x0a\x4e\x8c\x88\x4c\x76\xee\x00\x0a")
        << QStringLiteral("テキスト\n二行目\n");
    // "日本語のテキストです。\r\n漢字、ひらがな、カタカナ。\r\nパス C:\temp ～ ① 髙 ｶﾅ"
    QTest::newRow("shift_jis, CRLF, no final newline")
        << BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67\x82\xc5\x82\xb7"
                 "\x81\x42\x0d\x0a\x8a\xbf\x8e\x9a\x81\x41\x82\xd0\x82\xe7\x82\xaa\x82\xc8\x81\x41"
                 "\x83\x4a\x83\x5e\x83\x4a\x83\x69\x81\x42\x0d\x0a\x83\x70\x83\x58\x20\x43\x3a\x5c"
                 "\x74\x65\x6d\x70\x20\x81\x60\x20\x87\x40\x20\xfb\xfc\x20\xb6\xc5")
        << QStringLiteral("日本語のテキストです。\n漢字、ひらがな、カタカナ。\nパス C:\\temp ～ ① 髙 ｶﾅ");
    // "吾輩は猫である。\r名前はまだ無い。\r"
    QTest::newRow("shift_jis, CR")
        << BYTES("\x8c\xe1\x94\x79\x82\xcd\x94\x4c\x82\xc5\x82\xa0\x82\xe9\x81\x42\x0d\x96\xbc\x91"
                 "\x4f\x82\xcd\x82\xdc\x82\xbe\x96\xb3\x82\xa2\x81\x42\x0d")
        << QStringLiteral("吾輩は猫である。\n名前はまだ無い。\n");
    // "日本語のテキストです。\n漢字、ひらがな、カタカナ。\n"
    QTest::newRow("euc-jp")
        << BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xc6\xa5\xad\xa5\xb9\xa5\xc8\xa4\xc7\xa4\xb9"
                 "\xa1\xa3\x0a\xb4\xc1\xbb\xfa\xa1\xa2\xa4\xd2\xa4\xe9\xa4\xac\xa4\xca\xa1\xa2\xa5"
                 "\xab\xa5\xbf\xa5\xab\xa5\xca\xa1\xa3\x0a")
        << QStringLiteral("日本語のテキストです。\n漢字、ひらがな、カタカナ。\n");
    // Characters with two codes, held in the file with the one Windows does not write: written
    // with the other, these would read as EUC-JP, UTF-8 and Shift_JIS.
    QTest::newRow("shift_jis, NEC-selected kanji")
        << BYTES("\xed\x87\xe0\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xdb\xc7")
        << QStringLiteral("奣珈ﾛﾛﾛﾛﾛﾛﾛﾛﾛﾛﾛﾇ");
    QTest::newRow("shift_jis, NEC symbol") << BYTES("\xc2\x87\x91\xa1") << QStringLiteral("ﾂ≡｡");
    QTest::newRow("euc-jp, NEC symbols") << BYTES("\xad\xf0\xad\xf6\x8e\xa1")
                                         << QStringLiteral("≒⊥｡");
    QTest::newRow("latin-1") << BYTES("caf\xe9\r\n") << QStringLiteral("café\n");
    for (const char *name : {"fr-cafe.txt", "de-kueche.txt"}) {
        const QString prose = ownText(name);
        QVERIFY(!prose.isEmpty());
        QTest::addRow("latin-1, %s", name) << prose.toLatin1() << prose;
    }
    QTest::newRow("tabs, blank lines and a no-break space")
        << BYTES("\ta\xc2\xa0" "b\n\n\n  \n") << QStringLiteral("\ta\u00a0b\n\n\n  \n");
}

void TestDocuments::openedAndSavedUnchanged()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    const QString path = dir.filePath("round.txt");
    const QString copy = dir.filePath("round copy.txt");
    QVERIFY(writeFile(path, bytes));
    QFile::remove(copy);

    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.TextField().Text(), text);
    QCOMPARE(opened.Title(), QString("round.txt"));

    if (!bytes.isEmpty()) {
        // Ctrl+S, as the user saves: the same bytes go back to the file.
        QVERIFY(QFile::remove(path));
        QVERIFY(activate(opened));
        QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(readFile(path), bytes);
        QVERIFY(!opened.binding().modified());
        QVERIFY(fakes->dialogs->saveDefaultNames.isEmpty());
    } else {
        // An empty text set into an empty area changes nothing; there is nothing to save.
        QVERIFY(!commandEnabled(opened, "FileSave"));
    }

    fakes->dialogs->saveAnswers << copy;
    QVERIFY(choose(opened, "FileSaveAs"));
    QCOMPARE(readFile(copy), bytes);
    QCOMPARE(opened.Title(), QString("round copy.txt"));
    QCOMPARE(opened.binding().file(), copy);
    QCOMPARE(readFile(path), bytes);
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

void TestDocuments::editedTextKeepsEncodingAndLineEnding()
{
    const QString path = dir.filePath("edited-sjis.txt");
    // "吾輩は猫である。\r\n"
    QVERIFY(writeFile(path, BYTES("\x8c\xe1\x94\x79\x82\xcd\x94\x4c\x82\xc5\x82\xa0\x82\xe9\x81\x42\x0d\x0a")));
    TextWindow &opened = openThroughDialog(path);
    typeAtEnd(opened, QStringLiteral("名前はまだ無い。"));
    QTest::keyClick(opened.TextField().editor(), Qt::Key_Return);
    QTest::keyClicks(opened.TextField().editor(), QStringLiteral("end"));
    QVERIFY(choose(opened, "FileSave"));

    const TextCodec::DecodedText written = TextCodec::decode(readFile(path));
    QCOMPARE(written.encoding, Encoding::ShiftJis);
    QCOMPARE(written.lineEnding, LineEnding::CRLF);
    QVERIFY(!written.mixedLineEndings);
    QCOMPARE(written.text, QStringLiteral("吾輩は猫である。\n名前はまだ無い。\nend"));
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

// Edited, a text keeps the codes its file held for characters that have two, where the usual
// ones would take the file out of its encoding.
void TestDocuments::editedTextKeepsTheFileCodes()
{
    const QString path = dir.filePath("edited-euc.txt");
    // "≒⊥｡"
    const QByteArray bytes = BYTES("\xad\xf0\xad\xf6\x8e\xa1");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    typeAtEnd(opened, QStringLiteral("x"));
    QVERIFY(choose(opened, "FileSave"));
    QCOMPARE(readFile(path), bytes + "x");
    typeAtEnd(opened, QStringLiteral("y"));
    QVERIFY(choose(opened, "FileSave"));
    QCOMPARE(readFile(path), bytes + "xy");
    QCOMPARE(opened.binding().encoding(), Encoding::EucJp);
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

// Where an encoding has two codes for one character, what came from the file keeps the file's
// code, on edited lines too; a character the file did not hold takes the code Windows uses.
void TestDocuments::unchangedCharactersKeepTheirCodes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");  // at the end of the first line
    QTest::addColumn<bool>("erased");    // and taken away again with BackSpace
    QTest::addColumn<QByteArray>("saved");

    // "日本語の文章です。\n"
    const QByteArray sjisLine = BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\x82\xc5\x82\xb7\x81\x42\n");
    const QByteArray eucLine = BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xca\xb8\xbe\xcf\xa4\xc7\xa4\xb9\xa1\xa3\n");
    // "奣珈" with the NEC-selected code of 奣; Windows writes 0xFAA3.
    const QByteArray sjis = BYTES("\xed\x87\xe0\xdb\n") + sjisLine;
    // "≒⊥｡" with the NEC row 13 codes; Windows writes 0xA2E2 0xA2DD.
    const QByteArray euc = BYTES("\xad\xf0\xad\xf6\x8e\xa1\n") + eucLine;

    QTest::newRow("shift_jis, typed and erased") << sjis << "x" << true << sjis;
    QTest::newRow("euc-jp, typed and erased") << euc << "x" << true << euc;
    QTest::newRow("shift_jis, edited line")
        << sjis << "x" << false << BYTES("\xed\x87\xe0\xdbx\n") + sjisLine;
    QTest::newRow("euc-jp, edited line")
        << euc << "x" << false << BYTES("\xad\xf0\xad\xf6\x8e\xa1x\n") + eucLine;
    // 髙 is not in the file: the IBM code 0xFBFC; 奣 is, with its NEC-selected code.
    QTest::newRow("shift_jis, typed kanji")
        << sjis << "髙奣" << false << BYTES("\xed\x87\xe0\xdb\xfb\xfc\xed\x87\n") + sjisLine;
    QTest::newRow("shift_jis, typed kanji the file does not hold")
        << sjisLine << "奣" << false << sjisLine.first(sjisLine.size() - 1) + BYTES("\xfa\xa3\n");
    // ≒ is in the file with its NEC code; ∵ (0xA2E8, NEC 0xADFA) is not.
    QTest::newRow("euc-jp, typed symbols")
        << euc << "≒∵" << false << BYTES("\xad\xf0\xad\xf6\x8e\xa1\xad\xf0\xa2\xe8\n") + eucLine;
}

void TestDocuments::unchangedCharactersKeepTheirCodes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(bool, erased);
    QFETCH(QByteArray, saved);
    const QString path = dir.filePath("two-codes.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    const TextCodec::Encoding encoding = opened.binding().encoding();

    QPlainTextEdit *editor = opened.TextField().editor();
    QVERIFY(activate(opened));
    editor->setFocus();
    editor->moveCursor(QTextCursor::Start);
    editor->moveCursor(QTextCursor::EndOfLine);
    QInputMethodEvent commit;
    commit.setCommitString(typed);
    QApplication::sendEvent(editor, &commit);
    if (erased) {
        for (qsizetype i = 0; i < typed.size(); ++i)
            QTest::keyClick(editor, Qt::Key_Backspace);
    }
    QVERIFY(savesQuietly(opened, path, saved, encoding));
}

// Every character left as it was keeps its file's code, however many edits were made around it
// and wherever: typed, deleted, pasted, replaced, undone, saved between.
void TestDocuments::codesKeptThroughAnyEdits_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Each step: "^" and "$" the start and end of the text, "down", "right", "shift+right",
    // "<" BackSpace, "del" Delete, "undo", "redo", "save", "paste:" and "replace:find/with" (the
    // find command) followed by their text; anything else is typed.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("saved");

    // "理由∵と∵\n≒と≒\n∵∵∵\n" with both Shift_JIS codes of ∵ (0x81E6, IBM 0xFA5B) and of
    // ≒ (0x81E0, NEC row 13 0x8790). The file holds ∵ mostly as 0xFA5B, ≒ as often each way.
    const QByteArray l1 = BYTES("\x97\x9d\x97\x52\x81\xe6\x82\xc6\xfa\x5b");
    const QByteArray l2 = BYTES("\x81\xe0\x82\xc6\x87\x90");
    const QByteArray l3 = BYTES("\xfa\x5b\x81\xe6\xfa\x5b");
    const QByteArray sjis = l1 + "\n" + l2 + "\n" + l3 + "\n";
    const QByteArray crlf = l1 + "\r\n" + l2 + "\r\n" + l3 + "\r\n";
    const QStringList ends = {"^", "x", "$", "y"};

    QTest::newRow("typed at both ends") << sjis << ends << "x" + sjis + "y";
    QTest::newRow("typed at both ends, CRLF") << crlf << ends << "x" + crlf + "y";
    QTest::newRow("saved between the edits")
        << sjis << QStringList{"^", "x", "save", "$", "y"} << "x" + sjis + "y";
    QTest::newRow("typed in the middle and at the end")
        << sjis << QStringList{"^", "down", "right", "x", "$", "y"}
        << l1 + "\n" + l2.first(2) + "x" + l2.sliced(2) + "\n" + l3 + "\ny";
    QTest::newRow("deleted beside a kept one")
        << sjis << QStringList{"^", "down", "right", "del", "$", "y"}
        << l1 + "\n" + l2.first(2) + l2.sliced(4) + "\n" + l3 + "\ny";
    // The middle ∵ of "∵∵∵" goes: the two left are the file's 0xFA5B both.
    QTest::newRow("deleted among its twins")
        << sjis << QStringList{"^", "down", "down", "right", "right", "<"}
        << l1 + "\n" + l2 + "\n" + BYTES("\xfa\x5b\xfa\x5b\n");
    QTest::newRow("deleted among its twins, then typed at the start")
        << sjis << QStringList{"^", "down", "down", "right", "right", "<", "^", "x"}
        << "x" + l1 + "\n" + l2 + "\n" + BYTES("\xfa\x5b\xfa\x5b\n");
    QTest::newRow("undone and redone")
        << sjis << QStringList{"^", "x", "$", "y", "undo", "redo", "undo"} << "x" + sjis;
    // An undo brings a deleted character back with its code.
    QTest::newRow("deleted and undone")
        << sjis << QStringList{"^", "x", "down", "down", "right", "del", "$", "y", "undo", "undo"}
        << "x" + sjis;
    QTest::newRow("typed over and undone")
        << sjis << QStringList{"^", "right", "right", "shift+right", "z", "$", "y", "undo", "undo"}
        << sjis;
    // A run of typing and a run of Delete are one undo step each.
    QTest::newRow("runs undone")
        << sjis << QStringList{"^", "x", "y", "z", "down", "down", "del", "del", "undo", "undo"}
        << sjis;
    // Pasted characters take the code the file held most; the file's own stay.
    QTest::newRow("pasted") << sjis << QStringList{"^", "paste:∵≒", "$", "y"}
                            << BYTES("\xfa\x5b\x81\xe0") + sjis + "y";
    QTest::newRow("replaced by the find command")
        << sjis << QStringList{"replace:と/x", "$", "y"}
        << l1.first(6) + "x" + l1.sliced(8) + "\n" + l2 + "\n" + l3 + "\ny";

    // Undone after a save, a deleted character gets its code back: the file's usual one (奣 as
    // NEC-selected 0xEDB7, where Windows writes 0xFAD3), and one the file held apart from the
    // usual, also when the save left only that code of ∵ in the file.
    QTest::newRow("deleted, saved and undone")
        << BYTES("\xed\xb7" "a") << QStringList{"^", "del", "save", "undo"} << BYTES("\xed\xb7" "a");
    const QByteArray threeBecause = BYTES("\x81\xe6\xfa\x5b\xfa\x5b");
    QTest::newRow("the usual ones deleted, saved and undone")
        << threeBecause << QStringList{"$", "<", "<", "save", "undo"} << threeBecause;
    // Kana typed at the end: "∵∵y" in the IBM codes alone would read as Latin-1.
    QTest::newRow("undone, saved and redone")
        << threeBecause << QStringList{"^", "del", "undo", "save", "redo", "$", "paste:あ"}
        << threeBecause.sliced(2) + "\x82\xa0";
    // BackSpace over characters typed at different times takes them one undo step each, as the
    // text area's undo gives them back: one undo brings back the file's ∵ with its own code.
    QTest::newRow("BackSpace over a typed and a read character, undone once")
        << threeBecause
        << QStringList{"^", "right", "x", "$", "y", "^", "right", "right", "<", "<", "undo"}
        << threeBecause + "y";

    // The same in EUC-JP: ∵ 0xA2E8 and NEC 0xADFA, ≒ 0xA2E2 and NEC 0xADF0.
    const QByteArray e1 = BYTES("\xcd\xfd\xcd\xb3\xad\xfa\xa4\xc8\xa2\xe8");
    const QByteArray e2 = BYTES("\xa2\xe2\xa4\xc8\xad\xf0");
    const QByteArray e3 = BYTES("\xa2\xe8\xad\xfa\xa2\xe8");
    const QByteArray euc = e1 + "\n" + e2 + "\n" + e3 + "\n";
    QTest::newRow("euc-jp, typed at both ends") << euc << ends << "x" + euc + "y";
    QTest::newRow("euc-jp, deleted among its twins")
        << euc << QStringList{"^", "x", "down", "down", "right", "right", "<"}
        << "x" + e1 + "\n" + e2 + "\n" + BYTES("\xa2\xe8\xa2\xe8\n");

    // A byte the file's encoding cannot read goes with its mark, and comes back with it.
    // "日本語のメモ\n" and "caf\xe9\n" in UTF-8, a cut character in Shift_JIS, a lone 0xA4.
    const QByteArray u8 = BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xa2\n");
    const QByteArray sjisCut = BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\n\x82");
    const QByteArray eucLone = BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xe1\xa5\xe2\n\xa4");
    QTest::newRow("utf-8, an unread byte deleted and undone")
        << u8 + "caf\xe9\n" << QStringList{"$", "<", "<", "undo", "undo"} << u8 + "caf\xe9\n";
    QTest::newRow("utf-8, an unread byte deleted, saved and undone")
        << u8 + "caf\xe9\n" << QStringList{"$", "<", "<", "save", "undo", "undo"} << u8 + "caf\xe9\n";
    QTest::newRow("utf-8, an unread byte deleted")
        << u8 + "caf\xe9\n" << QStringList{"$", "<", "<", "!"} << u8 + "caf!";
    QTest::newRow("utf-8, typed after an unread byte")
        << u8 + "caf\xe9\n" << QStringList{"$", "<", "x"} << u8 + "caf\xe9x";
    QTest::newRow("shift_jis cut short, typed at the start, its byte deleted and undone")
        << sjisCut << QStringList{"^", "x", "$", "<", "undo"} << "x" + sjisCut;
    // A fuzzer's damaged Shift_JIS text: Delete runs at the end of the text, undone, went untold
    // by the text area, and the next undo took the codes of another step.
    const QByteArray fuzzed = QByteArray::fromHex("82ee9ddf82e792907efd82f082dae8b882649be895ee82dc82bd"
                                                  "6336ed7dc4cf2a82cb");
    QStringList fuzzSteps = {"^"};
    fuzzSteps << QStringList(12, "right") << "b" << "^" << "right" << "del" << "del" << "del" << "$"
              << "left" << "del" << "del" << "$" << "left" << "left" << "left" << "del" << "del"
              << "del" << "undo" << "undo" << "undo" << "undo";
    QTest::newRow("shift_jis, delete runs at the end undone") << fuzzed << fuzzSteps << fuzzed;
    QTest::newRow("shift_jis, a kana typed by an input method beside an unread byte")
        << fuzzed << QStringList{"^", "right", "あ", "$", "y"}
        << fuzzed.first(2) + BYTES("\x82\xa0") + fuzzed.sliced(2) + "y";
    // Delete keeps the cursor where it is, and its undo puts the characters back behind a
    // cursor at the end of the text.
    QTest::newRow("shift_jis cut short, its byte taken by Delete and undone")
        << sjisCut << QStringList{"$", "left", "del", "undo"} << sjisCut;
    QTest::newRow("euc-jp, pasted before a lone byte")
        << eucLone << QStringList{"^", "down", "paste:メモ", "$", "y"}
        << eucLone.first(eucLone.size() - 1) + BYTES("\xa5\xe1\xa5\xe2\xa4y");

    // ISO-2022-JP: lines no edit touched keep their own escapes, a leading or repeated one too;
    // an edited line is written with the file's escapes, and never leaves an escape past its end.
    // "a亜" and back to Roman.
    const QByteArray roman = BYTES("a\x1b$B\x30\x21\x1b(J\n");
    QTest::newRow("iso-2022-jp, a kanji deleted") << roman << QStringList{"^", "right", "del"}
                                                  << BYTES("a\n");
    QTest::newRow("iso-2022-jp, a kanji deleted, saved twice and typed again")
        << roman << QStringList{"^", "right", "del", "save", "x", "<", "save", "亜"} << roman;
    const QByteArray leading = BYTES("\x1b(JRoman start\n\x1b$@F|K\\\x1b(J tail\nend\n");
    QTest::newRow("iso-2022-jp, a leading escape to Roman") << leading << QStringList{"x", "<"}
                                                            << leading;
    QTest::newRow("iso-2022-jp, a leading escape, typed at the end")
        << leading << QStringList{"$", "x"} << leading + "x";
    const QByteArray ascii = BYTES("\x1b(Babc\n\x1b$BF|K\\\x1b(B\n");
    QTest::newRow("iso-2022-jp, a leading escape to ASCII") << ascii << QStringList{"x", "<"}
                                                            << ascii;
    // "㋐ 日本\nabc\n" in JIS X 0213:2004, as Python's iso2022_jp_2004 writes it: ESC $ ( Q
    // stays, on the file's own lines and on edited ones.
    const QByteArray x0213 =
        BYTES("\x1b$(Q\x2c\x5b\x1b(B \x1b$BF|K\\\x1b(B\nabc\n");
    QTest::newRow("iso-2022-jp-2004, typed and erased") << x0213 << QStringList{"x", "<"}
                                                         << x0213;
    QTest::newRow("iso-2022-jp-2004, typed at the end")
        << x0213 << QStringList{"$", "㋐"} << x0213 + BYTES("\x1b$(Q\x2c\x5b\x1b(B");
    QTest::newRow("iso-2022-jp-2004, its line edited")
        << x0213 << QStringList{"^", "right", "x"}
        << BYTES("\x1b$(Q\x2c\x5b\x1b(Bx \x1b$BF|K\\\x1b(B\nabc\n");
}

void TestDocuments::codesKeptThroughAnyEdits()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, saved);
    const QString path = dir.filePath("codes.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    const TextCodec::Encoding encoding = opened.binding().encoding();
    // What a damaged file says on opening is damagedFileKeepsItsEncoding's to check.
    fakes->dialogs->messages.clear();

    QVERIFY(doSteps(opened, steps));
    QVERIFY(savesQuietly(opened, path, saved, encoding));
}

// A save never guesses: an edit of characters the file's encoding holds is saved in that
// encoding, however little of the text is left for detection to tell it by.
void TestDocuments::plainEditsKeepTheEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextCodec::Encoding>("encoding");
    QTest::addColumn<QString>("encodingName");
    QTest::addColumn<QStringList>("steps");  // as codesKeptThroughAnyEdits takes them
    QTest::addColumn<QByteArray>("saved");

    // 藤 alone is also UTF-8 "ƣ": the save says so.
    QTest::newRow("euc-jp name, Ctrl+Home and Delete")
        << BYTES("\xba\xb4\xc6\xa3\n") << Encoding::EucJp << "EUC-JP" << QStringList{"^", "del"}
        << BYTES("\xc6\xa3\n");
    // "3599,ﾌﾂｳ,611725" and "7350,ｺｳｻﾞ,419752" in half-width katakana.
    const QByteArray csv = BYTES("3599,\xcc\xc2\xb3,611725\r\n7350,\xba\xb3\xbb\xde,419752\r\n");
    QTest::newRow("shift_jis katakana csv, a kana deleted")
        << csv << Encoding::ShiftJis << "Shift_JIS" << QStringList{"^", "right", "right", "right", "right", "right",
                                                    "right", "del"}
        << BYTES("3599,\xcc\xb3,611725\r\n7350,\xba\xb3\xbb\xde,419752\r\n");
    const QByteArray windows = BYTES("Don\x92t stop \x93now\x94 ok");
    QTest::newRow("western, a space deleted")
        << windows << Encoding::Windows1252 << "Windows-1252" << QStringList{"$", "left", "left", "<"}
        << BYTES("Don\x92t stop \x93now\x94ok");
}

void TestDocuments::plainEditsKeepTheEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextCodec::Encoding, encoding);
    QFETCH(QString, encodingName);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, saved);
    const QString path = dir.filePath("kept.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.binding().encoding(), encoding);
    QVERIFY(doSteps(opened, steps));
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(path).toHex(' '), saved.toHex(' '));
    QVERIFY(!opened.binding().modified());
    QCOMPARE(opened.binding().encoding(), encoding);
    QCOMPARE(fakes->dialogs->questions, QStringList());
    // Where detection would read the bytes otherwise, the save may say so, and that the file
    // stays in its encoding.
    for (const QString &said : std::as_const(fakes->dialogs->messages))
        QVERIFY2(said.contains(QStringLiteral("kept.txt」は %1 のまま").arg(encodingName)),
                 qPrintable(said));
}

// A character the file's encoding cannot hold is asked about before anything is written: the
// encoding the file was read in, the character and its line. "Yes" saves UTF-8, the file's
// unread bytes as they were; "No" writes nothing and keeps the text in the window.
void TestDocuments::unheldCharacterIsAsked_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");  // at the end
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("toUtf8");
    QTest::addColumn<QStringList>("asked");  // what the question holds
    QTest::addColumn<QByteArray>("saved");   // with "Yes"

    // "メモ\n" in Shift_JIS and EUC-JP.
    const QByteArray sjis = BYTES("\x83\x81\x83\x82\n");
    const QByteArray memo = BYTES("\xe3\x83\xa1\xe3\x83\xa2\n");
    for (bool yes : {true, false}) {
        const QString answer = yes ? QStringLiteral(", yes") : QStringLiteral(", no");
        for (const char *command : {"FileSave", "FileSaveAs"}) {
            QTest::addRow("shift_jis, é typed, %s%s", command, qPrintable(answer))
                << sjis << QStringLiteral("café") << QString::fromLatin1(command) << yes
                << QStringList{"Shift_JIS", "é", "U+00E9", "2 行目", "UTF-8"} << memo + "caf\xc3\xa9";
        }
        QTest::addRow("euc-jp, an emoji typed%s", qPrintable(answer))
            << BYTES("\xa5\xe1\xa5\xe2\n\n") << QStringLiteral("寿司🍣") << "FileSave" << yes
            << QStringList{"EUC-JP", "🍣", "3 行目"}
            << memo + "\n\xe5\xaf\xbf\xe5\x8f\xb8\xf0\x9f\x8d\xa3";
        // A byte the reader could not read goes back as it was.
        // "日本語のメモ\n" and the lead byte of a character cut off.
        QTest::addRow("shift_jis cut short, é typed%s", qPrintable(answer))
            << BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\n\x82") << QStringLiteral("\né")
            << "FileSave" << yes << QStringList{"Shift_JIS", "é", "3 行目"}
            << BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xa2\n\x82\n\xc3\xa9");
        QTest::addRow("western, a kanji typed%s", qPrintable(answer))
            << BYTES("caf\xe9\n") << QStringLiteral("日本") << "FileSave" << yes
            << QStringList{"Windows-1252", "日", "2 行目"} << BYTES("caf\xc3\xa9\n\xe6\x97\xa5\xe6\x9c\xac");
    }
}

void TestDocuments::unheldCharacterIsAsked()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(QString, command);
    QFETCH(bool, toUtf8);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, saved);
    const QString path = dir.filePath("asked.txt");
    const QString other = dir.filePath("asked copy.txt");
    QFile::remove(other);
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    const TextCodec::Encoding encoding = opened.binding().encoding();
    fakes->dialogs->messages.clear();
    typeAtEnd(opened, typed);
    const QString text = opened.TextField().Text();

    const bool saveAs = command == "FileSaveAs";
    const QString target = saveAs ? other : path;
    if (saveAs)
        fakes->dialogs->saveAnswers << other;
    fakes->dialogs->questionAnswers << toUtf8;
    QVERIFY(choose(opened, command.toLatin1().constData()));
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    const QString question = fakes->dialogs->questions[0];
    for (const QString &part : asked)
        QVERIFY2(question.contains(part), qPrintable(question));
    QVERIFY2(question.contains(QFileInfo(target).fileName()), qPrintable(question));

    QCOMPARE(opened.TextField().Text(), text);
    QCOMPARE(readFile(path).toHex(' '), (toUtf8 && !saveAs ? saved : bytes).toHex(' '));
    if (!toUtf8) {
        // Nothing written anywhere; the window is as it was, its work unsaved.
        QVERIFY(!QFile::exists(other));
        QVERIFY(opened.binding().modified());
        QCOMPARE(opened.binding().encoding(), encoding);
        QCOMPARE(opened.binding().file(), path);
        QCOMPARE(opened.Title(), QString("asked.txt"));
        QCOMPARE(fakes->dialogs->messages, QStringList());
        return;
    }
    QCOMPARE(readFile(target).toHex(' '), saved.toHex(' '));
    QVERIFY(!opened.binding().modified());
    QCOMPARE(opened.binding().encoding(), Encoding::Utf8);
    QCOMPARE(opened.binding().file(), target);
    // From now on the file is UTF-8: the next save asks nothing.
    typeAtEnd(opened, QStringLiteral("é"));
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(target).toHex(' '), (saved + "\xc3\xa9").toHex(' '));
    QCOMPARE(fakes->dialogs->questions.size(), 1);
}

// A Windows text that detection reads as Shift_JIS ("Don稚 worry") with é typed never reaches
// the disk unasked: either its encoding holds é, or the user is asked first.
void TestDocuments::misreadTextIsNeverWrittenUnasked()
{
    const QByteArray bytes = BYTES("Don\x92t worry, it\x92s fine.\n");
    const QString path = dir.filePath("worry.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    typeAtEnd(opened, QStringLiteral("é"));
    fakes->dialogs->questionAnswers << false;
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    if (opened.binding().encoding() == Encoding::Windows1252) {
        QCOMPARE(fakes->dialogs->questions, QStringList());
        QCOMPARE(readFile(path).toHex(' '), (bytes + "\xe9").toHex(' '));
        return;
    }
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QCOMPARE(readFile(path).toHex(' '), bytes.toHex(' '));
    QVERIFY(opened.binding().modified());
}

// The odd last byte of a UTF-16 file gives way to a character typed after it, and the save says
// on which line; undone, the byte is back where it was and the next save writes it back.
void TestDocuments::utf16OddByteGivesWay()
{
    const QByteArray bytes = BYTES("\xff\xfeH\x00i\x00\n\x00!");
    const QString path = dir.filePath("odd.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.binding().encoding(), Encoding::Utf16LE);
    fakes->dialogs->messages.clear();

    QVERIFY(doSteps(opened, {"$", "x"}));
    QCOMPARE(opened.TextField().Text(), QStringLiteral("Hi\n\uFFFDx"));
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(path).toHex(' '), BYTES("\xff\xfeH\x00i\x00\n\x00x\x00").toHex(' '));
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QVERIFY2(fakes->dialogs->messages[0].contains(QStringLiteral("2 行目")),
             qPrintable(fakes->dialogs->messages[0]));

    // Saved again as it stands: the byte stays out, and nothing more is said.
    QVERIFY(doSteps(opened, {"y", "<"}));
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(path).toHex(' '), BYTES("\xff\xfeH\x00i\x00\n\x00x\x00").toHex(' '));
    QCOMPARE(fakes->dialogs->messages.size(), 1);

    // Undone, the mark stands alone at the end again: the file is as it was.
    QVERIFY(doSteps(opened, {"undo", "undo"}));
    QCOMPARE(opened.TextField().Text(), QStringLiteral("Hi\n\uFFFD"));
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(path).toHex(' '), bytes.toHex(' '));
    QCOMPARE(fakes->dialogs->messages.size(), 1);
}

// A file that reads as UTF-8, Shift_JIS or EUC-JP but for a byte opens in that encoding, says
// on opening how many bytes it could not read, and saves them back as they were.
void TestDocuments::damagedFileKeepsItsEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("encodingName");
    QTest::addColumn<QByteArray>("memo");  // "メモ" in the encoding

    const QString ja = ownText("ja-rain.txt");
    const QByteArray sjis = iconvBytes(ja, "SHIFT_JIS");
    const QByteArray euc = iconvBytes(ja, "EUC-JP");
    QVERIFY(!ja.isEmpty() && !sjis.isEmpty() && !euc.isEmpty());
    QTest::newRow("utf-8, a latin-1 word after it")
        << ja.toUtf8() + "caf\xe9\n" << "UTF-8" << BYTES("\xe3\x83\xa1\xe3\x83\xa2");
    QTest::newRow("shift_jis, cut one byte short")
        << sjis + "\n\x82" << "Shift_JIS" << BYTES("\x83\x81\x83\x82");
    QTest::newRow("euc-jp, a lone a4") << euc + "\xa4" << "EUC-JP" << BYTES("\xa5\xe1\xa5\xe2");
    // Few UTF-8 characters beside the byte, or a byte-order mark, still name the encoding.
    QTest::newRow("utf-8, one character and a latin-1 word")
        << BYTES("na\xc3\xafve\ncaf\xe9\n") << "UTF-8" << BYTES("\xe3\x83\xa1\xe3\x83\xa2");
    QTest::newRow("utf-8 with a mark, ascii and a stray byte")
        << BYTES("\xef\xbb\xbfplain text\xff\n") << "UTF-8 (BOM)"
        << BYTES("\xe3\x83\xa1\xe3\x83\xa2");
    QTest::newRow("utf-16 with a mark and an odd last byte")
        << BYTES("\xff\xfeH\x00i\x00\n\x00!") << "UTF-16LE" << BYTES("\xe1\x30\xe2\x30");
}

void TestDocuments::damagedFileKeepsItsEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, encodingName);
    QFETCH(QByteArray, memo);
    const QString path = dir.filePath("damaged.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    const QString said = fakes->dialogs->messages[0];
    QVERIFY2(said.contains("damaged.txt") && said.contains(encodingName)
                 && said.contains(QStringLiteral("1 バイト")),
             qPrintable(said));
    QCOMPARE(opened.TextField().Text().count(QChar(0xFFFD)), 1);

    // "メモ" pasted at the start and saved: its bytes after any byte-order mark, then the file as
    // it was.
    QPlainTextEdit *editor = opened.TextField().editor();
    QVERIFY(activate(opened));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Home, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("メモ"));
    QVERIFY(choose(opened, "EditPaste"));
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    const qsizetype mark = bytes.startsWith("\xef\xbb\xbf") ? 3 : bytes.startsWith("\xff\xfe") ? 2 : 0;
    const QByteArray saved = bytes.first(mark) + memo + bytes.sliced(mark);
    QCOMPARE(readFile(path).toHex(' '), saved.toHex(' '));
    QVERIFY(!opened.binding().modified());
    QCOMPARE(fakes->dialogs->messages.size(), 1);
}

// An unread byte that would read back joined to what is typed after it is left out, that byte
// alone: the file keeps its encoding and every other byte, and the user is told on which line.
void TestDocuments::unreadBytesThatWouldJoinAreTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");  // at the end; none: the character before the last deleted
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QString>("line");

    // "日本語のメモ\n"
    const QByteArray u8 = BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xa2\n");
    const QByteArray sjis = BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\n");
    const QByteArray euc = BYTES("\xc6\xfc\xcb\xdc\xb8\xec\xa4\xce\xa5\xe1\xa5\xe2\n");
    // 0x82 0x61 reads as "ｂ".
    QTest::newRow("shift_jis, a letter typed after a cut character")
        << sjis + "\x82" << "a" << sjis + "a" << "2 行目";
    // 0xA4 0xA4 0xA4 reads as "い" and a byte left over; the kana comes as an input method
    // commits it.
    QTest::newRow("euc-jp, a kana typed after a cut character")
        << euc + euc + "\xa4" << "い" << euc + euc + "\xa4\xa4" << "3 行目";
    // 0xC3 0xA9 reads as "é".
    QTest::newRow("utf-8, two unread bytes brought together")
        << u8 + u8 + "\xc3x\xa9" << QString() << u8 + u8 + "\xa9" << "3 行目";
    // A Latin-1 "ÉÉ °" with its space deleted: 0xC9 0xB0 reads as one character, 0xC9 0xC9 as
    // two unread bytes; the last one alone gives way, and nothing is asked.
    QTest::newRow("utf-8, a latin-1 line's space deleted")
        << u8 + u8 + "\xc9\xc9 \xb0" << QString() << u8 + u8 + "\xc9\xc9" << "3 行目";
    // 0x88 0x61 is a kanji of JIS X 0213, which Shift_JIS is also read with.
    QTest::newRow("shift_jis, a letter typed after a lone lead byte")
        << sjis + sjis + "\x88" << "a" << sjis + sjis + "a" << "3 行目";
    // "しました" cut in its last character: 0xA1 0xA5 reads as "．" in every EUC-JP table.
    const QByteArray shita = BYTES("\xa4\xb7\xa4\xde\xa4\xb7\xa4\xbf");
    QTest::newRow("euc-jp, a kana pasted after a cut character")
        << euc + euc + shita + "\xa1" << "メ" << euc + euc + shita + "\xa5\xe1" << "3 行目";
}

void TestDocuments::unreadBytesThatWouldJoinAreTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    QFETCH(QString, line);
    const QString path = dir.filePath("joined.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    const TextCodec::Encoding encoding = opened.binding().encoding();
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QPlainTextEdit *editor = opened.TextField().editor();
    QVERIFY(activate(opened));
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    if (typed.isEmpty()) {
        QTest::keyClick(editor, Qt::Key_Left);
        QTest::keyClick(editor, Qt::Key_Backspace);
    } else {
        typeAtEnd(opened, typed);
    }
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(path).toHex(' '), saved.toHex(' '));
    QCOMPARE(opened.binding().encoding(), encoding);
    QCOMPARE(fakes->dialogs->messages.size(), 2);
    QVERIFY2(fakes->dialogs->messages[1].contains("joined.txt")
                 && fakes->dialogs->messages[1].contains(line),
             qPrintable(fakes->dialogs->messages[1]));

    // The next save leaves the byte out again, without a word.
    typeAtEnd(opened, QStringLiteral("z"));
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(readFile(path).toHex(' '), (saved + "z").toHex(' '));
    QCOMPARE(fakes->dialogs->messages.size(), 2);
}

// A character the encoding cannot hold takes the text to UTF-8 where the user says so; the bytes
// the file held unread go back as they were, and the message says so.
void TestDocuments::unreadBytesKeptInUtf8()
{
    // "日本語のメモ\n" and the lead byte of a character cut off.
    const QByteArray sjis = BYTES("\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x81\x83\x82\n\x82");
    const QString path = dir.filePath("fallback.txt");
    QVERIFY(writeFile(path, sjis));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.binding().encoding(), Encoding::ShiftJis);
    QPlainTextEdit *editor = opened.TextField().editor();
    QVERIFY(activate(opened));
    editor->setFocus();
    typeAtEnd(opened, QStringLiteral("é"));
    fakes->dialogs->questionAnswers << true;
    QTest::keyClick(opened.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QCOMPARE(readFile(path).toHex(' '),
             BYTES("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe3\x83\xa1\xe3\x83\xa2\n\x82\xc3\xa9")
                 .toHex(' '));
    QCOMPARE(opened.binding().encoding(), Encoding::Utf8);
    QCOMPARE(fakes->dialogs->messages.size(), 2);
    const QString said = fakes->dialogs->messages[1];
    QVERIFY2(said.contains("UTF-8") && said.contains(QStringLiteral("読めなかった 1 バイト")),
             qPrintable(said));
}

// Save As into another encoding where an unread byte would join the character after it asks
// first: "No" writes nothing, "Yes" writes the text without that byte and says no more.
void TestDocuments::saveAsAsksBeforeLeavingOutAByte()
{
    // "猫が好き", a stray byte, "a": in Shift_JIS 0x82 0x61 reads as "ａ".
    const QByteArray utf8 = BYTES("\xe7\x8c\xab\xe3\x81\x8c\xe5\xa5\xbd\xe3\x81\x8d\n\x82" "a\n");
    const QString path = dir.filePath("stray.txt");
    QVERIFY(writeFile(path, utf8));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.binding().encoding(), Encoding::Utf8);
    fakes->dialogs->messages.clear();

    const QString target = dir.filePath("stray-sjis.txt");
    fakes->dialogs->saveAnswers << target << target;
    fakes->dialogs->encodingAnswers << 1 << 1;  // Shift_JIS
    fakes->dialogs->questionAnswers << false << true;
    QVERIFY(choose(opened, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QVERIFY2(fakes->dialogs->questions[0].contains("Shift_JIS")
                 && fakes->dialogs->questions[0].contains(QStringLiteral("2 行目")),
             qPrintable(fakes->dialogs->questions[0]));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(opened.binding().file(), path);
    QCOMPARE(opened.binding().encoding(), Encoding::Utf8);
    QCOMPARE(readFile(path).toHex(' '), utf8.toHex(' '));

    QVERIFY(choose(opened, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->questions.size(), 2);
    QCOMPARE(readFile(target).toHex(' '), BYTES("\x94\x4c\x82\xaa\x8d\x44\x82\xab\na\n").toHex(' '));
    QCOMPARE(opened.binding().encoding(), Encoding::ShiftJis);
    QCOMPARE(fakes->dialogs->messages, QStringList());
}

// An ISO-2022-JP file is saved as other programs read it: within JIS X 0208 with the file's own
// escapes, halfwidth katakana only where it used them; any other character is one it cannot hold
// (asked, then UTF-8), unless the file already used JIS X 0213.
void TestDocuments::iso2022JpStaysInItsSets_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("typed");  // at the end
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("told");  // asked, and saved as UTF-8

    // "亜\n"
    const QByteArray file = BYTES("\x1b$B\x30\x21\x1b(B\n");
    QTest::newRow("symbols of JIS X 0208")
        << file << "∵≒" << file + BYTES("\x1b$B\x22\x68\x22\x62\x1b(B") << false;
    QTest::newRow("a character beyond it") << file << "∵≒㉑" << QStringLiteral("亜\n∵≒㉑").toUtf8()
                                           << true;
    // Row 13 as Windows mail writes it and the web reads it: "会議は①から始めます。", ② typed.
    const QByteArray meeting = BYTES("\x1b$B\x32\x71\x35\x44\x24\x4f\x2d\x21\x24\x2b\x24\x69\x3b\x4f"
                                     "\x24\x61\x24\x5e\x24\x39\x21\x23\x1b(B\n");
    QTest::newRow("row 13") << meeting << "②" << meeting + BYTES("\x1b$B\x2d\x22\x1b(B") << false;
    QTest::newRow("row 13 typed into JIS X 0208") << file << "①" << file + BYTES("\x1b$B\x2d\x21\x1b(B")
                                                  << false;
    // "亜①" in JIS X 0213: ① may be written there.
    const QByteArray x0213 = BYTES("\x1b$B\x30\x21\x1b$(O\x2d\x21\x1b(B\n");
    QTest::newRow("a file in JIS X 0213")
        << x0213 << "①" << x0213 + BYTES("\x1b$(O\x2d\x21\x1b(B") << false;
    // ESC $ @ and no way back at the end, kept.
    const QByteArray old = BYTES("\x1b$@\x30\x21");
    QTest::newRow("the file's own escapes") << old << "亜" << old + BYTES("\x30\x21") << false;
    // Into Roman for a yen sign or an overline, and back to ASCII at the end.
    const QByteArray ab = BYTES("a\x1b$B\x30\x21\x1b(Bb\n");
    QTest::newRow("a yen sign at the end") << ab << "¥" << ab + BYTES("\x1b(J\\\x1b(B") << false;
    QTest::newRow("a yen sign and a letter at the end")
        << ab << "¥m" << ab + BYTES("\x1b(J\\m\x1b(B") << false;
    QTest::newRow("an overline at the end") << ab << "‾" << ab + BYTES("\x1b(J~\x1b(B") << false;
    // "ｱ" with the kana escape: more may be typed; a file without it cannot take them.
    const QByteArray kana = BYTES("\x1b(I\x31\x1b(B\n");
    QTest::newRow("halfwidth katakana") << kana << "ｶ" << kana + BYTES("\x1b(I\x36\x1b(B") << false;
    QTest::newRow("halfwidth katakana in a file without")
        << file << "ｶ" << QStringLiteral("亜\nｶ").toUtf8() << true;
}

void TestDocuments::iso2022JpStaysInItsSets()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, typed);
    QFETCH(QByteArray, saved);
    QFETCH(bool, told);
    const QString path = dir.filePath("jis.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.binding().encoding(), Encoding::Iso2022Jp);
    typeAtEnd(opened, typed);
    fakes->dialogs->questionAnswers << true;
    QVERIFY(choose(opened, "FileSave"));

    QCOMPARE(readFile(path).toHex(' '), saved.toHex(' '));
    QCOMPARE(opened.binding().encoding(), told ? Encoding::Utf8 : Encoding::Iso2022Jp);
    QCOMPARE(fakes->dialogs->questions.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(fakes->dialogs->questions[0].contains("ISO-2022-JP"),
                 qPrintable(fakes->dialogs->questions[0]));
    QCOMPARE(fakes->dialogs->messages.size(), 0);
}

// A text that detection would read back as another one is saved in its encoding all the same,
// and the user is told which encoding detection would take.
void TestDocuments::textThatWouldReadAsAnotherIsKept_data()
{
    QTest::addColumn<QString>("pasted");
    // Read back, these would be ISO-2022-JP "こん" and "ab¥c‾d".
    QTest::newRow("jis escape") << QStringLiteral("\x1b$B$3$s\x1b(B");
    QTest::newRow("roman escape") << QStringLiteral("a\x1b(Jb\\c~d");
}

void TestDocuments::textThatWouldReadAsAnotherIsKept()
{
    QFETCH(QString, pasted);
    TextWindow &from = TextWindow::instance();
    const auto before = documentWindows();
    QVERIFY(choose(from, "FileNew"));
    TextWindow *made = madeSince(before);
    QVERIFY(made);
    QGuiApplication::clipboard()->setText(pasted);
    made->TextField().editor()->setFocus();
    QVERIFY(choose(*made, "EditPaste"));
    QCOMPARE(made->TextField().Text(), pasted);

    const QString path = dir.filePath("escaped.txt");
    QFile::remove(path);
    fakes->dialogs->saveAnswers << path;
    QVERIFY(choose(*made, "FileSave"));
    QCOMPARE(readFile(path), pasted.toLatin1());
    QCOMPARE(made->binding().encoding(), Encoding::Utf8);
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    const QString said = fakes->dialogs->messages[0];
    QVERIFY2(said.contains(QStringLiteral("「escaped.txt」は UTF-8 のまま")) && said.contains("ISO-2022-JP"),
             qPrintable(said));

    // The next save stays UTF-8 too; the user was told once, not at every save.
    typeAtEnd(*made, QStringLiteral("!"));
    QVERIFY(choose(*made, "FileSave"));
    QCOMPARE(readFile(path), pasted.toLatin1() + "!");
    QCOMPARE(fakes->dialogs->messages.size(), 1);

    // Opened again by the guess, the file reads as the other encoding; named, it reads as saved
    // and its saves keep quiet, as the user knows.
    fakes->dialogs->encodingAnswers << 1;
    TextWindow &named = openThroughDialog(path);
    QCOMPARE(named.TextField().Text(), pasted + "!");
    typeAtEnd(named, QStringLiteral("?"));
    QVERIFY(choose(named, "FileSave"));
    QCOMPARE(readFile(path), pasted.toLatin1() + "!?");
    QCOMPARE(fakes->dialogs->messages.size(), 1);
}

void TestDocuments::newDocumentIsUtf8WithLf()
{
    TextWindow &from = TextWindow::instance();
    const auto before = documentWindows();
    QVERIFY(choose(from, "FileNew"));
    TextWindow *made = madeSince(before);
    QVERIFY(made);
    typeAtEnd(*made, QStringLiteral("一行目"));
    QTest::keyClick(made->TextField().editor(), Qt::Key_Return);
    QTest::keyClicks(made->TextField().editor(), QStringLiteral("two"));

    const QString path = dir.filePath("new.txt");
    fakes->dialogs->openFolder = QStringLiteral("/where/open/stood");
    fakes->dialogs->saveAnswers << path;
    QVERIFY(choose(*made, "FileSave"));
    // No line end is added at the end.
    QCOMPARE(readFile(path), QByteArray("\xe4\xb8\x80\xe8\xa1\x8c\xe7\x9b\xae\ntwo"));
    QCOMPARE(fakes->dialogs->saveDefaultNames, QStringList{"Untitled"});
    // A new document's dialog starts where the Open dialog last stood.
    QCOMPARE(fakes->dialogs->saveFolders, QStringList{"/where/open/stood"});
    QCOMPARE(fakes->dialogs->saveFilters, QStringList{"text"});
}

void TestDocuments::textTheEncodingCannotHoldIsSavedAsUtf8()
{
    const QString path = dir.filePath("latin.txt");
    QVERIFY(writeFile(path, BYTES("caf\xe9\n")));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.binding().encoding(), Encoding::Windows1252);
    typeAtEnd(opened, QStringLiteral("日本"));
    fakes->dialogs->questionAnswers << true;
    QVERIFY(choose(opened, "FileSave"));

    QCOMPARE(readFile(path), QByteArray("caf\xc3\xa9\n\xe6\x97\xa5\xe6\x9c\xac"));
    QCOMPARE(opened.binding().encoding(), Encoding::Utf8);
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QVERIFY(fakes->dialogs->questions[0].contains("UTF-8"));
    QVERIFY(fakes->dialogs->questions[0].contains("latin.txt"));
    QCOMPARE(fakes->dialogs->messages.size(), 0);

    // From now on the file is UTF-8: the next save asks nothing.
    typeAtEnd(opened, QStringLiteral("!"));
    QVERIFY(choose(opened, "FileSave"));
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QCOMPARE(fakes->dialogs->messages.size(), 0);
}

// A U+FEFF put in front of the text is no byte-order mark: it is saved so that it comes back.
void TestDocuments::leadingFeffIsKept_data()
{
    QTest::addColumn<QByteArray>("bytes");   // null: a new document
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<bool>("told");          // the save asks to make the file UTF-8

    QTest::newRow("new document") << QByteArray() << BYTES("\xef\xbb\xbf\xef\xbb\xbf" "ab\n") << false;
    QTest::newRow("utf-8 file") << BYTES("ab\n") << BYTES("\xef\xbb\xbf\xef\xbb\xbf" "ab\n")
                                << false;
    // "あb\r\n": Shift_JIS has no U+FEFF.
    QTest::newRow("shift_jis file") << BYTES("\x82\xa0" "b\r\n")
                                    << BYTES("\xef\xbb\xbf\xef\xbb\xbf\xe3\x81\x82" "b\r\n") << true;
}

void TestDocuments::leadingFeffIsKept()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QByteArray, saved);
    QFETCH(bool, told);
    const QString path = dir.filePath("feff.txt");
    QFile::remove(path);

    TextWindow *document = nullptr;
    if (bytes.isNull()) {
        TextWindow &from = TextWindow::instance();
        const auto before = documentWindows();
        QVERIFY(choose(from, "FileNew"));
        document = madeSince(before);
        QVERIFY(document);
        typeAtEnd(*document, QStringLiteral("ab"));
        QTest::keyClick(document->TextField().editor(), Qt::Key_Return);
        fakes->dialogs->saveAnswers << path;
    } else {
        QVERIFY(writeFile(path, bytes));
        document = &openThroughDialog(path);
    }
    const QString text = QChar(0xFEFF) + document->TextField().Text();
    QPlainTextEdit *editor = document->TextField().editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::Start);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\uFEFF"));
    QApplication::sendEvent(editor, &commit);
    QCOMPARE(document->TextField().Text(), text);

    fakes->dialogs->questionAnswers << true;
    QVERIFY(choose(*document, "FileSave"));
    QCOMPARE(readFile(path), saved);
    QCOMPARE(fakes->dialogs->questions.size(), told ? 1 : 0);
    QCOMPARE(fakes->dialogs->messages.size(), 0);
    QCOMPARE(openThroughDialog(path).TextField().Text(), text);
}

void TestDocuments::styledTextIsSavedAsBareCharacters()
{
    const QString path = dir.filePath("styled.txt");
    QVERIFY(writeFile(path, "plain words\n"));
    TextWindow &opened = openThroughDialog(path);
    QPlainTextEdit *editor = opened.TextField().editor();
    editor->selectAll();
    QTextCharFormat format;
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(30);
    format.setForeground(Qt::red);
    editor->mergeCurrentCharFormat(format);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignCenter);
    editor->textCursor().mergeBlockFormat(centred);
    QVERIFY(choose(opened, "FileSave"));
    QCOMPARE(readFile(path), QByteArray("plain words\n"));

    // Opened again, it shows in the text area's own style.
    TextWindow &again = openThroughDialog(path);
    QCOMPARE(again.TextField().TextFont(), QString("Osaka"));
    QCOMPARE(again.TextField().TextSize(), 14.0);
    QTextCursor cursor(again.TextField().editor()->document());
    cursor.setPosition(3);
    QVERIFY(cursor.charFormat().fontWeight() != QFont::Bold);
    QVERIFY(cursor.charFormat().fontPointSize() != 30);
}

void TestDocuments::saveAsSuggestsTheTitleAndBindsTheFile()
{
    TextWindow &window = TextWindow::instance();
    QVERIFY(!commandEnabled(window, "FileSave"));
    typeAtEnd(window, QStringLiteral("first"));
    QVERIFY(commandEnabled(window, "FileSave"));
    fakes->dialogs->openFolder = QStringLiteral("/where/open/stood");

    const QString path = dir.filePath("saved as.txt");
    fakes->dialogs->saveAnswers << path;
    QVERIFY(choose(window, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->saveDefaultNames, QStringList{"Untitled"});
    // A new document's dialog starts where the Open dialog last stood.
    QCOMPARE(fakes->dialogs->saveFolders, QStringList{"/where/open/stood"});
    QCOMPARE(fakes->dialogs->saveFilters, QStringList{"text"});
    QCOMPARE(window.Title(), QString("saved as.txt"));
    QCOMPARE(window.binding().file(), path);
    QVERIFY(!window.binding().modified());
    QVERIFY(!commandEnabled(window, "FileSave"));
    QCOMPARE(readFile(path), QByteArray("first"));

    // A later "Save" writes there without asking.
    typeAtEnd(window, QStringLiteral(" second"));
    QVERIFY(choose(window, "FileSave"));
    QCOMPARE(fakes->dialogs->saveDefaultNames.size(), 1);
    QCOMPARE(readFile(path), QByteArray("first second"));

    // "SaveAs" offers the current title.
    fakes->dialogs->saveAnswers << dir.filePath("third.txt");
    QVERIFY(choose(window, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->saveDefaultNames.last(), QString("saved as.txt"));
    QCOMPARE(fakes->dialogs->saveFolders.last(), QFileInfo(dir.path()).canonicalFilePath());
    QCOMPARE(window.Title(), QString("third.txt"));
    QCOMPARE(readFile(path), QByteArray("first second"));
}

void TestDocuments::saveAsStartsBesideTheDocument_data()
{
    QTest::addColumn<QString>("opened");  // as the document was opened, in the test's folder
    QTest::addColumn<QString>("folder");  // where Save As starts, in the test's folder
    QTest::newRow("a document") << "w/s1.txt" << "w";
    // The system resolves ".." after the link "lnk" (to w/sub) to w, which cleaning by text
    // would not.
    QTest::newRow("dot-dot after a link") << "lnk/../s1.txt" << "w";
    QTest::newRow("a linked folder") << "lnk/s2.txt" << "w/sub";
}

void TestDocuments::saveAsStartsBesideTheDocument()
{
    // Started anywhere, Save As shows the document's folder with its name: Return writes the
    // same file, never a copy in the program's working folder.
    QFETCH(QString, opened);
    QFETCH(QString, folder);
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QDir root(here.path());
    QVERIFY(root.mkpath("w/sub"));
    QVERIFY(QFile::link(root.filePath("w/sub"), root.filePath("lnk")));
    for (const char *name : {"w/s1.txt", "w/sub/s2.txt"}) {
        QFile file(root.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("text\n");
    }
    TextWindow &window = openThroughDialog(root.filePath(opened));
    QCOMPARE(fakes->dialogs->saveFolders, QStringList());
    QVERIFY(choose(window, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->saveFolders,
             QStringList{QFileInfo(root.filePath(folder)).canonicalFilePath()});
    QCOMPARE(fakes->dialogs->saveDefaultNames, QStringList{QFileInfo(opened).fileName()});
}


void TestDocuments::documentDialogsStandOverTheirWindow()
{
    // Each dialog about a document is that document's: the note on opening it, the encoding
    // chooser, the question before a save, the file dialog and the failure of a save.
    const QString path = dir.filePath("over.txt");
    QVERIFY(writeFile(path, BYTES("caf\xe9\r\nline\n")));
    TextWindow &other = TextWindow::instance();
    TextWindow &window = openThroughDialog(path);
    const QWidget *const own = &window;
    QCOMPARE(fakes->dialogs->messages.size(), 1);  // the line endings are mixed
    QCOMPARE(fakes->dialogs->owners.last(), own);

    fakes->dialogs->itemAnswers << std::nullopt;
    QVERIFY(choose(window, "FileReopen"));
    QCOMPARE(fakes->dialogs->itemPrompts.size(), 1);
    QCOMPARE(fakes->dialogs->owners.last(), own);

    typeAtEnd(window, QStringLiteral("猫"));
    fakes->dialogs->questionAnswers << false;
    QVERIFY(choose(window, "FileSave"));
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QCOMPARE(fakes->dialogs->owners.last(), own);

    fakes->dialogs->saveAnswers << "/proc/vede-over.txt";
    fakes->dialogs->questionAnswers << true;
    QVERIFY(choose(window, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->warnings.size(), 1);
    QCOMPARE(fakes->dialogs->owners.mid(fakes->dialogs->owners.size() - 3),
             (QList<const QWidget *>{own, own, own}));

    // Once the document's command is done, a dialog is no longer its own.
    QVERIFY(!Services::dialogOwner());
    typeAtEnd(other, QStringLiteral("x"));
    QVERIFY(choose(other, "FileSaveAs"));
    QCOMPARE(fakes->dialogs->owners.last(), static_cast<const QWidget *>(&other));
}

void TestDocuments::documentDialogsAreCentredOverTheirWindow()
{
    // With the real dialogs: the encoding chooser and a note stand centred over the document,
    // wherever it is, not at the screen's centre.
    auto real = Services::setDialogs(std::make_unique<QtDialogs>());
    auto putBack = qScopeGuard([&] { Services::setDialogs(std::move(real)); });
    const QString plain = dir.filePath("centred.txt");
    const QString mixed = dir.filePath("centred-mixed.txt");
    QVERIFY(writeFile(plain, BYTES("a\nb\n")));
    QVERIFY(writeFile(mixed, BYTES("a\r\nb\n")));
    TextWindow *opened = TextWindow::openDocumentWindow(plain);
    QVERIFY(opened);
    TextWindow &window = *opened;
    // Off the screen's centre, with room around it for the dialogs.
    window.setLeft(40);
    window.setTop(60);
    window.setWidth(500);
    window.setHeight(400);
    QVERIFY(activate(window));
    const QPoint centre = window.frameGeometry().center();
    QVERIFY((centre - window.screen()->availableGeometry().center()).manhattanLength() > 100);
    const auto where = [](const QPoint &at) {
        return QStringLiteral("%1,%2").arg(at.x()).arg(at.y());
    };

    const QWidget *parent = nullptr;
    QPoint shownAt;
    whenShown<QInputDialog>([&](QInputDialog *dialog) {
        parent = dialog->parentWidget();
        shownAt = dialog->frameGeometry().center();
        dialog->reject();
    });
    QVERIFY(choose(window, "FileReopen"));
    QCOMPARE(parent, &window);
    QVERIFY2((shownAt - centre).manhattanLength() <= 4,
             qPrintable("chooser at " + where(shownAt) + ", the window's centre " + where(centre)));

    parent = nullptr;
    whenShown<QMessageBox>([&](QMessageBox *box) {
        parent = box->parentWidget();
        shownAt = box->frameGeometry().center();
        box->accept();
    });
    QVERIFY(window.openFileHere(mixed));
    QCOMPARE(parent, &window);
    QVERIFY2((shownAt - centre).manhattanLength() <= 4,
             qPrintable("note at " + where(shownAt) + ", the window's centre " + where(centre)));
    window.binding().discardChanges();
}

void TestDocuments::aWindowClosedUnderItsDialogTakesItAlong()
{
    // A window can go while a dialog over it is up (a quit from a signal closes it): the
    // dialog goes with it, as cancelled, and nothing is left to be deleted twice.
    auto real = Services::setDialogs(std::make_unique<QtDialogs>());
    auto putBack = qScopeGuard([&] { Services::setDialogs(std::move(real)); });
    QPointer<TextWindow> window = &TextWindow::create();
    QVERIFY(activate(*window));
    const auto closeIt = [&](QDialog *) {
        window->tryClose(true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    {
        whenShown<QMessageBox>(closeIt);
        const Services::DialogsOver over(*window);
        QVERIFY(!Services::dialogs().question(QStringLiteral("about a window that goes")));
    }
    QVERIFY(!window);
    window = &TextWindow::create();
    QVERIFY(activate(*window));
    {
        whenShown<QInputDialog>(closeIt);
        const Services::DialogsOver over(*window);
        QCOMPARE(Services::dialogs().chooseItem(QStringLiteral("which"), {"a", "b"}, 0), std::nullopt);
    }
    QVERIFY(!window);
    QVERIFY(!Services::dialogOwner());
}

void TestDocuments::cancelledSaveWritesNothing_data()
{
    QTest::addColumn<bool>("hasFile");
    QTest::addColumn<QString>("command");
    QTest::newRow("new document, Save") << false << "FileSave";
    QTest::newRow("new document, SaveAs") << false << "FileSaveAs";
    QTest::newRow("document with a file, SaveAs") << true << "FileSaveAs";
}

void TestDocuments::cancelledSaveWritesNothing()
{
    QFETCH(bool, hasFile);
    QFETCH(QString, command);
    const QString path = dir.filePath("keep.txt");
    QVERIFY(writeFile(path, "on disk\n"));
    TextWindow &window = hasFile ? openThroughDialog(path) : TextWindow::instance();
    const QString title = window.Title();
    typeAtEnd(window, QStringLiteral("unsaved"));

    QVERIFY(choose(window, command.toLatin1().constData()));
    QCOMPARE(fakes->dialogs->saveDefaultNames.size(), 1);
    QCOMPARE(readFile(path), QByteArray("on disk\n"));
    QCOMPARE(window.Title(), title);
    QCOMPARE(window.binding().file(), hasFile ? path : QString());
    QVERIFY(window.binding().modified());
    QVERIFY(fakes->dialogs->messages.isEmpty());
}

void TestDocuments::failedSaveChangesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("target");   // the file SaveAs chooses; empty for Save

    QTest::newRow("missing folder") << "FileSaveAs" << "no such folder/a.txt";
    QTest::newRow("parent is a file") << "FileSaveAs" << "plain.txt/a.txt";
    QTest::newRow("read-only folder") << "FileSaveAs" << "/proc/vede-document.txt";
    QTest::newRow("vanished folder") << "FileSave" << QString();
    QTest::newRow("full disk") << "FileSave" << QString();
}

void TestDocuments::failedSaveChangesNothing()
{
    QFETCH(QString, command);
    QFETCH(QString, target);
    QTemporaryDir work;
    QVERIFY(writeFile(work.filePath("plain.txt"), "plain"));
    QVERIFY(QDir(work.path()).mkdir("folder"));
    const QString path = work.filePath("folder/doc.txt");
    QVERIFY(writeFile(path, "old text\n"));

    TextWindow &window = openThroughDialog(path);
    typeAtEnd(window, QString(5000, u'x'));
    const bool fullDisk = QByteArray(QTest::currentDataTag()) == "full disk";
    if (QByteArray(QTest::currentDataTag()) == "vanished folder")
        QVERIFY(QDir(work.filePath("folder")).removeRecursively());
    if (!target.isEmpty())
        fakes->dialogs->saveAnswers << (QDir::isAbsolutePath(target) ? target : work.filePath(target));

    {
        std::optional<FileSizeLimit> limit;
        if (fullDisk)
            limit.emplace(4096);
        QVERIFY(choose(window, command.toLatin1().constData()));
    }

    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QVERIFY2(fakes->dialogs->messages[0].contains("保存できませんでした"), qPrintable(fakes->dialogs->messages[0]));
    QCOMPARE(window.Title(), QString("doc.txt"));
    QCOMPARE(window.binding().file(), path);
    QVERIFY(window.binding().modified());
    QVERIFY(commandEnabled(window, "FileSave"));
    if (QFileInfo::exists(path))
        QCOMPARE(readFile(path), QByteArray("old text\n"));
    // No half-written file or leftover is anywhere.
    QCOMPARE(readFile(work.filePath("plain.txt")), QByteArray("plain"));
    QVERIFY(!QFileInfo::exists("/proc/vede-document.txt"));
    QStringList left = QDir(work.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, QFileInfo::exists(work.filePath("folder")) ? QStringList({"folder", "plain.txt"})
                                                              : QStringList({"plain.txt"}));
    if (QFileInfo::exists(work.filePath("folder")))
        QCOMPARE(QDir(work.filePath("folder")).entryList(QDir::Files), QStringList{"doc.txt"});
}

void TestDocuments::saveKeepsTheFileTheUserHad_data()
{
    QTest::addColumn<bool>("twoNames");
    QTest::addColumn<bool>("anothersFile");
    QTest::addColumn<bool>("folderList");   // the folder gives its files a default access list
    QTest::newRow("a file with two names") << true << false << false;
    QTest::newRow("another user's file, saved as root") << false << true << false;
    QTest::newRow("another user's file with two names") << true << true << false;
    QTest::newRow("a folder's default access list") << false << false << true;
}

// Saved twice, the second time without a question: the file stays the one the user had.
void TestDocuments::saveKeepsTheFileTheUserHad()
{
    QFETCH(bool, twoNames);
    QFETCH(bool, anothersFile);
    QFETCH(bool, folderList);
    if (anothersFile && ::geteuid() != 0)
        QSKIP("needs root, to save a file of another user");
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("h1.txt");
    const QString other = folder.filePath("h2.txt");
    QVERIFY(writeFile(path, "hard\n"));
    const QByteArray systemPath = QFile::encodeName(path);
    if (twoNames)
        QCOMPARE(::link(systemPath.constData(), QFile::encodeName(other).constData()), 0);
    if (anothersFile) {
        QCOMPARE(::chown(systemPath.constData(), 48101, 48101), 0);
        QCOMPARE(::chmod(systemPath.constData(), 0640), 0);
    }
    // Another user may read what the folder makes from now on, not the file it holds.
    if (folderList && !grantAccess(folder.path(), 48102, true))
        QSKIP("the temporary folder's file system keeps no access lists");
    const QByteArray list = accessListOf(path);
    struct stat before {};
    QCOMPARE(::stat(systemPath.constData(), &before), 0);

    TextWindow &window = openThroughDialog(path);
    for (const char *typed : {"X", "Y"}) {
        typeAtEnd(window, QString::fromLatin1(typed));
        QVERIFY(choose(window, "FileSave"));
        QVERIFY2(fakes->dialogs->messages.isEmpty(), qPrintable(fakes->dialogs->messages.join(u'\n')));
        QVERIFY(fakes->dialogs->questions.isEmpty());
        QVERIFY(!window.binding().modified());
    }
    QCOMPARE(readFile(path), QByteArray("hard\nXY"));
    struct stat after {};
    QCOMPARE(::stat(systemPath.constData(), &after), 0);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(accessListOf(path).toHex(' '), list.toHex(' '));
    if (twoNames) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFile(other), QByteArray("hard\nXY"));
    }
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).size(),
             twoNames ? 2 : 1);
}

void TestDocuments::saveWritesTheFileTheSystemNames_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("a link and .. onto another file system") << true;
    QTest::newRow("a name of 255 bytes") << false;
}

void TestDocuments::saveWritesTheFileTheSystemNames()
{
    QFETCH(bool, throughLink);
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    std::optional<QTemporaryDir> memory;
    QString path;
    QString folder = disk.path();   // where the file is, as the system resolves it
    QStringList kept;               // what that folder holds
    if (throughLink) {
        memory = folderOnAnotherFileSystem(disk.path(), QStringLiteral("tst_documents"));
        if (!memory)
            QSKIP("needs /dev/shm on a file system other than the temporary folder's");
        folder = disk.filePath("real");
        QVERIFY(makeNameThroughLink(memory->path(), folder));
        path = memory->filePath("lnk/../x.txt");
        kept = QStringList{"sub", "x.txt"};
    } else {
        const QString name = QString(251, u'A') + ".txt";
        QVERIFY(writeFile(disk.filePath(name), "REAL\n"));
        path = disk.filePath(name);
        kept = QStringList{name};
    }

    TextWindow &window = openThroughDialog(path);
    QCOMPARE(window.TextField().Text(), QString("REAL\n"));
    typeAtEnd(window, QStringLiteral("saved"));
    QVERIFY(choose(window, "FileSave"));

    QVERIFY2(fakes->dialogs->messages.isEmpty(), qPrintable(fakes->dialogs->messages.join(u'\n')));
    QVERIFY(!window.binding().modified());
    QCOMPARE(window.binding().file(), path);
    QCOMPARE(readFile(folder + "/" + kept.last()), QByteArray("REAL\nsaved"));
    // No temporary copy is left in either folder.
    QStringList left = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    left.sort();
    QCOMPARE(left, kept);
    if (memory) {
        QCOMPARE(readFile(memory->filePath("x.txt")), QByteArray("DECOY\n"));
        left = QDir(memory->path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        left.sort();
        QCOMPARE(left, (QStringList{"lnk", "x.txt"}));
    }
}

void TestDocuments::questionedFiles_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("sparseSize");   // instead of the bytes: a file this large, all hole
    QTest::addColumn<qint64>("limit");        // the size asked about; 0: the program's own
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("asked");   // a word the question holds

    const QByteArray binary = BYTES("PK\x03\x04\x00\x00text\x00\x01\x02");
    QByteArray large;
    const QByteArray line = "a line of a very long log that nobody wants to edit by hand\n";
    while (large.size() <= 4 * 1024 * 1024)
        large += line;
    QTest::newRow("not text, declined") << binary << qint64(0) << qint64(0) << false << "NUL";
    QTest::newRow("not text, accepted") << binary << qint64(0) << qint64(0) << true << "NUL";
    // Over the program's own limit: the size is asked about before anything is read.
    QTest::newRow("too large, declined") << QByteArray() << qint64(257) * 1024 * 1024 << qint64(0) << false
                                         << "MB";
    // Opening a file over the program's own limit would hold gigabytes; a lower limit shows
    // the same road.
    QTest::newRow("too large, accepted") << large << qint64(0) << qint64(4) * 1024 * 1024 << true << "MB";
}

void TestDocuments::questionedFiles()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, sparseSize);
    QFETCH(qint64, limit);
    QFETCH(bool, answer);
    QFETCH(QString, asked);
    const QString path = dir.filePath("questioned.bin");
    QVERIFY(writeFile(path, bytes));
    if (sparseSize > 0) {
        QFile sparse(path);
        QVERIFY(sparse.resize(sparseSize));
    }
    const qint64 ownLimit = TextWindow::ComfortableDocumentBytes;
    const auto restoreLimit = qScopeGuard([ownLimit] { TextWindow::ComfortableDocumentBytes = ownLimit; });
    if (limit > 0)
        TextWindow::ComfortableDocumentBytes = limit;
    TextWindow &from = TextWindow::instance();
    const auto before = documentWindows();
    fakes->dialogs->openAnswers << path;
    fakes->dialogs->questionAnswers << answer;
    QVERIFY(choose(from, "FileOpen"));

    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QVERIFY(fakes->dialogs->questions[0].contains("questioned.bin"));
    QVERIFY2(fakes->dialogs->questions[0].contains(asked), qPrintable(fakes->dialogs->questions[0]));
    const auto documents = documentWindows();
    if (!answer) {
        QCOMPARE(documents.size(), 1);
        QVERIFY(fakes->dialogs->messages.isEmpty());
        return;
    }
    QCOMPARE(documents.size(), 2);
    TextWindow *opened = madeSince(before);
    QVERIFY(opened);
    QCOMPARE(opened->binding().file(), path);
    QCOMPARE(opened->TextField().Text().size(), TextCodec::decode(bytes).text.size());
    // Saved as it was opened, the file comes back whole.
    QVERIFY(QFile::remove(path));
    QVERIFY(choose(*opened, "FileSave"));
    QCOMPARE(readFile(path), bytes);
}

void TestDocuments::systemFilesShowTheirText_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<qint64>("limit");      // the size asked about; 0: the program's own
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QString>("shown");     // the text of the window; none opens when null
    // The system gives their size as 0 and makes their text as they are read.
    QTest::newRow("kernel's name") << "/proc/sys/kernel/ostype" << qint64(0) << QList<bool>{}
                                   << "Linux\n";
    QTest::newRow("past the limit, accepted") << "/proc/sys/kernel/ostype" << qint64(4)
                                              << QList<bool>{true} << "Linux\n";
    QTest::newRow("past the limit, declined") << "/proc/self/maps" << qint64(64) << QList<bool>{false}
                                              << QString();
}

void TestDocuments::systemFilesShowTheirText()
{
    QFETCH(QString, path);
    QFETCH(qint64, limit);
    QFETCH(QList<bool>, answers);
    QFETCH(QString, shown);
    QCOMPARE(QFileInfo(path).size(), 0);
    const qint64 ownLimit = TextWindow::ComfortableDocumentBytes;
    const auto restoreLimit = qScopeGuard([ownLimit] { TextWindow::ComfortableDocumentBytes = ownLimit; });
    if (limit > 0)
        TextWindow::ComfortableDocumentBytes = limit;
    TextWindow &from = TextWindow::instance();
    const auto before = documentWindows();
    fakes->dialogs->openAnswers << path;
    for (const bool answer : answers)
        fakes->dialogs->questionAnswers << answer;
    QVERIFY(choose(from, "FileOpen"));

    // Asked once for each answer, about a size the file is past.
    QCOMPARE(fakes->dialogs->questions.size(), answers.size());
    for (const QString &question : std::as_const(fakes->dialogs->questions))
        QVERIFY2(question.contains("MB") && question.contains("超え"), qPrintable(question));
    TextWindow *opened = madeSince(before);
    if (shown.isNull()) {
        QVERIFY(!opened);
        return;
    }
    QVERIFY(opened);
    QCOMPARE(opened->binding().file(), path);
    QCOMPARE(opened->TextField().Text(), shown);
}

void TestDocuments::systemFilesSaveWhatTheyShow_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("typed");    // at the start of the text
    QTest::addColumn<QString>("reason");   // the system's, for a save that fails; empty: it saves
    // A setting root may change: its value, written back as shown, is the setting it was.
    QTest::newRow("a setting") << "/proc/sys/net/ipv4/ip_default_ttl" << QString() << QString();
    QTest::newRow("a value the system refuses") << "/proc/sys/net/ipv4/ip_default_ttl" << "x"
                                                << QString::fromLocal8Bit(::strerror(EINVAL));
    // Nobody may write it.
    QTest::newRow("the kernel's name") << "/proc/sys/kernel/ostype" << QString()
                                       << QString::fromLocal8Bit(::strerror(EACCES));
}

void TestDocuments::systemFilesSaveWhatTheyShow()
{
    QFETCH(QString, path);
    QFETCH(QString, typed);
    QFETCH(QString, reason);
    if (path.contains("ip_default_ttl") && ::geteuid() != 0)
        QSKIP("only root may change the system's settings");
    // The copies a save keeps of the old text go to folders of the test's own.
    QTemporaryDir cache;
    QTemporaryDir temporary;
    const QByteArray cacheBefore = qgetenv("XDG_CACHE_HOME");
    const QByteArray temporaryBefore = qgetenv("TMPDIR");
    const auto restore = qScopeGuard([&] {
        qputenv("XDG_CACHE_HOME", cacheBefore);
        qputenv("TMPDIR", temporaryBefore);
    });
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache.path()));
    qputenv("TMPDIR", QFile::encodeName(temporary.path()));
    const QByteArray before = readFile(path);
    QVERIFY(!before.isEmpty());

    // The window shows what the file holds, and saves that.
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(opened.TextField().Text(), QString::fromLatin1(before));
    if (!typed.isEmpty()) {
        QPlainTextEdit *editor = opened.TextField().editor();
        editor->setFocus();
        editor->moveCursor(QTextCursor::Start);
        QTest::keyClicks(editor, typed);
    }
    QVERIFY(choose(opened, "FileSave"));
    if (reason.isEmpty()) {
        QCOMPARE(fakes->dialogs->messages, QStringList());
        QVERIFY(!opened.binding().modified());
    } else {
        QCOMPARE(fakes->dialogs->messages.size(), 1);
        QVERIFY2(fakes->dialogs->messages[0].contains("保存できませんでした")
                     && fakes->dialogs->messages[0].contains(reason),
                 qPrintable(fakes->dialogs->messages[0]));
        QVERIFY(opened.binding().modified());
    }
    QCOMPARE(readFile(path), before);
    // No copy of the old text is left anywhere.
    const auto entries = [](const QString &folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    QCOMPARE(entries(cache.filePath("vede")), QStringList());
    QCOMPARE(entries(temporary.path()), QStringList());
}

void TestDocuments::unreadableFileIsReported_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("said");
    QTest::newRow("a folder") << "." << "開けませんでした";
    QTest::newRow("gone before it was read") << "gone.txt" << "見つかりません";
}

void TestDocuments::unreadableFileIsReported()
{
    QFETCH(QString, chosen);
    QFETCH(QString, said);
    TextWindow &from = TextWindow::instance();
    fakes->dialogs->openAnswers << QDir(dir.path()).filePath(chosen);
    QVERIFY(choose(from, "FileOpen"));
    QCOMPARE(documentWindows().size(), 1);
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QVERIFY2(fakes->dialogs->messages[0].contains(said), qPrintable(fakes->dialogs->messages[0]));
}

void TestDocuments::changesOnSavingAreTold_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("mixed line endings") << BYTES("a\r\nb\r\nc\n") << "CRLF" << BYTES("a\r\nb\r\nc\r\n");
    QTest::newRow("paragraph separator")
        << BYTES("a\xe2\x80\xa9" "b\n") << "段落区切り" << BYTES("a\nb\n");
    QTest::newRow("line separator")
        << BYTES("a\xe2\x80\xa8" "b\n") << "段落区切り" << BYTES("a\nb\n");
    QTest::newRow("frame marks")
        << BYTES("a\xef\xb7\x90" "b\xef\xb7\x91" "c") << "段落区切り" << BYTES("a\nb\nc");
}

void TestDocuments::changesOnSavingAreTold()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, said);
    QFETCH(QByteArray, saved);
    const QString path = dir.filePath("changed.txt");
    QVERIFY(writeFile(path, bytes));
    TextWindow &opened = openThroughDialog(path);
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QVERIFY2(fakes->dialogs->messages[0].contains(said), qPrintable(fakes->dialogs->messages[0]));
    QVERIFY(choose(opened, "FileSave"));
    QCOMPARE(readFile(path), saved);
}

void TestDocuments::fileHandedOverByTheDesktop()
{
    // "どこで生れたかとんと見当がつかぬ。\r\n" in Shift_JIS, and a UTF-8 file chosen after it.
    const QString handed = dir.filePath("handed.txt");
    const QByteArray handedBytes =
        BYTES("\x82\xc7\x82\xb1\x82\xc5\x90\xb6\x82\xea\x82\xbd\x82\xa9\x82\xc6\x82\xf1\x82\xc6"
              "\x8c\xa9\x93\x96\x82\xaa\x82\xc2\x82\xa9\x82\xca\x81\x42\x0d\x0a");
    QVERIFY(writeFile(handed, handedBytes));
    const QString chosen = dir.filePath("chosen.txt");
    QVERIFY(writeFile(chosen, "chosen\r\ntext"));
    TextWindow &defaultWindow = TextWindow::instance();

    fakes->dialogs->openAnswers << chosen;
    app->Event_OpenDocument(handed);

    TextWindow *window = nullptr;
    for (TextWindow *document : documentWindows())
        if (document != &defaultWindow)
            window = document;
    QVERIFY(window);
    // Bound to the file it holds, and nothing unsaved yet.
    QCOMPARE(window->binding().file(), handed);
    QCOMPARE(window->Title(), QString("handed.txt"));
    QCOMPARE(window->TextField().Text(), QStringLiteral("どこで生れたかとんと見当がつかぬ。\n"));
    QVERIFY(!window->binding().modified());
    window->binding().textChanged();
    window->FileSave_Action();
    QCOMPARE(readFile(handed), handedBytes);

    // The chosen text went into the default window, which had nothing to lose: the window is
    // now bound to the chosen file and titled by it, and saves back in the file's own form.
    QCOMPARE(defaultWindow.TextField().Text(), QString("chosen\ntext"));
    QCOMPARE(defaultWindow.binding().file(), chosen);
    QCOMPARE(defaultWindow.Title(), QString("chosen.txt"));
    typeAtEnd(defaultWindow, "!");
    QVERIFY(choose(defaultWindow, "FileSave"));
    QCOMPARE(readFile(chosen), QByteArray("chosen\r\ntext!"));

    // A file that cannot be read leaves the default window as it was.
    QVERIFY(!defaultWindow.openFileHere(dir.filePath("missing.txt")));
    QCOMPARE(defaultWindow.TextField().Text(), QString("chosen\ntext!"));
    QCOMPARE(defaultWindow.binding().file(), chosen);
    QVERIFY(!TextWindow::openDocumentWindow(dir.filePath("missing.txt")));
    QCOMPARE(documentWindows().size(), 2);
}

void TestDocuments::fileChosenAfterTheHandedOneNamesItsEncoding()
{
    // A lone EUC-JP 猫, which a guess cannot tell from other readings.
    const QString handed = dir.filePath("handed first.txt");
    QVERIFY(writeFile(handed, "handed\n"));
    const QString chosen = dir.filePath("neko.txt");
    QVERIFY(writeFile(chosen, BYTES("\xc7\xad\n")));
    TextWindow &defaultWindow = TextWindow::instance();

    fakes->dialogs->openAnswers << chosen;
    fakes->dialogs->encodingAnswers << int(readingNames.indexOf("EUC-JP"));
    app->Event_OpenDocument(handed);

    QCOMPARE(fakes->dialogs->openEncodings, QList<QStringList>{readingNames});
    QCOMPARE(defaultWindow.binding().file(), chosen);
    QCOMPARE(defaultWindow.TextField().Text(), QStringLiteral("猫\n"));
    QCOMPARE(defaultWindow.binding().encoding(), Encoding::EucJp);
    QVERIFY(choose(defaultWindow, "FileSave"));
    QCOMPARE(readFile(chosen).toHex(' '), QByteArray("c7 ad 0a"));
    QCOMPARE(fakes->dialogs->messages, QStringList());
}

void TestDocuments::chosenTextNeverTakesAWindowBoundElsewhere_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<bool>("edited");
    QTest::newRow("bound to a file") << true << false;
    QTest::newRow("unsaved changes") << false << true;
}

void TestDocuments::chosenTextNeverTakesAWindowBoundElsewhere()
{
    QFETCH(bool, bound);
    QFETCH(bool, edited);
    const QString own = dir.filePath("own.txt");
    QVERIFY(writeFile(own, "own text\n"));
    const QString handed = dir.filePath("handed again.txt");
    QVERIFY(writeFile(handed, "handed\n"));
    const QString chosen = dir.filePath("chosen again.txt");
    QVERIFY(writeFile(chosen, "chosen\n"));

    TextWindow &defaultWindow = TextWindow::instance();
    if (bound) {
        QVERIFY(defaultWindow.openFileHere(own));
        choose(defaultWindow, "FileSave");
        QCOMPARE(defaultWindow.binding().file(), own);
    }
    if (edited)
        typeAtEnd(defaultWindow, "typed");
    const QString textBefore = defaultWindow.TextField().Text();
    const QString titleBefore = defaultWindow.Title();

    const auto before = documentWindows();
    fakes->dialogs->openAnswers << chosen;
    app->Event_OpenDocument(handed);
    QCOMPARE(documentWindows().size(), before.size() + 2);

    // The default window is untouched; the chosen file got a window bound and titled by it.
    QCOMPARE(defaultWindow.TextField().Text(), textBefore);
    QCOMPARE(defaultWindow.Title(), titleBefore);
    QCOMPARE(defaultWindow.binding().file(), bound ? own : QString());
    TextWindow *chosenWindow = nullptr;
    for (TextWindow *window : documentWindows())
        if (window->binding().file() == chosen)
            chosenWindow = window;
    QVERIFY(chosenWindow);
    QCOMPARE(chosenWindow->Title(), QString("chosen again.txt"));
    QCOMPARE(chosenWindow->TextField().Text(), QString("chosen\n"));

    // Saving the default window writes its own text to its own file, never the chosen one.
    if (bound) {
        typeAtEnd(defaultWindow, "more");
        choose(defaultWindow, "FileSave");
        QCOMPARE(readFile(own), QByteArray("own text\nmore"));
    }
    QCOMPARE(readFile(chosen), QByteArray("chosen\n"));
}

void TestDocuments::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("throughDialog");
    QTest::newRow("FIFO, open dialog") << "fifo" << true;
    QTest::newRow("FIFO, command line") << "fifo" << false;
    QTest::newRow("/dev/zero, open dialog") << "/dev/zero" << true;
    QTest::newRow("/dev/zero, command line") << "/dev/zero" << false;
    QTest::newRow("folder, command line") << "." << false;
    QTest::newRow("missing, command line") << "missing.txt" << false;
}

void TestDocuments::onlyRegularFilesAreRead()
{
    // A FIFO nobody writes to would hold the program; /dev/zero never ends. Each is refused
    // with one message naming it, and nothing else happens: no window, no open dialog.
    QFETCH(QString, path);
    QFETCH(bool, throughDialog);
    const QString fifo = dir.filePath("fifo");
    if (!QFileInfo::exists(fifo))
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString full = path.startsWith('/') ? path : QDir(dir.path()).filePath(path);
    const QString name = QFileInfo(full).fileName();

    TextWindow::instance();
    const auto before = documentWindows();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open .*" + QRegularExpression::escape(name)));
    if (throughDialog) {
        fakes->dialogs->openAnswers << full;
        choose(TextWindow::instance(), "FileOpen");
    } else {
        Startup::receiveHandedFiles({QFile::encodeName(full)});
    }
    QCOMPARE(documentWindows(), before);
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    QVERIFY2(fakes->dialogs->messages[0].contains("「" + name + "」"), qPrintable(fakes->dialogs->messages[0]));
    // Only the dialog the user chose it in was shown; a handed path brings up no open dialog.
    QCOMPARE(fakes->dialogs->openFilters.size(), throughDialog ? 1 : 0);
}

void TestDocuments::whatIsNoFileGetsOneWarning_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "pipe" << QString();
    QTest::newRow("folder") << "folder" << QString::fromLocal8Bit(::strerror(EISDIR));
    QTest::newRow("link loop") << "loop" << QString::fromLocal8Bit(::strerror(ELOOP));
}

void TestDocuments::whatIsNoFileGetsOneWarning()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString path = here.filePath(name);
    if (name == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (name == "folder")
        QVERIFY(QDir(here.path()).mkdir(name));
    else
        QCOMPARE(::symlink("loop", QFile::encodeName(path).constData()), 0);

    TextWindow::instance();
    const auto before = documentWindows();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open .*" + QRegularExpression::escape(name)));
    fakes->dialogs->openAnswers << path;
    choose(TextWindow::instance(), "FileOpen");
    QCOMPARE(documentWindows(), before);
    const QString said = "「" + name + "」はファイルではない（パイプや装置など）ため、開けませんでした。";
    QCOMPARE(fakes->dialogs->warnings, QStringList{reason.isEmpty() ? said : said + "\n" + reason});
    QCOMPARE(fakes->dialogs->messages, fakes->dialogs->warnings);
}

void TestDocuments::filesEmptiedByReadingAreRefused_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("kernel log") << "kmsg" << false;
    QTest::newRow("kernel log through a link") << "kmsg" << true;
    QTest::newRow("trace pipe") << "trace_pipe" << false;
    QTest::newRow("raw trace pipe of a processor") << "per_cpu/cpu0/trace_pipe_raw" << false;
}

void TestDocuments::filesEmptiedByReadingAreRefused()
{
    // What is read from these is gone for their rightful reader (the system's log daemon, a
    // tracer): they are refused before a byte is read, with a message naming them.
    QFETCH(QString, which);
    QFETCH(bool, throughLink);
    QString path;
    QTemporaryDir tracing;
    bool mounted = false;
    auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(tracing.path()).constData(), MNT_DETACH);
    });
    if (which == "kmsg") {
        path = QStringLiteral("/proc/kmsg");
        const int fd = ::open("/proc/kmsg", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            QSKIP("/proc/kmsg cannot be opened here (it needs root and the right to read the log)");
        ::close(fd);
    } else {
        for (const char *root : {"/sys/kernel/tracing", "/sys/kernel/debug/tracing"})
            if (QFileInfo::exists(QLatin1String(root) + "/trace_pipe"))
                path = QLatin1String(root) + '/' + which;
        if (path.isEmpty()) {
            QVERIFY(tracing.isValid());
            if (::mount("nodev", QFile::encodeName(tracing.path()).constData(), "tracefs", 0, nullptr) != 0)
                QSKIP("no trace file system is mounted and none can be mounted here");
            mounted = true;
            path = tracing.filePath(which);
        }
        if (!QFileInfo::exists(path))
            QSKIP("the trace file system holds no such file here");
    }
    if (throughLink) {
        const QString link = dir.filePath("to-" + QFileInfo(path).fileName());
        QFile::remove(link);
        QCOMPARE(::symlink(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()), 0);
        path = link;
    }
    const QString name = QFileInfo(path).fileName();

    TextWindow::instance();
    const auto before = documentWindows();
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot open .*" + QRegularExpression::escape(name)));
    fakes->dialogs->openAnswers << path;
    choose(TextWindow::instance(), "FileOpen");
    QCOMPARE(documentWindows(), before);
    QCOMPARE(fakes->dialogs->warnings,
             QStringList{"「" + name + "」は読むと中身が消えてしまうファイル（カーネルのメッセージなど）のため、開けませんでした。"});
    QCOMPARE(fakes->dialogs->messages, fakes->dialogs->warnings);
}

void TestDocuments::fileChangedOnDiskAsksBeforeSave_data()
{
    QTest::addColumn<bool>("overwrite");
    QTest::newRow("cancel") << false;
    QTest::newRow("overwrite") << true;
}

void TestDocuments::fileChangedOnDiskAsksBeforeSave()
{
    QFETCH(bool, overwrite);
    const QString path = dir.filePath("shared.txt");
    QVERIFY(writeFile(path, "first\n"));
    TextWindow &window = openThroughDialog(path);
    typeAtEnd(window, "mine");

    // Another program replaces the file, as editors that write a new file and rename it do.
    const QString other = dir.filePath("shared.txt.new");
    QVERIFY(writeFile(other, "theirs\n"));
    QVERIFY(::rename(QFile::encodeName(other).constData(), QFile::encodeName(path).constData()) == 0);

    fakes->dialogs->questionAnswers << overwrite;
    choose(window, "FileSave");
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QVERIFY2(fakes->dialogs->questions[0].contains("shared.txt"), qPrintable(fakes->dialogs->questions[0]));
    if (!overwrite) {
        // Cancel writes nothing and the work stays unsaved.
        QCOMPARE(readFile(path), QByteArray("theirs\n"));
        QVERIFY(window.binding().modified());
        return;
    }
    QCOMPARE(readFile(path), QByteArray("first\nmine"));
    QVERIFY(!window.binding().modified());
    // Written here last, the file is saved again without a question.
    typeAtEnd(window, "!");
    choose(window, "FileSave");
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QCOMPARE(readFile(path), QByteArray("first\nmine!"));
}

void TestDocuments::onlyFilesAreSavedOver_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("command");
    QTest::newRow("SaveAs onto a pipe") << "pipe" << "FileSaveAs";
    QTest::newRow("SaveAs onto a device (root)") << "device" << "FileSaveAs";
    QTest::newRow("SaveAs onto a folder") << "folder" << "FileSaveAs";
    // The file the window was bound to became a pipe: no question whether to write over it.
    QTest::newRow("Save onto a name that became a pipe") << "pipe" << "FileSave";
}

// Anything but a file under the name stays as it was: one warning names it, before any
// question, and the window keeps its work unsaved.
void TestDocuments::onlyFilesAreSavedOver()
{
    QFETCH(QString, kind);
    QFETCH(QString, command);
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString path = here.filePath("doc.txt");
    QVERIFY(writeFile(path, "old text\n"));
    const QString node = command == "FileSave" ? path : here.filePath("node");
    TextWindow &window = openThroughDialog(path);
    typeAtEnd(window, QStringLiteral("unsaved"));
    const QByteArray systemNode = QFile::encodeName(node);
    ::unlink(systemNode.constData());
    if (kind == "pipe")
        QCOMPARE(::mkfifo(systemNode.constData(), 0644), 0);
    else if (kind == "folder")
        QVERIFY(QDir().mkdir(node));
    // A twin of /dev/null: what it is given is gone.
    else if (::mknod(systemNode.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0)
        QSKIP("needs root, to make a device");
    struct stat before {};
    QCOMPARE(::stat(systemNode.constData(), &before), 0);
    if (command == "FileSaveAs")
        fakes->dialogs->saveAnswers << node;

    QVERIFY(choose(window, command.toLatin1().constData()));
    QCOMPARE(fakes->dialogs->warnings,
             QStringList{"「" + QFileInfo(node).fileName()
                         + "」はファイルではない（フォルダ、パイプや装置など）ため、保存できませんでした。"});
    QCOMPARE(fakes->dialogs->messages, fakes->dialogs->warnings);
    QCOMPARE(fakes->dialogs->questions, QStringList());
    struct stat after {};
    QCOMPARE(::stat(systemNode.constData(), &after), 0);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(window.Title(), QString("doc.txt"));
    QCOMPARE(window.binding().file(), path);
    QVERIFY(window.binding().modified());
}

void TestDocuments::linksPlantedByOthersAreNotFollowed_data()
{
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("followed");
    QTest::newRow("another user's link") << 48102u << false;
    QTest::newRow("the folder owner's link") << 0u << true;
}

// As /tmp with another user's link to the user's own file: Save As onto the link leaves the
// file as it was, where the system would not follow the link either.
void TestDocuments::linksPlantedByOthersAreNotFollowed()
{
    QFETCH(uint, linkOwner);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("needs root, to make a link of another user");
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString shared = here.filePath("shared");
    QVERIFY(QDir().mkdir(shared));
    QCOMPARE(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
    const QString rc = here.filePath("rc");
    QVERIFY(writeFile(rc, "the user's own\n"));
    const QString link = shared + "/x";
    QCOMPARE(::symlink(QFile::encodeName(rc).constData(), QFile::encodeName(link).constData()), 0);
    QCOMPARE(::lchown(QFile::encodeName(link).constData(), linkOwner, linkOwner), 0);

    TextWindow &window = TextWindow::instance();
    typeAtEnd(window, QStringLiteral("planted"));
    fakes->dialogs->saveAnswers << link;
    QVERIFY(choose(window, "FileSaveAs"));
    if (followed) {
        QVERIFY2(fakes->dialogs->messages.isEmpty(), qPrintable(fakes->dialogs->messages.join(u'\n')));
        QCOMPARE(readFile(rc), QByteArray("planted"));
        QVERIFY(!window.binding().modified());
    } else {
        QCOMPARE(fakes->dialogs->warnings,
                 QStringList{"「x」を保存できませんでした。\n" + qt_error_string(EACCES)});
        QCOMPARE(readFile(rc), QByteArray("the user's own\n"));
        QVERIFY(window.binding().modified());
        QCOMPARE(window.binding().file(), QString());
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(QDir(shared).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{"x"});
}

void TestDocuments::messagesQuoteNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");
    // Shown as it is, "evil" and "secret.txt" would read as two files.
    QTest::newRow("newline") << QStringLiteral("evil\nsecret.txt") << QStringLiteral("$'evil\\nsecret.txt'");
    QTest::newRow("escape") << QStringLiteral("e\x1b[2Jx") << QStringLiteral("$'e\\E[2Jx'");
    QTest::newRow("plain") << QStringLiteral("plain name.txt") << QStringLiteral("plain name.txt");
}

void TestDocuments::messagesQuoteNames()
{
    QFETCH(QString, name);
    QFETCH(QString, shown);
    const QString missing = QDir(dir.path()).filePath(name);
    TextWindow::instance();
    const auto before = documentWindows();
    const QString message = QStringLiteral("「%1」が見つかりません。").arg(shown);
    // The log quotes the whole path the same way.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("cannot open %1: %2")
                                                       .arg(SystemNames::quoted(missing), message)));
    fakes->dialogs->openAnswers << missing;
    choose(TextWindow::instance(), "FileOpen");
    QCOMPARE(documentWindows(), before);
    QCOMPARE(fakes->dialogs->messages, QStringList{message});
}

// A save cut off midway left the file neither text whole and its old text in a copy beside it:
// opening the file, under either of its names, says where the old text is; another file of
// the same name opens without a word.
void TestDocuments::aSaveCutOffIsToldOnOpening()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("h1.txt");
    const QString other = folder.filePath("h2.txt");
    const QByteArray old = "the old text, whole\nand more of it\n";
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    QVERIFY(saveCutOff(path, "the new\n"));
    const QStringList copies =
        QDir(folder.path()).entryList({QStringLiteral(".h1.txt.vede-*")}, QDir::Files | QDir::Hidden);
    QCOMPARE(copies.size(), 1);
    const QString copy = folder.filePath(copies[0]);
    QCOMPARE(readFile(copy), old);

    for (const QString &name : {path, other}) {
        fakes->dialogs->messages.clear();
        TextWindow &window = openThroughDialog(name);
        QCOMPARE(window.binding().file(), name);
        QCOMPARE(fakes->dialogs->messages.size(), 1);
        const QString said = fakes->dialogs->messages[0];
        QVERIFY2(said.contains(QStringLiteral("保存が途中で止まった")), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("「%1」に残してあります").arg(copy)), qPrintable(said));
    }

    QTemporaryDir elsewhere;
    QVERIFY(elsewhere.isValid());
    QVERIFY(writeFile(elsewhere.filePath("h1.txt"), old));
    fakes->dialogs->messages.clear();
    openThroughDialog(elsewhere.filePath("h1.txt"));
    QCOMPARE(fakes->dialogs->messages, QStringList());
}

// On a file system that makes no unnamed files the new text is written under a name of its own
// before it takes the file's place; a save cut off there leaves the file its old text, and its
// next opening says where the text that was being saved is.
void TestDocuments::aSaveCutOffBeforeItTookThePlaceIsToldOnOpening()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("doc.txt");
    const QByteArray old = "the old text, whole\n";
    QVERIFY(writeFile(path, old));
    QVERIFY(saveCutOff(path, "the new text\n", {}, SaveCut::RenamingWithoutUnnamedFiles));
    QCOMPARE(readFile(path), old);
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("doc.txt"));
    QCOMPARE(left.size(), 1);
    const QString copy = folder.filePath(left[0]);
    QCOMPARE(readFile(copy), QByteArray("the new text\n"));

    fakes->dialogs->messages.clear();
    TextWindow &window = openThroughDialog(path);
    QCOMPARE(window.binding().file(), path);
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    const QString said = fakes->dialogs->messages[0];
    QVERIFY2(said.contains(QStringLiteral("保存しようとした内容は「%1」に残してあります").arg(copy)), qPrintable(said));
}

// A save that fails past the size limit puts the file back as it was, its time too: the next
// save finds nothing another program changed and asks nothing.
void TestDocuments::aFailedSaveAsksNothingOnTheNext()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("h1.txt");
    const QByteArray old = QByteArray("the old text\n").repeated(80);
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder.filePath("h2.txt")).constData()), 0);
    // Well in the past, where a time the save moved shows.
    const struct timespec times[2] = {{1'500'000'000, 0}, {1'500'000'000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    TextWindow &window = openThroughDialog(path);
    typeAtEnd(window, QString(1200, u'n'));

    {
        const FileSizeLimit limit(1500);
        choose(window, "FileSave");
    }
    QCOMPARE(fakes->dialogs->warnings.size(), 1);
    QVERIFY2(fakes->dialogs->warnings[0].contains(qt_error_string(EFBIG)), qPrintable(fakes->dialogs->warnings[0]));
    QCOMPARE(readFile(path), old);
    QVERIFY(window.binding().modified());

    choose(window, "FileSave");
    QCOMPARE(fakes->dialogs->questions, QStringList());
    QCOMPARE(readFile(path), old + QByteArray(1200, 'n'));
    QVERIFY(!window.binding().modified());
}

// A member of the file's group (not its owner) whose save fails gets the old bytes back, but the
// system lets only the owner set the file's time back: the document takes the time its own
// failed save gave, and the next save asks nothing about another program.
void TestDocuments::aGroupMembersFailedSaveAsksNothingOnTheNext()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to act as a member of a file's group");
    constexpr uid_t Owner = 48101;
    constexpr uid_t Member = 48102;
    constexpr gid_t Group = 48150;
    // Where the member can reach it: the test's own temporary folder is root's alone.
    QTemporaryDir folder(QStringLiteral("/tmp/tst_documents-XXXXXX"));
    QVERIFY(folder.isValid());
    const QByteArray folderName = QFile::encodeName(folder.path());
    QVERIFY(::chown(folderName.constData(), 0, Group) == 0 && ::chmod(folderName.constData(), 0775) == 0);
    const QString path = folder.filePath("h1.txt");
    const QByteArray old = QByteArray("the old text\n").repeated(80);
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder.filePath("h2.txt")).constData()), 0);
    const QByteArray name = QFile::encodeName(path);
    QVERIFY(::chown(name.constData(), Owner, Group) == 0 && ::chmod(name.constData(), 0664) == 0);
    const struct timespec times[2] = {{1'500'000'000, 0}, {1'500'000'000, 0}};
    QCOMPARE(::utimensat(AT_FDCWD, name.constData(), times, 0), 0);
    TextWindow &window = openThroughDialog(path);
    typeAtEnd(window, QString(1200, u'n'));

    // The member's file-system ids; root's powers over files go with root's.
    ::setfsgid(Group);
    ::setfsuid(Member);
    const auto asRoot = qScopeGuard([] {
        ::setfsuid(0);
        ::setfsgid(0);
    });
    QCOMPARE(::setfsuid(Member), int(Member));
    {
        const FileSizeLimit limit(1500);
        choose(window, "FileSave");
    }
    QCOMPARE(fakes->dialogs->warnings.size(), 1);
    QVERIFY2(fakes->dialogs->warnings[0].contains(qt_error_string(EFBIG)), qPrintable(fakes->dialogs->warnings[0]));
    QCOMPARE(readFile(path), old);
    struct stat after {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QVERIFY2(after.st_mtim.tv_sec != times[1].tv_sec, "the failed save set the time back after all");
    QVERIFY(window.binding().modified());

    choose(window, "FileSave");
    QCOMPARE(fakes->dialogs->questions, QStringList());
    QCOMPARE(readFile(path), old + QByteArray(1200, 'n'));
    QVERIFY(!window.binding().modified());
}

// The next opening of a file whose save was cut off says where its old text is, until a later
// save of the file succeeds: the copy goes then, and no opening names it again.
void TestDocuments::aSaveCutOffIsToldUntilTheNextSave()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString path = folder.filePath("h1.txt");
    QVERIFY(writeFile(path, "the old text, whole\n"));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder.filePath("h2.txt")).constData()), 0);
    QVERIFY(saveCutOff(path, "the new\n"));
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    fakes->dialogs->messages.clear();
    TextWindow &window = openThroughDialog(path);
    QCOMPARE(fakes->dialogs->messages.size(), 1);
    typeAtEnd(window, QStringLiteral("more"));
    fakes->dialogs->messages.clear();
    choose(window, "FileSave");
    QCOMPARE(fakes->dialogs->warnings, QStringList());

    fakes->dialogs->messages.clear();
    openThroughDialog(folder.filePath("h2.txt"));
    QCOMPARE(fakes->dialogs->messages, QStringList());
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"h1.txt", "h2.txt"}));
}

QTEST_MAIN(TestDocuments)
#include "tst_documents.moc"
