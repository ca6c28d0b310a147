#include "app/App.h"
#include "calculator/CalcWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "drawing/DrawWindow.h"
#include "app/Startup.h"
#include "editor/SaveChanges.h"
#include "editor/TextWindow.h"
#include "platform/FontMap.h"
#include "platform/model/FileTypes.h"
#include "statistics/C2Window.h"
#include "support/Documents.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QDir>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest/qtestspontaneevent.h>
#include <QtTest>
#include <algorithm>

namespace {

// A close asked for by the window manager, which the widget sees as a spontaneous event.
void desktopClose(QWidget &window)
{
    QCloseEvent close;
    QSpontaneKeyEvent::setSpontaneous(&close);
    QApplication::instance()->notify(&window, &close);
}

// Minimise: the user minimises the prompt with its frame's button; the next answer is given once
// the prompt is back (or the waiting has run out).
enum class Answer { ClickDont, ClickCancel, ClickSave, Return, Escape, DesktopClose, Minimise };

// Answers the save-changes prompt, as the user would, each time it is shown modally; notes what
// stood on the screen at that moment.
class PromptAnswerer : public QObject
{
public:
    explicit PromptAnswerer(QList<Answer> answers) : answers(std::move(answers)) { arm(); }

    struct Seen
    {
        QPointer<SaveChanges> prompt;
        bool modal = false;
        bool clockOpen = false;
        bool catOpen = false;
        // The open windows, the front one first, and the window the prompt is transient for.
        QList<QPointer<Window>> front;
        QPointer<QWindow> over;
        bool behindMinimised = false;
        // Where the prompt stood, frame and content, and where the document behind it did.
        QRect frame;
        QRect content;
        QRect behind;
        // After a Minimise: whether the prompt was back, shown and active, at the next answer.
        bool minimised = false;
        bool active = false;
    };
    QList<Seen> seen;

private:
    void arm() { QTimer::singleShot(0, this, [this] { poll(); }); }

    void poll()
    {
        SaveChanges *prompt = SaveChanges::findOpen();
        if (!prompt || !prompt->isVisible()) {
            // Bounded, so a prompt that never comes ends nothing but this loop.
            if (++polls < 10000)
                arm();
            return;
        }
        // A minimised prompt has a few turns of the event loop to come back.
        if (waitingBack > 0 && prompt->isMinimized() && ++waitingBack < 200) {
            arm();
            return;
        }
        waitingBack = 0;
        if (answers.first() == Answer::Minimise) {
            answers.removeFirst();
            prompt->toolkitWindow().showMinimized();
            waitingBack = 1;
            arm();
            return;
        }
        QList<QPointer<Window>> front;
        for (Window *window : Window::openWindows())
            front.append(window);
        seen.append({prompt, prompt->windowModality() == Qt::ApplicationModal, Clock1::findOpen() != nullptr,
                     CatWindow::findOpen() != nullptr, front,
                     prompt->windowHandle() ? prompt->windowHandle()->transientParent() : nullptr,
                     front.size() > 1 && front[1] && front[1]->isMinimized(),
                     prompt->frameGeometry(), prompt->geometry(),
                     front.size() > 1 && front[1] ? front[1]->geometry() : QRect(),
                     prompt->isMinimized() || !prompt->isVisible(),
                     QApplication::activeWindow() == prompt});
        press(*prompt, answers.takeFirst());
        if (!answers.isEmpty()) {
            polls = 0;
            arm();
        }
    }

    // Keys go to the control that has the focus in the prompt.
    static QWidget *keyTarget(SaveChanges &prompt)
    {
        return prompt.focusWidget() ? prompt.focusWidget() : &prompt;
    }

