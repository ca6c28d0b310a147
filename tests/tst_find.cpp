/*
 * Tests the search that TextSearch::firstMatch does on a string and on a QTextDocument, and the
 * Find window: its design, how its buttons follow its fields and answer Return and Escape, what
 * Find and Replace do to the front document window, and how pressing them reopens the clock, shows
 * the cat after a Replace and closes the drawing and statistics windows. init gives each test
 * fresh fakes and a WatchingDialogs recorder; cleanup closes every window and restores the
 * dialogs. Tests open the window with chooseFind through the Edit menu, fill it with type and
 * press with click, or do all three from the default text window with runFind.
 */
#include "app/App.h"
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/Startup.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "drawing/DrawWindow.h"
#include "drawing/ToolWindow.h"
#include "editor/FindWindow.h"
#include "editor/TextWindow.h"
#include "editor/model/TextSearch.h"
#include "statistics/C2Window.h"
#include "support/Documents.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextDocument>
#include <QtTest>

namespace {

// Notes, in order, the beeps and messages, and whether the find window was still open at each.
class WatchingDialogs : public FakeDialogs
{
public:
    // Forwards first so the base class still records the beep, then notes it after any earlier
    // events; a test can then see that a beep came before its message.
    void beep() override
    {
        FakeDialogs::beep();
        events << QStringLiteral("beep");
    }
    // Takes the find window's state at the moment of each call; with several messages only the
    // last call's state is kept.
    void message(const QString &text) override
    {
        FakeDialogs::message(text);
        events << QStringLiteral("message");
        findOpenAtMessage = FindWindow::findOpen() != nullptr;
    }
    // Empty when neither a beep nor a message happened during the test.
    QStringList events;
    bool findOpenAtMessage = false;
};

// A text area's selection as start and length; the defaulted == and toString below let QCOMPARE
// compare two of them and print both on failure.
struct Selection
{
    qint64 start;
    qint64 length;
    friend bool operator==(const Selection &, const Selection &) = default;
};

Selection selectionOf(TextArea &area) { return {area.SelStart(), area.SelLength()}; }

char *toString(const Selection &s)
{
    return QTest::toString(QStringLiteral("start %1, length %2").arg(s.start).arg(s.length));
}

// Whether some pixel of the picture has exactly that colour.
bool hasColour(const QImage &picture, QColor colour)
{
    // Converting to RGB32 drops alpha, so a pixel matches by its red, green and blue alone; an
    // empty picture has no pixel and gives false.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if (rgb.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

// Needed for Selection to be a data column in japaneseMatch_data and be fetched with QFETCH.
Q_DECLARE_METATYPE(Selection)

class TestFind : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // The search itself.
    void firstMatch_data();
    void firstMatch();

    // The window.
    void opensWithItsDesign();
    void buttonsFollowTheirFields();
    void cancelClosesAndChangesNothing();
    void escapePressesCancelOnly();
    void returnPressesFind();
    void shortcutOpensTheSameWindow();

    // Finding and replacing in the default text window.
    void findSelectsFirstMatchEveryTime();
    void findNeverEditsTheDocument();
    void successiveReplaces();
    void replaceContainingItsFindText();
    void japaneseMatch_data();
    void japaneseMatch();
    void notFoundBeepsAndTells_data();
    void notFoundBeepsAndTells();
    void frontDocumentWindowIsSearched();
    void defaultWindowClosedFurtherWindowSearched();
    void nextFindWindowStartsEmpty();

    // The other windows.
    void buttonsBringTheClockBack();
    void replaceShowsTheCatEveryTime();
    void buttonsCloseDrawingAndStatistics();

private:
    FindWindow &chooseFind(Window &from);
    static void type(TextField &field, const QString &text);
    static void click(PushButton &button);
    // Types the texts into a new find window opened from the default document and presses a
    // button ("Find" or "Replace").
    void runFind(const QString &find, const QString &replace, bool pressReplace);

    // Made in init and deleted in cleanup, so each test function starts with its own fakes.
    ScopedFakes *fakes = nullptr;
    // Not owned; it points into the Dialogs that init hands to Services, and is only used between
    // init and cleanup.
    WatchingDialogs *dialogs = nullptr;
    // The dialogs that were in place before init, handed back in cleanup before the fakes are
    // deleted, the reverse of init's order.
    std::unique_ptr<Dialogs> replacedDialogs;
};

void TestFind::initTestCase()
{
    // cleanup closes every window; this keeps the application from quitting when the last one
    // goes.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestFind::init()
{
    fakes = new ScopedFakes;
    auto watching = std::make_unique<WatchingDialogs>();
    dialogs = watching.get();
    replacedDialogs = Services::setDialogs(std::move(watching));
}

void TestFind::cleanup()
{
    // Tests leave find, clock, cat and document windows behind; closing them all here means each
    // test starts from no windows.
    closeAllWindows();
    QVERIFY(Window::openWindows().isEmpty());
    Services::setDialogs(std::move(replacedDialogs));
    delete fakes;
    fakes = nullptr;
}

// The Edit menu's "Find", chosen while `from` is in front.
FindWindow &TestFind::chooseFind(Window &from)
{
    // A failure is recorded; the test's own checks of the window follow.
    (void)activate(&from);
    // Item enabling is refreshed here after activate, so the check below sees the state for from.
    MenuRouter::enableItems();
    MenuItem *item = Menu::instance().item(u"EditFind");
    // qVerify is called directly because QVERIFY returns from the function, which cannot be done
    // here without a FindWindow reference; a failure is recorded and the code goes on.
    QTest::qVerify(item->isEnabled(), "EditFind enabled", "", __FILE__, __LINE__);
    item->action()->trigger();
    FindWindow *find = FindWindow::findOpen();
    if (!QTest::qVerify(find != nullptr, "the find window opened", "", __FILE__, __LINE__))
        return FindWindow::instance();
    return *find;
}

void TestFind::type(TextField &field, const QString &text)
{
    field.SetFocus();
    // One character at or above 0x80 sends the whole text through the input method: "京 K" goes as
    // one commit, "one two" as key clicks.
    bool ascii = true;
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        // Key clicks type one character at a time into the line edit, as a user would.
        QTest::keyClicks(field.lineEdit(), text);
        return;
    }
    // Japanese comes through the input method, committed in one piece.
    QInputMethodEvent commit;
    commit.setCommitString(text);
    // Sent synchronously, so the field holds the whole text when type returns.
    QApplication::sendEvent(field.lineEdit(), &commit);
}

void TestFind::click(PushButton &button) { QTest::mouseClick(button.button(), Qt::LeftButton); }

void TestFind::runFind(const QString &find, const QString &replace, bool pressReplace)
{
    FindWindow &window = chooseFind(TextWindow::instance());
    type(window.FindText(), find);
    type(window.ReplaceText(), replace);
    // In these tests pressing either button closes the find window, so each runFind opens a new
    // one.
    click(pressReplace ? window.ReplaceButton() : window.FindButton());
}

// ---------------------------------------------------------------- the search itself

void TestFind::firstMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<qsizetype>("start");   // -1: no match