    static void press(SaveChanges &prompt, Answer answer)
    {
        switch (answer) {
        case Answer::ClickDont: QTest::mouseClick(prompt.PushButton1().button(), Qt::LeftButton); break;
        case Answer::ClickCancel: QTest::mouseClick(prompt.PushButton2().button(), Qt::LeftButton); break;
        case Answer::ClickSave: QTest::mouseClick(prompt.PushButton3().button(), Qt::LeftButton); break;
        case Answer::Return: QTest::keyClick(keyTarget(prompt), Qt::Key_Return); break;
        case Answer::Escape: QTest::keyClick(keyTarget(prompt), Qt::Key_Escape); break;
        case Answer::DesktopClose: desktopClose(prompt); break;
        case Answer::Minimise: break;
        }
    }

    QList<Answer> answers;
    int polls = 0;
    int waitingBack = 0;
};

// Runs a user's action from inside the event loop, as the running program does, so windows
// that close on the way are deleted only after it, not in a prompt's modal loop meanwhile.
template <class F>
void fromEventLoop(F &&action)
{
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
        action();
        loop.quit();
    });
    loop.exec();
}

// A close with the window's close box.
void closeBox(Window &window)
{
    fromEventLoop([&] { desktopClose(window); });
}

void quit(App &app)
{
    fromEventLoop([&] { app.Quit(); });
}

} // namespace

class TestCloseCheck : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void promptDesign();
    void promptAnswers_data();
    void promptAnswers();
    void unchangedDocumentClosesTheToolsAndAsksNothing();
    void dontSaveClosesAndLeavesTheFile();
    void cancelKeepsTheWindowAndTheHiddenPrompt();
    void cancelStopsTheQuit();
    void promptStandsOverTheDocumentItAsksAbout();
    void promptIsCentredOverItsDocumentOnTheScreen_data();
    void promptIsCentredOverItsDocumentOnTheScreen();
    void minimisedPromptComesBack_data();
    void minimisedPromptComesBack();
    void cancelStopsAQuitAskedFromOutside();
    void saveRewritesTheFile();
    void saveAsksForAFileWhenThereIsNone();
    void saveThatDidNotWriteKeepsTheWindow_data();
    void saveThatDidNotWriteKeepsTheWindow();
    void cancelledQuitLeavesEveryWindowAsItWas();
    void saveOfATextItsEncodingCannotHoldAsks_data();
    void saveOfATextItsEncodingCannotHoldAsks();
    void quitWithTwoChangedDocumentsAsksTwice();   // last: the quit goes through

private:
    TextWindow &changedDocument(const QString &path, const QString &typed);

    std::unique_ptr<ScopedFakes> fakes;
    App *app = nullptr;
    QTemporaryDir dir;
};

void TestCloseCheck::initTestCase()
{
    FontMap::installSubstitutions();
    FileTypes::Initialize();
    QApplication::setQuitOnLastWindowClosed(false);
    QVERIFY(dir.isValid());
}

void TestCloseCheck::init()
{
    fakes = std::make_unique<ScopedFakes>();
    app = new App;
    app->Msize = true;
    Clock1::instance();
    CatWindow::instance();
}

void TestCloseCheck::cleanup()
{
    for (Window *window : Window::openWindows()) {
        if (auto *document = qobject_cast<TextWindow *>(window))
            document->binding().discardChanges();
        window->tryClose(true);
    }
    SaveChanges::closeIfOpen();
    QVERIFY(Window::openWindows().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete app;
    app = nullptr;
    fakes.reset();
}

// A document window with a file (or none, for an empty path) and unsaved typing.
TextWindow &TestCloseCheck::changedDocument(const QString &path, const QString &typed)
{
    TextWindow *window = nullptr;
    if (path.isEmpty()) {
        window = &TextWindow::create();
    } else {
        window = TextWindow::openDocumentWindow(path);
        if (!window)
            qFatal("cannot open %s", qPrintable(path));
    }
    QPlainTextEdit *editor = window->TextField().editor();
    editor->setFocus();
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, typed);
    return *window;
}

void TestCloseCheck::promptDesign()
{
    QVERIFY(!app->ClkWin() || Clock1::findOpen());
    Clock1::closeIfOpen();
    QVERIFY(!app->ClkWin());
    QVERIFY(CatWindow::findOpen());

    SaveChanges &prompt = SaveChanges::instance();
    // Built, it closes the cat; no clock is built just to be closed again.
    QVERIFY(!CatWindow::findOpen());
    QVERIFY(!Clock1::findOpen());
    QVERIFY(!app->ClkWin());

    QVERIFY(prompt.ButtonPressed.isEmpty());
    QCOMPARE(prompt.Title(), QString());
    QCOMPARE(QSize(prompt.Width(), prompt.Height()), QSize(329, 132));
    QCOMPARE(prompt.Frame(), 1);
    QVERIFY(!prompt.CloseButton() && !prompt.Resizeable());
    QVERIFY(prompt.HasBackColor());
    QCOMPARE(prompt.BackColor(), QColor(Qt::black));
    QCOMPARE(prompt.StaticText1().Text(), QString("Save File"));
    QCOMPARE(prompt.StaticText1().TextColor(), QColor(0xFF, 0x80, 0x40));
    const struct
    {
        PushButton &button;
        const char *caption;
        bool isDefault;
        bool isCancel;
        QRect place;
    } buttons[] = {{prompt.PushButton1(), "Don't", false, true, QRect(13, 93, 78, 20)},
                   {prompt.PushButton2(), "Cancel", false, true, QRect(123, 93, 86, 20)},
                   {prompt.PushButton3(), "Save", true, false, QRect(246, 93, 60, 20)}};
    for (const auto &b : buttons) {
        QCOMPARE(b.button.Caption(), QString(b.caption));
        QCOMPARE(b.button.Default(), b.isDefault);
        QCOMPARE(b.button.Cancel(), b.isCancel);
        QCOMPARE(QRect(b.button.Left(), b.button.Top(), b.button.Width(), b.button.Height()), b.place);
    }

    // The icon canvas shows the caution sign over the black window.
    Canvas &icon = prompt.Canvas1();
    QCOMPARE(QRect(icon.Left(), icon.Top(), icon.Width(), icon.Height()), QRect(13, 13, 46, 46));
    const QImage shot = prompt.contentArea()->grab().toImage();
    int lit = 0;
    for (int y = 13; y < 59; ++y)
        for (int x = 13; x < 59; ++x)
            lit += QColor(shot.pixel(x, y)).lightness() > 60;
    QVERIFY2(lit > 100, qPrintable(QString::number(lit)));
    // Around it the window is black.
    QCOMPARE(QColor(shot.pixel(5, 5)), QColor(Qt::black));
    QCOMPARE(QColor(shot.pixel(320, 70)), QColor(Qt::black));
}

void TestCloseCheck::promptAnswers_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QString>("recorded");
    QTest::newRow("Don't") << Answer::ClickDont << "Don't Save";
    QTest::newRow("Cancel") << Answer::ClickCancel << "Cancel";
    QTest::newRow("Save") << Answer::ClickSave << "Save";
    QTest::newRow("Return") << Answer::Return << "Save";
    QTest::newRow("Escape") << Answer::Escape << "Cancel";
    QTest::newRow("closed from the desktop") << Answer::DesktopClose << "Cancel";
}

void TestCloseCheck::promptAnswers()
{
    QFETCH(Answer, answer);
    QFETCH(QString, recorded);
    SaveChanges &prompt = SaveChanges::instance();
    PromptAnswerer answerer({answer});
    prompt.ShowModal();
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(answerer.seen[0].modal);
    QCOMPARE(prompt.ButtonPressed, recorded);
    // Hidden, not closed: it is still the prompt that the class names.
    QVERIFY(!prompt.isVisible());
    QCOMPARE(SaveChanges::findOpen(), &prompt);
}

void TestCloseCheck::unchangedDocumentClosesTheToolsAndAsksNothing()
{
    TextWindow &document = TextWindow::create();
    DrawWindow::instance();
    CalcWindow::instance();
    C2Window::instance();
    QVERIFY(app->DrawWin() && app->CalcWin() && app->C2Win());

    PromptAnswerer answerer({});
    closeBox(document);

    QVERIFY(!document.isOpen());
    QVERIFY(!DrawWindow::findOpen() && !CalcWindow::findOpen() && !C2Window::findOpen());
    QVERIFY(!app->DrawWin() && !app->CalcWin() && !app->C2Win());
    QVERIFY(!SaveChanges::findOpen());
    QVERIFY(answerer.seen.isEmpty());
    // The document's going closed the companions that the tools had brought back.
    QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());
    QVERIFY(!app->ClkWin());
}