    QTest::newRow("first of two") << "one two one" << "one" << qsizetype(0);
    QTest::newRow("inside") << "one two one" << "two" << qsizetype(4);
    QTest::newRow("at the very end") << "abcdef" << "ef" << qsizetype(4);
    QTest::newRow("whole text") << "abc" << "abc" << qsizetype(0);
    QTest::newRow("case differs") << "ABC" << "abc" << qsizetype(-1);
    QTest::newRow("longer than the text") << "ab" << "abc" << qsizetype(-1);
    QTest::newRow("empty find text") << "abc" << "" << qsizetype(-1);
    QTest::newRow("empty text") << "" << "a" << qsizetype(-1);
    // At 0, "aab" fails on the third letter; the search restarts at 1, not past the failed
    // attempt, and matches there.
    QTest::newRow("overlapping") << "aaab" << "aab" << qsizetype(1);
    QTest::newRow("across a line break") << "one\ntwo" << "e\nt" << qsizetype(2);
    // Positions count UTF-16 units: 吾輩は takes three, so 猫 starts at 3.
    QTest::newRow("Japanese") << "吾輩は猫である。" << "猫" << qsizetype(3);
    // 😀 takes two UTF-16 units as a surrogate pair, so the first 猫 is at 2.
    QTest::newRow("after a surrogate pair") << "😀猫😀猫" << "猫" << qsizetype(2);
    QTest::newRow("full-width is not half-width") << "ＡＢＣ" << "ABC" << qsizetype(-1);
    // No normalisation: a precomposed letter does not match the decomposed one.
    QTest::newRow("not normalised") << "café" << "cafe\u0301" << qsizetype(-1);
    // The first line's "a b" has an ordinary space; "a b\n" takes four units, so the match is on
    // the second line at 4.
    QTest::newRow("no-break space is not a space") << "a b\na\u00a0b" << "a\u00a0b" << qsizetype(4);
    // "one\n" and "two\n" take eight units; "ree" starts two into "three", at 10.
    QTest::newRow("on a later line") << "one\ntwo\nthree" << "ree" << qsizetype(10);
    // The o of "one" is followed by n, so the first "o\n" ends "two\n", at 6, the final line break
    // being matched.
    QTest::newRow("line break at the end") << "one\ntwo\n" << "o\n" << qsizetype(6);
}

void TestFind::firstMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(qsizetype, start);
    // A document's text is searched paragraph by paragraph, with the same result.
    QTextDocument document;
    document.setPlainText(text);
    // Both searches must agree, so the document search has to find matches that span a paragraph
    // break, as in "e\nt".
    for (const auto &match : {TextSearch::firstMatch(text, find), TextSearch::firstMatch(document, find)}) {
        if (start < 0) {
            QVERIFY(!match);
            continue;
        }
        QVERIFY(match);
        QCOMPARE(match->start, start);
        // Length is the find text's size in UTF-16 units, and the mid check shows start and length
        // cut the found text from the original string.
        QCOMPARE(match->length, find.size());
        QCOMPARE(text.mid(match->start, match->length), find);
    }
}

// ---------------------------------------------------------------- the window

void TestFind::opensWithItsDesign()
{
    FindWindow &window = chooseFind(defaultDocument("text"));
    QVERIFY(window.isVisible());
    // The window opens at left 50, top 250, 311 wide and 130 high.
    QCOMPARE(QRect(window.Left(), window.Top(), window.Width(), window.Height()), QRect(50, 250, 311, 130));
    QVERIFY(window.Title().isEmpty());
    QVERIFY(window.FindText().Text().isEmpty());
    QVERIFY(window.ReplaceText().Text().isEmpty());
    QVERIFY(window.CancelButton().Enabled());
    // With both fields empty only Cancel can be pressed.
    QVERIFY(!window.FindButton().Enabled());
    QVERIFY(!window.ReplaceButton().Enabled());
    QCOMPARE(window.CancelButton().Caption(), QString("Cancel"));
    QCOMPARE(window.FindButton().Caption(), QString("Find"));
    QCOMPARE(window.ReplaceButton().Caption(), QString("Replace"));

    Label &findLabel = window.StaticText1();
    Label &replaceLabel = window.StaticText2();
    QCOMPARE(findLabel.Text(), QString("Find："));
    QCOMPARE(replaceLabel.Text(), QString("Replace："));
    // "平成角ゴシック" is missing here; its substitute draws the full-width colon.
    for (Label *label : {&findLabel, &replaceLabel}) {
        const QFontInfo shown(label->label()->font());
        // QFontInfo gives the face really used, so this checks the substitute, not the requested
        // family.
        QVERIFY2(shown.family().startsWith("IPA"), qPrintable(shown.family()));
        QCOMPARE(label->label()->font().pixelSize(), 14);
    }

    // Dark navy behind yellow and orange labels.
    const QImage picture = window.contentArea()->grab().toImage();
    QCOMPARE(picture.pixelColor(5, 120), QColor(0, 0, 64));
    QVERIFY(hasColour(findLabel.label()->grab().toImage(), QColor(255, 255, 0)));
    QVERIFY(hasColour(replaceLabel.label()->grab().toImage(), QColor(255, 128, 64)));
    // The find label must not carry the replace label's orange, so the two colours are not shared.
    QVERIFY(!hasColour(findLabel.label()->grab().toImage(), QColor(255, 128, 64)));
}