void TestCloseCheck::dontSaveClosesAndLeavesTheFile()
{
    const QString path = dir.filePath("dont.txt");
    QVERIFY(writeFile(path, "on disk\n"));
    TextWindow &document = changedDocument(path, "typed");
    QVERIFY(Clock1::findOpen() && CatWindow::findOpen());
    PromptAnswerer answerer({Answer::ClickDont});
    closeBox(document);

    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(answerer.seen[0].modal);
    // The prompt, built for this close, had closed the clock and the cat before it asked.
    QVERIFY(!answerer.seen[0].clockOpen && !answerer.seen[0].catOpen);
    QVERIFY(!app->ClkWin());
    QVERIFY(!document.isOpen());
    QCOMPARE(readFile(path), QByteArray("on disk\n"));
    QVERIFY(fakes->dialogs->saveDefaultNames.isEmpty());
    // The prompt went with its answer; the next one is built anew.
    QVERIFY(!SaveChanges::findOpen());
}

void TestCloseCheck::cancelKeepsTheWindowAndTheHiddenPrompt()
{
    const QString path = dir.filePath("cancel.txt");
    QVERIFY(writeFile(path, "on disk\n"));
    TextWindow &document = changedDocument(path, "typed");
    DrawWindow::instance();
    CalcWindow::instance();
    C2Window::instance();

    PromptAnswerer first({Answer::Escape});
    closeBox(document);
    QCOMPARE(first.seen.size(), 1);
    QVERIFY(document.isOpen());
    QVERIFY(document.binding().modified());
    QCOMPARE(document.TextField().Text(), QString("on disk\ntyped"));
    // The tools went all the same.
    QVERIFY(!app->DrawWin() && !app->CalcWin() && !app->C2Win());
    SaveChanges *prompt = SaveChanges::findOpen();
    QVERIFY(prompt && !prompt->isVisible());
    QCOMPARE(prompt->ButtonPressed, QString("Cancel"));

    // The second close shows that same prompt; it is not built again, so the clock opened
    // meanwhile stays open while it asks.
    Clock1::instance();
    PromptAnswerer second({Answer::ClickDont});
    closeBox(document);
    QCOMPARE(second.seen.size(), 1);
    QCOMPARE(second.seen[0].prompt.data(), prompt);
    QVERIFY(second.seen[0].clockOpen);
    QVERIFY(!document.isOpen());
    QCOMPARE(readFile(path), QByteArray("on disk\n"));
}

void TestCloseCheck::cancelStopsTheQuit()
{
    TextWindow &first = changedDocument(QString(), "one");
    TextWindow &second = changedDocument(QString(), "two");
    PromptAnswerer answerer({Answer::ClickCancel});
    quit(*app);

    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(!app->isQuitting());
    QVERIFY(first.isOpen() && second.isOpen());
    QVERIFY(first.binding().modified() && second.binding().modified());
    QVERIFY(fakes->dialogs->saveDefaultNames.isEmpty());
}