void TestFind::buttonsFollowTheirFields()
{
    FindWindow &window = chooseFind(defaultDocument("text"));
    // The replace field alone enables "Replace"; "Find" stays as its own field says.
    type(window.ReplaceText(), "r");
    QVERIFY(window.ReplaceButton().Enabled());
    QVERIFY(!window.FindButton().Enabled());
    type(window.FindText(), "f");
    QVERIFY(window.FindButton().Enabled());
    QTest::keyClick(window.FindText().lineEdit(), Qt::Key_Backspace);
    QVERIFY(!window.FindButton().Enabled());
    QVERIFY(window.ReplaceButton().Enabled());
    QTest::keyClick(window.ReplaceText().lineEdit(), Qt::Key_Backspace);
    QVERIFY(!window.ReplaceButton().Enabled());
    QVERIFY(window.CancelButton().Enabled());
}

void TestFind::cancelClosesAndChangesNothing()
{
    TextWindow &document = defaultDocument("one two one");
    // Read before the find window opens, so Cancel can be shown to leave the clock as it found it,
    // unlike Find and Replace.
    const bool clockOpen = Clock1::findOpen() != nullptr;
    FindWindow &window = chooseFind(document);
    type(window.FindText(), "one");
    type(window.ReplaceText(), "1");
    click(window.CancelButton());
    QVERIFY(!FindWindow::findOpen());
    QCOMPARE(document.TextField().Text(), QString("one two one"));
    QVERIFY(!document.binding().modified());
    QCOMPARE(Clock1::findOpen() != nullptr, clockOpen);
    // Cancel neither beeps nor shows a message.
    QVERIFY(dialogs->events.isEmpty());
}

void TestFind::escapePressesCancelOnly()
{
    // Both buttons carry the cancel flag; Escape must not replace.
    TextWindow &document = defaultDocument("one two one");
    FindWindow &window = chooseFind(document);
    type(window.FindText(), "one");
    type(window.ReplaceText(), "1");
    QVERIFY(window.ReplaceButton().Enabled());
    // Escape goes to the replace field with Replace enabled, the case where a wrong default would
    // change the text.
    QTest::keyClick(window.ReplaceText().lineEdit(), Qt::Key_Escape);
    QVERIFY(!FindWindow::findOpen());
    QCOMPARE(document.TextField().Text(), QString("one two one"));
    QVERIFY(!document.binding().modified());
    QVERIFY(dialogs->events.isEmpty());
}

void TestFind::returnPressesFind()
{
    TextWindow &document = defaultDocument("one two one");
    FindWindow &window = chooseFind(document);
    type(window.FindText(), "two");
    // Return in the find field presses Find: "two" at 4 is selected and the window closes.
    QTest::keyClick(window.FindText().lineEdit(), Qt::Key_Return);
    QVERIFY(!FindWindow::findOpen());
    QCOMPARE(selectionOf(document.TextField()), (Selection{4, 3}));
}

void TestFind::shortcutOpensTheSameWindow()
{
    TextWindow &document = defaultDocument("text");
    QVERIFY(activate(&document));
    // Ctrl+F opens the first window; the menu item then must return it rather than a second one.
    QTest::keyClick(document.windowHandle(), Qt::Key_F, Qt::ControlModifier);
    FindWindow *first = FindWindow::findOpen();
    QVERIFY(first);
    type(first->FindText(), "kept");
    // Chosen again while open: the same window with the texts it holds.
    FindWindow &again = chooseFind(document);
    QCOMPARE(&again, first);
    QCOMPARE(again.FindText().Text(), QString("kept"));
    // Counts every open find window, whether or not findOpen returns it, so a second one would
    // show.
    int findWindows = 0;
    for (Window *window : Window::openWindows())
        findWindows += qobject_cast<FindWindow *>(window) != nullptr;
    QCOMPARE(findWindows, 1);
}

// ---------------------------------------------------------------- finding and replacing

void TestFind::findSelectsFirstMatchEveryTime()
{
    TextWindow &document = defaultDocument("one two one");
    // Each pass starts from a selection beyond the first match, so finding the first "one" at 0
    // both times shows the search starts at the text's beginning, not at the selection.
    for (int time = 0; time < 2; ++time) {
        document.TextField().setSelStart(8); // away from the first match
        runFind("one", QString(), false);
        QCOMPARE(selectionOf(document.TextField()), (Selection{0, 3}));
        QCOMPARE(document.TextField().SelText(), QString("one"));
        QVERIFY(!FindWindow::findOpen());
    }
    QVERIFY(dialogs->events.isEmpty());
}

void TestFind::findNeverEditsTheDocument()
{
    // A filled replace field enables "Replace", but "Find" still only selects.
    TextWindow &document = defaultDocument("one two one");
    QPlainTextEdit *editor = document.TextField().editor();
    // No undo step before and none after, below, so Find made no edit at all, not even one it took
    // back.
    QVERIFY(!editor->document()->isUndoAvailable());
    runFind("two", "2", false);
    QCOMPARE(document.TextField().Text(), QString("one two one"));
    QCOMPARE(selectionOf(document.TextField()), (Selection{4, 3}));
    QVERIFY(!document.binding().modified());
    QVERIFY(!editor->document()->isUndoAvailable());
}

void TestFind::successiveReplaces()
{
    TextWindow &document = defaultDocument("one two one");
    // Each Replace changes only the first match: "one two one" becomes "1 two one", then "1 two
    // 1"; the third press finds nothing and shows the not-found message.
    runFind("one", "1", true);
    QCOMPARE(document.TextField().Text(), QString("1 two one"));
    QVERIFY(document.binding().modified());
    runFind("one", "1", true);
    QCOMPARE(document.TextField().Text(), QString("1 two 1"));
    QVERIFY(dialogs->events.isEmpty());
    runFind("one", "1", true);
    QCOMPARE(document.TextField().Text(), QString("1 two 1"));
    QCOMPARE(dialogs->messages, QStringList{"テキスト「one」は見つかりませんでした"});
}

void TestFind::replaceContainingItsFindText()
{
    // The same first place is found every time: the text grows there.
    TextWindow &document = defaultDocument("xa");
    // "xa": the first "a" at 1 becomes "aa", giving "xaa"; the next search again finds position 1,
    // giving "xaaa".
    runFind("a", "aa", true);
    QCOMPARE(document.TextField().Text(), QString("xaa"));
    runFind("a", "aa", true);
    QCOMPARE(document.TextField().Text(), QString("xaaa"));
}

void TestFind::japaneseMatch_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<Selection>("selection");
    QTest::addColumn<QString>("replaced");

    // 吾輩は猫である。 takes eight UTF-16 units, so 名前 is selected at 8, length 2.
    QTest::newRow("kanji") << "吾輩は猫である。名前はまだ無い。" << "名前" << "なまえ"
                           << Selection{8, 2} << "吾輩は猫である。なまえはまだ無い。";
    // "first line\n" takes 11 units and 二行目の four more, so 猫 is at 15.
    QTest::newRow("second line") << "first line\n二行目の猫" << "猫" << "犬"
                                 << Selection{15, 1} << "first line\n二行目の犬";
    // 😀 takes two units, then the space and 猫と, so 犬 is at 5; its replacement 🐶 is itself a
    // surrogate pair.
    QTest::newRow("after a surrogate pair") << "😀 猫と犬" << "犬" << "🐶"
                                            << Selection{5, 1} << "😀 猫と🐶";
    // "Tokyo " takes six units and 東 one, so "京 K" starts at 7 and is three long; only its space
    // becomes ・.
    QTest::newRow("mixed scripts") << "Tokyo 東京 Kyoto 京都" << "京 K" << "京・K"
                                   << Selection{7, 3} << "Tokyo 東京・Kyoto 京都";
}