void TestCloseCheck::promptStandsOverTheDocumentItAsksAbout()
{
    TextWindow &first = changedDocument(QString(), "one");
    TextWindow &second = changedDocument(QString(), "two");
    first.toolkitWindow().showMinimized();
    // The clock in front: the quit asks the documents from behind it, the second one first.
    Clock1::instance().Show();
    QCOMPARE(Window::frontmost(), Clock1::findOpen());
    QVERIFY(Window::openWindows().indexOf(&first) > Window::openWindows().indexOf(&second));

    PromptAnswerer answerer({Answer::ClickDont, Answer::ClickCancel});
    quit(*app);

    // Each question came with its document brought to the front, just behind the prompt, which
    // is transient for it; the minimised one came back first.
    QCOMPARE(answerer.seen.size(), 2);
    for (const auto &[index, asked] : {std::pair{0, &second}, std::pair{1, &first}}) {
        const PromptAnswerer::Seen &at = answerer.seen[index];
        QVERIFY(at.front.size() > 2);
        QCOMPARE(at.front[0].data(), at.prompt.data());
        QCOMPARE(at.front[1].data(), asked);
        QVERIFY(!at.behindMinimised);
        QVERIFY(at.over);
        QCOMPARE(at.over.data(), asked->windowHandle());
    }
    QVERIFY(!first.isMinimized());
    // "Cancel" at the second question kept both, unsaved.
    QVERIFY(!app->isQuitting());
    QVERIFY(first.isOpen() && second.isOpen());
    QVERIFY(first.binding().modified() && second.binding().modified());
}

void TestCloseCheck::promptIsCentredOverItsDocumentOnTheScreen_data()
{
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<QPoint>("place");
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    for (const bool quitting : {false, true}) {
        const char *road = quitting ? "quit" : "close box";
        QTest::newRow(qPrintable(QString("%1, in the middle").arg(road))) << quitting << QPoint(120, 90);
        // The document half off the screen's bottom-right corner: centred over it, the prompt
        // would stand off the screen too.
        QTest::newRow(qPrintable(QString("%1, at the bottom-right corner").arg(road)))
            << quitting << screen.bottomRight() - QPoint(200, 150);
    }
}

void TestCloseCheck::promptIsCentredOverItsDocumentOnTheScreen()
{
    QFETCH(bool, quitting);
    QFETCH(QPoint, place);
    TextWindow &document = changedDocument(QString(), "moved");
    document.setTop(place.y());
    document.setLeft(place.x());
    // Another document at the top-left, where the prompt used to open.
    changedDocument(QString(), "other").toolkitWindow().lower();
    document.Show();

    PromptAnswerer answerer({Answer::ClickCancel});
    if (quitting)
        quit(*app);
    else
        closeBox(document);

    QCOMPARE(answerer.seen.size(), 1);
    const PromptAnswerer::Seen &at = answerer.seen[0];
    QCOMPARE(at.front.value(1).data(), &document);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY2(screen.contains(at.frame), qPrintable(QString("the prompt's frame %1,%2 %3x%4 leaves the screen")
                                                      .arg(at.frame.x()).arg(at.frame.y())
                                                      .arg(at.frame.width()).arg(at.frame.height())));
    // Centred over the document, as far as the screen lets it be.
    QRect wanted = at.content;
    wanted.moveCenter(at.behind.center());
    const QMargins margins(at.content.left() - at.frame.left(), at.content.top() - at.frame.top(),
                           at.frame.right() - at.content.right(), at.frame.bottom() - at.content.bottom());
    QRect wantedFrame = wanted.marginsAdded(margins);
    wantedFrame.moveLeft(std::min(wantedFrame.left(), screen.right() + 1 - wantedFrame.width()));
    wantedFrame.moveTop(std::min(wantedFrame.top(), screen.bottom() + 1 - wantedFrame.height()));
    // To a pixel: an odd size has no middle pixel.
    QVERIFY2((at.frame.topLeft() - wantedFrame.topLeft()).manhattanLength() <= 1,
             qPrintable(QString("the prompt stands at %1,%2, not %3,%4")
                            .arg(at.frame.x()).arg(at.frame.y()).arg(wantedFrame.x()).arg(wantedFrame.y())));
    QVERIFY(!app->isQuitting());
    QVERIFY(document.isOpen());
}

void TestCloseCheck::minimisedPromptComesBack_data()
{
    QTest::addColumn<bool>("quitting");
    QTest::newRow("close box") << false;
    QTest::newRow("quit") << true;
}