void TestFind::japaneseMatch()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(Selection, selection);
    QFETCH(QString, replaced);

    TextWindow &document = defaultDocument(text);
    // Find first, with no replacement, to check the selection; a second find window then replaces.
    runFind(find, QString(), false);
    QCOMPARE(selectionOf(document.TextField()), selection);
    QCOMPARE(document.TextField().SelText(), find);
    runFind(find, replace, true);
    QCOMPARE(document.TextField().Text(), replaced);
    QVERIFY(dialogs->events.isEmpty());
}

void TestFind::notFoundBeepsAndTells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("pressReplace");
    QTest::addColumn<QString>("message");

    QTest::newRow("case differs") << "ABC" << "abc" << "" << false
                                  << "テキスト「abc」は見つかりませんでした";
    QTest::newRow("replace, case differs") << "ABC" << "abc" << "x" << true
                                           << "テキスト「abc」は見つかりませんでした";
    QTest::newRow("empty document") << "" << "猫" << "" << false
                                    << "テキスト「猫」は見つかりませんでした";
    // Only "Replace" can be pressed with an empty find field; an empty text is found nowhere.
    QTest::newRow("empty find text") << "abc" << "" << "x" << true
                                     << "テキスト「」は見つかりませんでした";
}

void TestFind::notFoundBeepsAndTells()
{
    QFETCH(QString, text);
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, pressReplace);
    QFETCH(QString, message);

    TextWindow &document = defaultDocument(text);
    // Moves the insertion point so an unchanged selection is not simply the default one.
    document.TextField().setSelStart(1);
    const Selection before = selectionOf(document.TextField());
    runFind(find, replace, pressReplace);
    // The beep comes before the message, and nothing else is recorded.
    QCOMPARE(dialogs->events, (QStringList{"beep", "message"}));
    QCOMPARE(dialogs->messages, QStringList{message});
    // The message is shown before the find window goes.
    QVERIFY(dialogs->findOpenAtMessage);
    QVERIFY(!FindWindow::findOpen());
    QCOMPARE(document.TextField().Text(), text);
    QCOMPARE(selectionOf(document.TextField()), before);
    QVERIFY(!document.binding().modified());
}

void TestFind::frontDocumentWindowIsSearched()
{
    // A file opened in a further window is searched there, not in the default window.
    TextWindow &defaultWindow = defaultDocument("one two one");
    TextWindow &other = TextWindow::create();
    other.TextField().setText("two one two");
    other.binding().discardChanges();
    other.TextField().setSelStart(2);

    FindWindow &window = chooseFind(other);
    type(window.FindText(), "two");
    type(window.ReplaceText(), "2");
    click(window.ReplaceButton());
    // "two" at 0 became "2", so "one" now starts at 2, where the next Find selects it.
    QCOMPARE(other.TextField().Text(), QString("2 one two"));
    QVERIFY(other.binding().modified());
    // The default window keeps its text and its insertion point.
    QCOMPARE(defaultWindow.TextField().Text(), QString("one two one"));
    QVERIFY(!defaultWindow.binding().modified());

    FindWindow &again = chooseFind(other);
    type(again.FindText(), "one");
    click(again.FindButton());
    QCOMPARE(selectionOf(other.TextField()), (Selection{2, 3}));
    QVERIFY(dialogs->messages.isEmpty());

    // With the default window in front again, it is the one searched.
    defaultWindow.TextField().setSelStart(0);
    FindWindow &third = chooseFind(defaultWindow);
    type(third.FindText(), "two");
    click(third.FindButton());
    QCOMPARE(selectionOf(defaultWindow.TextField()), (Selection{4, 3}));
    // Find still selects from the text's start, and the other window keeps its selection at 2.
    QCOMPARE(selectionOf(other.TextField()), (Selection{2, 3}));
}

void TestFind::defaultWindowClosedFurtherWindowSearched()
{
    // With the default text window gone, the search goes to the document window in front and
    // no empty default window is made for it.
    TextWindow &other = TextWindow::create();
    other.TextField().setText("one");
    other.TextField().setSelStart(3);
    other.binding().discardChanges();
    TextWindow::closeIfOpen();
    QVERIFY(!TextWindow::findOpen());

    FindWindow &window = chooseFind(other);
    type(window.FindText(), "one");
    click(window.FindButton());
    QVERIFY(!TextWindow::findOpen());
    QVERIFY(dialogs->messages.isEmpty());
    // The insertion point was at the end of "one", yet the match at 0 is selected.
    QCOMPARE(selectionOf(other.TextField()), (Selection{0, 3}));
}

void TestFind::nextFindWindowStartsEmpty()
{
    TextWindow &document = defaultDocument("one two");
    runFind("two", "2", true);
    QVERIFY(!FindWindow::findOpen());
    // After a Replace the next find window keeps neither text nor place: empty fields, both
    // buttons disabled, back at 50, 250.
    FindWindow &next = chooseFind(document);
    QVERIFY(next.FindText().Text().isEmpty());
    QVERIFY(next.ReplaceText().Text().isEmpty());
    QVERIFY(!next.FindButton().Enabled());
    QVERIFY(!next.ReplaceButton().Enabled());
    QCOMPARE(QPoint(next.Left(), next.Top()), QPoint(50, 250));
}

// ---------------------------------------------------------------- the other windows

void TestFind::buttonsBringTheClockBack()
{
    defaultDocument("one");
    // Replacing "one" by "one" keeps the text findable for every pass; each button must reopen a
    // closed clock at 565, 40 and record it with the App.
    for (const bool pressReplace : {false, true}) {
        Clock1::closeIfOpen();
        QVERIFY(!App::instance().ClkWin());
        runFind("one", "one", pressReplace);
        Clock1 *clock = Clock1::findOpen();
        QVERIFY(clock);
        QVERIFY(App::instance().ClkWin());
        QCOMPARE(QPoint(clock->Left(), clock->Top()), QPoint(565, 40));
    }
    // With the clock open, the same clock stays.
    Clock1 *clock = Clock1::findOpen();
    runFind("one", QString(), false);
    QCOMPARE(Clock1::findOpen(), clock);
}

void TestFind::replaceShowsTheCatEveryTime()
{
    defaultDocument("one");
    CatWindow::closeIfOpen();
    // "Find" leaves a closed cat closed.
    runFind("one", QString(), false);
    QVERIFY(!CatWindow::findOpen());
    runFind("one", "1", true);
    CatWindow *cat = CatWindow::findOpen();
    QVERIFY(cat);
    QCOMPARE(QPoint(cat->Left(), cat->Top()), QPoint(640, 245));
    // An open cat is shown again, not built again; also when the text is not found.
    runFind("one", "1", true);
    QCOMPARE(CatWindow::findOpen(), cat);
    // The second Replace turned "one" into "1", so this third run finds nothing, and its not-found
    // message is the single one.
    QCOMPARE(dialogs->messages.size(), 1);
}

void TestFind::buttonsCloseDrawingAndStatistics()
{
    defaultDocument("one");
    // For each button, first with the drawing and tool windows open, then with the statistics
    // window open; replacing "one" by "one" keeps the text findable.
    for (const bool pressReplace : {false, true}) {
        ToolWindow::instance();
        DrawWindow::instance();
        QVERIFY(App::instance().DrawWin());
        runFind("one", "one", pressReplace);
        QVERIFY(!DrawWindow::findOpen() && !ToolWindow::findOpen());
        QVERIFY(!App::instance().DrawWin());
        // Closing the drawing brought the cat back.
        QVERIFY(CatWindow::findOpen());

        C2Window::instance();
        QVERIFY(App::instance().C2Win());
        // At this point neither the clock nor the cat is open, so the press below is what reopens
        // both.
        QVERIFY(!Clock1::findOpen() && !CatWindow::findOpen());
        runFind("one", "one", pressReplace);
        QVERIFY(!C2Window::findOpen());
        QVERIFY(!App::instance().C2Win());
        QVERIFY(Clock1::findOpen() && CatWindow::findOpen());
    }
}

// The find window and the documents are widgets, so a full QApplication is needed.
QTEST_MAIN(TestFind)
#include "tst_find.moc"