void TestCloseCheck::minimisedPromptComesBack()
{
    QFETCH(bool, quitting);
    TextWindow &document = changedDocument(QString(), "unsaved");

    // Minimised twice: it comes back each time, and the answer after still counts.
    PromptAnswerer answerer({Answer::Minimise, Answer::Minimise, Answer::ClickCancel});
    if (quitting)
        quit(*app);
    else
        closeBox(document);

    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY2(!answerer.seen[0].minimised, "the prompt stayed minimised");
    QVERIFY(answerer.seen[0].active);
    QVERIFY(!document.isMinimized());
    QVERIFY(document.isOpen());
    QVERIFY(!app->isQuitting());
}

void TestCloseCheck::cancelStopsAQuitAskedFromOutside()
{
    // A signal or the session's logout: the same question, and the answer reaches the asker
    // (a logout is cancelled).
    TextWindow &document = changedDocument(QString(), "kept");
    PromptAnswerer answerer({Answer::ClickCancel});
    bool ending = true;
    fromEventLoop([&] { ending = Startup::quitOnRequest(); });
    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(!ending);
    QVERIFY(!app->isQuitting());
    QVERIFY(document.isOpen());
    QVERIFY(document.binding().modified());
}

void TestCloseCheck::saveRewritesTheFile()
{
    const QString path = dir.filePath("save.txt");
    QVERIFY(writeFile(path, "on disk\r\n"));
    TextWindow &document = changedDocument(path, "typed");
    PromptAnswerer answerer({Answer::Return});
    closeBox(document);

    QVERIFY(!document.isOpen());
    QVERIFY(fakes->dialogs->saveDefaultNames.isEmpty());
    QCOMPARE(readFile(path), QByteArray("on disk\r\ntyped"));
    QVERIFY(!SaveChanges::findOpen());
}

void TestCloseCheck::saveAsksForAFileWhenThereIsNone()
{
    TextWindow &document = changedDocument(QString(), "new text");
    const QString path = dir.filePath("chosen.txt");
    fakes->dialogs->saveAnswers << path;
    PromptAnswerer answerer({Answer::ClickSave});
    closeBox(document);

    QCOMPARE(fakes->dialogs->saveDefaultNames, QStringList{"Untitled"});
    QCOMPARE(fakes->dialogs->saveFilters, QStringList{"text"});
    QCOMPARE(readFile(path), QByteArray("new text"));
    QVERIFY(!document.isOpen());
}

void TestCloseCheck::saveThatDidNotWriteKeepsTheWindow_data()
{
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<bool>("writeFails");
    QTest::newRow("dialog cancelled, close box") << false << false;
    QTest::newRow("dialog cancelled, quit") << true << false;
    QTest::newRow("write failed, close box") << false << true;
    QTest::newRow("write failed, quit") << true << true;
}

void TestCloseCheck::saveThatDidNotWriteKeepsTheWindow()
{
    QFETCH(bool, quitting);
    QFETCH(bool, writeFails);
    TextWindow &document = changedDocument(QString(), "precious");
    if (writeFails)
        fakes->dialogs->saveAnswers << dir.filePath("no such folder/precious.txt");
    PromptAnswerer answerer({Answer::ClickSave});
    quitting ? quit(*app) : closeBox(document);

    QCOMPARE(answerer.seen.size(), 1);
    QVERIFY(document.isOpen());
    QVERIFY(document.binding().modified());
    QCOMPARE(document.TextField().Text(), QString("precious"));
    QCOMPARE(document.Title(), QString("Untitled"));
    QVERIFY(document.binding().file().isEmpty());
    QVERIFY(!app->isQuitting());
    QCOMPARE(fakes->dialogs->messages.size(), writeFails ? 1 : 0);
}

// The prompt's Save of a text the file's encoding cannot hold asks first; "No" saves nothing and
// keeps the window, its work and the file, whether a close or a quit asked.
void TestCloseCheck::saveOfATextItsEncodingCannotHoldAsks_data()
{
    QTest::addColumn<bool>("quitting");
    QTest::addColumn<bool>("toUtf8");
    QTest::newRow("close box, yes") << false << true;
    QTest::newRow("close box, no") << false << false;
    QTest::newRow("quit, no") << true << false;
}

void TestCloseCheck::saveOfATextItsEncodingCannotHoldAsks()
{
    QFETCH(bool, quitting);
    QFETCH(bool, toUtf8);
    const QString path = dir.filePath("memo.txt");
    const QByteArray sjis("\x83\x81\x83\x82\n");  // "メモ\n"
    QVERIFY(writeFile(path, sjis));
    TextWindow &document = changedDocument(path, QStringLiteral("caf"));
    // "é", as an input method commits it.
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("\u00e9"));
    QApplication::sendEvent(document.TextField().editor(), &commit);
    fakes->dialogs->questionAnswers << toUtf8;
    PromptAnswerer answerer({Answer::ClickSave});
    quitting ? quit(*app) : closeBox(document);

    QCOMPARE(answerer.seen.size(), 1);
    QCOMPARE(fakes->dialogs->questions.size(), 1);
    QVERIFY2(fakes->dialogs->questions[0].contains("Shift_JIS"), qPrintable(fakes->dialogs->questions[0]));
    if (toUtf8) {
        QCOMPARE(readFile(path), QByteArray("\xe3\x83\xa1\xe3\x83\xa2\ncaf\xc3\xa9"));
        QVERIFY(!document.isOpen());
        return;
    }
    QCOMPARE(readFile(path), sjis);
    QVERIFY(document.isOpen());
    QVERIFY(document.binding().modified());
    QCOMPARE(document.TextField().Text(), QStringLiteral("メモ\ncaf\u00e9"));
    QVERIFY(!app->isQuitting());
}

void TestCloseCheck::quitWithTwoChangedDocumentsAsksTwice()
{
    const QString pathA = dir.filePath("a.txt");
    QVERIFY(writeFile(pathA, "A:"));
    TextWindow &withFile = changedDocument(pathA, "first");
    TextWindow &without = changedDocument(QString(), "second");
    const QString pathB = dir.filePath("b.txt");
    fakes->dialogs->saveAnswers << pathB;
    // The window with a file is in front; each answer still saves the window it was asked for.
    withFile.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&withFile, hangGuardMs));

    PromptAnswerer answerer({Answer::ClickSave, Answer::ClickSave});
    quit(*app);

    QCOMPARE(answerer.seen.size(), 2);
    QCOMPARE(readFile(pathA), QByteArray("A:first"));
    QCOMPARE(readFile(pathB), QByteArray("second"));
    // Only the window without a file asked where to save, offering its own title.
    QCOMPARE(fakes->dialogs->saveDefaultNames, QStringList{"Untitled"});
    QVERIFY(!withFile.isOpen() && !without.isOpen());
    QVERIFY(app->isQuitting());
    QVERIFY(Window::openWindows().isEmpty());
}

void TestCloseCheck::cancelledQuitLeavesEveryWindowAsItWas()
{
    TextWindow &document = changedDocument(QString(), "unsaved");
    CalcWindow &calculator = CalcWindow::instance();
    QTest::keyClicks(calculator.EditField1().lineEdit(), "42m\r");
    QCOMPARE(calculator.engine().state().CalcMemory, 42.0);
    QPointer<Clock1> clock = Clock1::findOpen();
    QPointer<CatWindow> cat = CatWindow::findOpen();
    QVERIFY(clock && cat);

    PromptAnswerer answerer({Answer::ClickCancel});
    quit(*app);

    QCOMPARE(answerer.seen.size(), 1);
    // The question came while everything stood as before.
    QVERIFY(answerer.seen[0].clockOpen && answerer.seen[0].catOpen);
    QVERIFY(!app->isQuitting());
    QVERIFY(document.isOpen() && document.binding().modified());
    QCOMPARE(CalcWindow::findOpen(), &calculator);
    QCOMPARE(calculator.engine().state().CalcMemory, 42.0);
    QVERIFY(clock && clock->isOpen() && cat && cat->isOpen());
}

QTEST_MAIN(TestCloseCheck)
#include "tst_closecheck.moc"
