/*
 * Exercises the text document window through Qt Test by building fresh fakes in each slot,
 * creating one or more TextWindow objects, and driving them through their editor widget, synthetic
 * events or the shared menu router. The slots check layout and the resize rule, the modified flag
 * on each window's binding, Tab and drop handling, and which menu items are enabled or checked.
 * initTestCase runs once to install font substitutions and file types and to keep the application
 * alive with no windows. cleanup then closes every window, verifies none remain and only
 * afterwards drops the fakes, so each test starts with no open windows. The menu bar is the single
 * Menu::instance() shared by all tests, so enabling checks compare against its live items through
 * itemKey and enabledItemNames.
 */
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "editor/TextWindow.h"
#include "platform/FontMap.h"
#include "platform/model/FileTypes.h"
#include "support/Checks.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QFontInfo>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QUrl>
#include <QtTest>

// Each private slot is one test case, run in declaration order; a slot ending in _data only
// supplies rows to the slot of the same name without that suffix.
class TestTextWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void opensWithItsDesign();
    void furtherWindowIsNotTheDefault();
    void resizeRule_data();
    void resizeRule();
    void typingMarksModified();
    void typingAndDeletingStaysModified();
    void textSetByCodeMarksModified();
    void styleChangeAloneKeepsUnmodified_data();
    void styleChangeAloneKeepsUnmodified();
    void tabMovesFocusAndTypesNothing_data();
    void tabMovesFocusAndTypesNothing();
    void droppedFileLeavesTextUnchanged();
    void droppedTextStillGoesIn();
    void defaultWindowIsRebuiltAfterClosing();
    void handlerTableHasItsEntriesInOrder();
    void enablingSetsExactlyItsItems();
    void enablingFollowsTheFrontDocument();
    void enablingCoversEveryInstalledFont();
    void commandsReachTheWindowTheyWereChosenIn();
    void movingTheCaretMarksTheStyleItems();

private:
    static QStringList enabledItemNames();
    bool sendDrop(TextWindow &window, QMimeData *data, QPoint at);

    // Set at the start of every test and reset in cleanup only after all windows have closed, so
    // no window outlives the fakes it was built with.
    std::unique_ptr<ScopedFakes> fakes;
};

void TestTextWindow::initTestCase()
{
    FontMap::installSubstitutions();
    FileTypes::Initialize();
    // Keeps the application from quitting when a test closes its last window.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestTextWindow::cleanup()
{
    closeAllWindows();
    // A test that leaves a window open fails here, before the fakes that window may still use are
    // destroyed.
    QVERIFY(Window::openWindows().isEmpty());
    fakes.reset();
}

// An item's name in lower case (names compare without regard to case), with its index.
static QString itemKey(const MenuItem *item)
{
    const QString name = item->name().toLower();
    // For example, an item named "Size" with index 3 gives "size(3)", and an item without an index
    // gives its lower-cased name alone.
    return item->hasIndex() ? QStringLiteral("%1(%2)").arg(name).arg(item->index()) : name;
}

QStringList TestTextWindow::enabledItemNames()
{
    QStringList names;
    // Items whose menu() is set are left out, so the list holds only enabled items without one;
    // the result is in the bar's own item order.
    for (const MenuItem *item : Menu::instance().allItems())
        if (!item->menu() && item->isEnabled())
            names << itemKey(item);
    return names;
}

void TestTextWindow::opensWithItsDesign()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    QVERIFY(window.isVisible());
    QCOMPARE(window.Title(), QString("Untitled"));
    QVERIFY(window.binding().file().isEmpty());
    QVERIFY(!window.binding().modified());
    QVERIFY(window.PageSetup.isEmpty());
    // Its open event places it: top 45, 545 × 549, the resize rule already applied.
    QCOMPARE(window.Top(), 45);
    QCOMPARE(window.Width(), 545);
    QCOMPARE(window.Height(), 549);
    QCOMPARE(window.MinWidth(), 64);
    QCOMPARE(window.MinHeight(), 64);
    // Both title-bar buttons must be absent, not just one.
    QVERIFY(!(window.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

    TextArea &area = window.TextField();
    QCOMPARE(area.Text(), QString());
    QCOMPARE(area.TextFont(), QString("Osaka"));
    QCOMPARE(area.TextSize(), 14.0);
    QVERIFY(!area.Bold() && !area.Italic() && !area.Underline());
    // "Osaka" is missing here; the substitute face draws both scripts.
    const QFontInfo shown(area.editor()->document()->defaultFont());
    // On failure the message shows the family actually chosen.
    QVERIFY2(shown.family().startsWith("IPA"), qPrintable(shown.family()));
    QCOMPARE(area.editor()->document()->defaultFont().pixelSize(), 14);
    // The numbers come from the window: 545 minus a pixel on each side gives 543, and 549 minus
    // the 30-pixel message field gives 519.
    QCOMPARE(QRect(area.Left(), area.Top(), area.Width(), area.Height()), QRect(1, 0, 543, 519));
    QVERIFY(area.editor()->isVisible());
    QVERIFY(!area.ReadOnly());
    QCOMPARE(area.editor()->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    QCOMPARE(area.editor()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    ::TextField &message = window.MessageField();
    QVERIFY(!message.Visible() && !message.widget()->isVisible());
    QVERIFY(!message.Enabled());
    // The hidden field sits directly below the area, from 519 down to 549, so together they fill
    // the window's height.
    QCOMPARE(QRect(message.Left(), message.Top(), message.Width(), message.Height()), QRect(1, 519, 543, 30));

    // The shared bar shows above the content with its four titled menus.
    auto *bar = qobject_cast<QMenuBar *>(window.menuBarView());
    QVERIFY(bar);
    QStringList titles;
    for (QAction *action : bar->actions())
        titles << action->text();
    QCOMPARE(titles, (QStringList{"Edit", "Format", "File", "Ex-functions"}));
    // The content begins exactly where the bar ends, with no overlap.
    QCOMPARE(window.contentArea()->y(), bar->height());
}

void TestTextWindow::furtherWindowIsNotTheDefault()
{
    fakes = std::make_unique<ScopedFakes>();
    // instance() is asked first, so the window made by create() afterwards must be a separate
    // object, and instance() and findOpen() must both still give the first.
    TextWindow &defaultWindow = TextWindow::instance();
    TextWindow &further = TextWindow::create();
    QVERIFY(&further != &defaultWindow);
    QCOMPARE(&TextWindow::instance(), &defaultWindow);
    QCOMPARE(TextWindow::findOpen(), &defaultWindow);
    // Each has its own text.
    further.TextField().setText("only here");
    QCOMPARE(defaultWindow.TextField().Text(), QString());
}

void TestTextWindow::resizeRule_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("areaHeight");

    // In every row areaHeight is height minus 30, for example 400 gives 370 and the 64 minimum
    // gives 34; the narrow row changes only the width.
    QTest::newRow("400 high") << 545 << 400 << 370;
    QTest::newRow("minimum 64") << 545 << 64 << 34;
    QTest::newRow("taller and wider") << 800 << 900 << 870;
    QTest::newRow("narrow") << 200 << 549 << 519;
}

void TestTextWindow::resizeRule()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, areaHeight);
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    window.setWidth(width);
    window.setHeight(height);
    // Each requested height is kept, since every row is at or above the 64 minimum.
    QCOMPARE(window.Height(), height);

    TextArea &area = window.TextField();
    QCOMPARE(area.Top(), 0);
    QCOMPARE(area.Height(), areaHeight);
    QCOMPARE(area.editor()->geometry().height(), areaHeight);
    // Widths follow the window through the edge locks, a pixel's margin on each side.
    QCOMPARE(area.Left(), 1);
    QCOMPARE(area.Width(), width - 2);
    ::TextField &message = window.MessageField();
    QCOMPARE(message.Top(), areaHeight);
    QCOMPARE(message.Height(), 30);
    QCOMPARE(message.Width(), width - 2);

    // A size change from outside (as the desktop's) runs the same rule.
    window.resize(window.toolkitWindow().width(), window.toolkitWindow().height() - 100);
    QCOMPARE(area.Height(), window.Height() - 30);
    QCOMPARE(message.Top(), window.Height() - 30);
}

void TestTextWindow::typingMarksModified()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    QVERIFY(activate(&window));
    QPlainTextEdit *editor = window.TextField().editor();
    editor->setFocus();
    QVERIFY(!window.binding().modified());
    // One keystroke is enough to set the flag.
    QTest::keyClicks(editor, "a");
    QVERIFY(window.binding().modified());
    QCOMPARE(window.TextField().Text(), QString("a"));
}

void TestTextWindow::typingAndDeletingStaysModified()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    QVERIFY(activate(&window));
    QPlainTextEdit *editor = window.TextField().editor();
    editor->setFocus();
    QTest::keyClicks(editor, "x");
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(window.TextField().Text(), QString());
    // Nothing compares with a stored text: the change was made, so the flag stays.
    QVERIFY(window.binding().modified());
    // The enabling pass reads the flag, so Save follows it even though the text is back to empty.
    MenuRouter::enableItems();
    QVERIFY(window.FileSave()->isEnabled());
}

void TestTextWindow::textSetByCodeMarksModified()
{
    fakes = std::make_unique<ScopedFakes>();
    // As a command runner fills its new window with the command's output.
    TextWindow &window = TextWindow::create();
    // Text set by code counts as a change, just as typing does, and so does inserting through
    // setSelText below.
    window.TextField().setText("grep output\nline two");
    QVERIFY(window.binding().modified());

    TextWindow &other = TextWindow::create();
    other.TextField().setSelText("inserted");
    QVERIFY(other.binding().modified());
}

void TestTextWindow::styleChangeAloneKeepsUnmodified_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("bold") << "bold";
    QTest::newRow("italic") << "italic";
    QTest::newRow("underline") << "underline";
    QTest::newRow("size") << "size";
    QTest::newRow("font") << "font";
    QTest::newRow("colour") << "colour";
    QTest::newRow("alignment") << "alignment";
    QTest::newRow("alignment of the area") << "area alignment";
    QTest::newRow("all at once on the whole text") << "all";
}

void TestTextWindow::styleChangeAloneKeepsUnmodified()
{
    QFETCH(QString, change);
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    window.TextField().setText("日本語 and English\nsecond line");
    // As after a save that wrote the file.
    window.binding().discardChanges();
    QVERIFY(activate(&window));

    QPlainTextEdit *editor = window.TextField().editor();
    QTextCursor cursor(editor->document());
    // The selection runs from the third character into the English word, so it spans both scripts.
    cursor.setPosition(2);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    if (change == "all")
        cursor.select(QTextCursor::Document);
    editor->setTextCursor(cursor);

    QTextCharFormat format;
    if (change == "bold" || change == "all")
        format.setFontWeight(QFont::Bold);
    if (change == "italic" || change == "all")
        format.setFontItalic(true);
    if (change == "underline" || change == "all")
        format.setFontUnderline(true);
    if (change == "size" || change == "all")
        format.setFontPointSize(36);
    if (change == "font" || change == "all")
        format.setFontFamilies({"DejaVu Serif"});
    if (change == "colour" || change == "all")
        format.setForeground(QColor(255, 0, 0));
    // The alignment rows set no character property, so nothing is merged for them.
    if (format.propertyCount() > 0)
        editor->mergeCurrentCharFormat(format);
    if (change == "alignment" || change == "all") {
        QTextBlockFormat right;
        right.setAlignment(Qt::AlignRight);
        editor->textCursor().mergeBlockFormat(right);
    }
    if (change == "area alignment")
        window.TextField().setAlignment(2);

    QVERIFY(!window.binding().modified());
    // Style changes must leave the plain text exactly as it was.
    QCOMPARE(window.TextField().Text(), QString("日本語 and English\nsecond line"));
    MenuRouter::enableItems();
    // Save stays disabled because the enabling pass sees the flag still clear.
    QVERIFY(!window.FileSave()->isEnabled());

    // A real change after the style change still counts.
    QTextCursor end(editor->document());
    end.movePosition(QTextCursor::End);
    end.insertText("!");
    QVERIFY(window.binding().modified());
}

void TestTextWindow::tabMovesFocusAndTypesNothing_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::newRow("Tab") << Qt::KeyboardModifiers(Qt::NoModifier);
    QTest::newRow("Shift+Tab") << Qt::KeyboardModifiers(Qt::ShiftModifier);
}

void TestTextWindow::tabMovesFocusAndTypesNothing()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    QVERIFY(activate(&window));
    QPlainTextEdit *editor = window.TextField().editor();
    editor->setFocus();
    // This is the precondition: with it set, Tab moves the focus instead of inserting a tab
    // character.
    QVERIFY(editor->tabChangesFocus());
    QTest::keyClick(editor, Qt::Key_Tab, modifiers);
    QCOMPARE(window.TextField().Text(), QString());
    QVERIFY(!window.binding().modified());
    // The only other control is the hidden, disabled field, which never takes the focus.
    QVERIFY(!window.MessageField().widget()->hasFocus());
}

// Sends the full enter, move and drop sequence to the editor's viewport, where the plain-text
// editor takes its drag events. Callers require both the enter and the drop to be accepted, even
// for a drop whose content is turned away.
bool TestTextWindow::sendDrop(TextWindow &window, QMimeData *data, QPoint at)
{
    QWidget *viewport = window.TextField().editor()->viewport();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    HELPER_VERIFY(enter.isAccepted());
    QDragMoveEvent move(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    HELPER_VERIFY(drop.isAccepted());
    return true;
}

void TestTextWindow::droppedFileLeavesTextUnchanged()
{
    fakes = std::make_unique<ScopedFakes>();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("dropped.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("contents of the dropped file\n");
    file.close();

    TextWindow &window = TextWindow::create();
    window.TextField().setText("before the drop");
    window.binding().discardChanges();
    // With the caret mid-text, any stray insertion from the drop would show inside the string.
    window.TextField().setSelStart(3);

    // File managers also put the path in as plain text; neither may reach the document.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    data.setText(path);
    QVERIFY(sendDrop(window, &data, QPoint(5, 5)));

    QCOMPARE(window.TextField().Text(), QString("before the drop"));
    QVERIFY(!window.binding().modified());
    QCOMPARE(window.Title(), QString("Untitled"));
    QVERIFY(window.binding().file().isEmpty());
    // The dropped file opens no new window either.
    QCOMPARE(Window::openWindows().size(), 1);
}

void TestTextWindow::droppedTextStillGoesIn()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    QMimeData data;
    data.setText("dragged");
    QVERIFY(sendDrop(window, &data, QPoint(5, 5)));
    QCOMPARE(window.TextField().Text(), QString("dragged"));
    QVERIFY(window.binding().modified());
}

void TestTextWindow::defaultWindowIsRebuiltAfterClosing()
{
    fakes = std::make_unique<ScopedFakes>();
    // A guarded pointer, so the checks after Close still work if the old window has been deleted.
    QPointer<TextWindow> first = &TextWindow::instance();
    first->TextField().setText("old text");
    // Moved and narrowed, so the rebuilt window's 45 and 545 show its layout starts afresh instead
    // of carrying this state over.
    first->setTop(300);
    first->setWidth(300);
    // Saved, so closing asks nothing.
    first->binding().discardChanges();
    first->Close();
    QVERIFY(!TextWindow::findOpen());

    TextWindow &rebuilt = TextWindow::instance();
    // Passes if the rebuilt window is another object, or if the old one is gone and its address
    // was reused.
    QVERIFY(&rebuilt != first.data() || !first);
    QVERIFY(rebuilt.isOpen() && rebuilt.isVisible());
    QCOMPARE(rebuilt.TextField().Text(), QString());
    QVERIFY(!rebuilt.binding().modified());
    QCOMPARE(rebuilt.Title(), QString("Untitled"));
    QCOMPARE(rebuilt.Top(), 45);
    QCOMPARE(rebuilt.Width(), 545);
    QCOMPARE(rebuilt.Height(), 549);
    QCOMPARE(TextWindow::findOpen(), &rebuilt);
}

void TestTextWindow::handlerTableHasItsEntriesInOrder()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    // The order matters as well as the membership: names is compared with this list element by
    // element.
    const QStringList expected{
        "EditSelectAll", "FileNew",    "FileSave",    "FileSaveAs",    "FileOpen",   "FileReopen",
        "StyleBold",
        "StyleItalic",   "StyleUnderline", "Size",    "FontFontname",  "EditFind",   "mnuApple",
        "Aclock",        "FilePageSetUp", "FilePrint", "mnuC2",        "mnuDraw",    "MyTextColor",
        "UpperSize",     "LowerSize",  "ColorPicker", "EditPaste",     "EditCut",    "mnuRAVIR",
        "mnuBrowser",    "mnuCalc",    "mnuCat",      "mnuCenter",     "mnuLeft",    "mnuRight",
        "EditCopy",      "RUN",        "R",           "mnuSafari",     "mnuMail",    "mnuPYTHON",
        "exNumbers",     "exPages",    "exKeynote",   "grep",          "DIFF"};
    QStringList names;
    QStringList indexed;
    for (const MenuHandler &entry : window.menuHandlers().all()) {
        names << entry.itemName;
        // Each entry holds exactly one handler, either plain or indexed, never both and never
        // neither.
        QVERIFY(bool(entry.plain) != bool(entry.indexed));
        if (entry.indexed)
            indexed << entry.itemName;
        // Every name is an item of the bar.
        QVERIFY2(Menu::instance().Lookup(entry.itemName), qPrintable(entry.itemName));
    }
    QCOMPARE(names.size(), 42);
    QCOMPARE(names, expected);
    // Only these three entries take an item index; all others are plain.
    QCOMPARE(indexed, (QStringList{"Size", "FontFontname", "MyTextColor"}));
    // Neither Undo nor Plain has a handler in a document window.
    QVERIFY(!window.menuHandlers().find("EditUndo"));
    QVERIFY(!window.menuHandlers().find("StylePlainText"));
}

void TestTextWindow::enablingSetsExactlyItsItems()
{
    fakes = std::make_unique<ScopedFakes>();
    // With one font, the Font list has the single element FontFontname(0) at this point in the
    // run.
    fakes->fonts->names = QStringList{"Osaka"};
    TextWindow &window = TextWindow::create();
    QVERIFY(activate(&window));
    QCOMPARE(Window::frontmost(), &window);
    MenuRouter::enableItems();

    // The items the window enables, then those whose own flag is on.
    QStringList expected{"FileNew", "FileOpen", "FileSaveAs", "FilePageSetUp", "FilePrint",
                         "EditSelectAll", "UpperSize", "LowerSize", "ColorPicker", "StylePlainText",
                         "StyleBold", "StyleItalic", "StyleUnderline"};
    for (int i = 0; i <= 9; ++i)
        expected << QStringLiteral("Size(%1)").arg(i);
    expected << "FontFontname(0)";
    for (int i = 0; i <= 5; ++i)
        expected << QStringLiteral("MyTextColor(%1)").arg(i);
    expected << "mnuApple" << "EditFind" << "mnuCalc" << "mnuC2" << "mnuDraw" << "Aclock" << "mnuRAVIR"
             << "mnuCat" << "mnuBrowser";
    // Items that enable themselves are added as well; they are lower-cased and deduplicated below
    // because itemKey lower-cases and an item may be in both sets.
    for (const MenuItem *item : Menu::instance().allItems())
        if (!item->menu() && item->autoEnable())
            expected << itemKey(item);
    for (QString &name : expected)
        name = name.toLower();
    expected.removeDuplicates();

    QStringList enabled = enabledItemNames();
    QStringList sortedExpected = expected;
    // Both lists are sorted, so only membership is compared, not the bar's item order.
    enabled.sort();
    sortedExpected.sort();
    QCOMPARE(enabled, sortedExpected);

    QVERIFY(!window.FileSave()->isEnabled());
    QVERIFY(!window.EditUndo()->isEnabled());
    QVERIFY(window.MyTextColor(4)->isEnabled());
    // The item's stored name differs in case from its accessor, which is why itemKey lower-cases
    // names before comparing.
    QCOMPARE(window.MyTextColor(4)->name(), QString("MYTextColor"));
    // The submenu titles it serves are usable, and so is the Font submenu.
    QVERIFY(window.MySize()->isEnabled() && window.Style()->isEnabled());
    QVERIFY(window.MyColor()->isEnabled() && window.menuTextSize()->isEnabled());
    QVERIFY(Menu::instance().Lookup(u"UntitledMenu5")->isEnabled());
}

void TestTextWindow::enablingFollowsTheFrontDocument()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &modified = TextWindow::create();
    TextWindow &unmodified = TextWindow::create();
    modified.TextField().setText("changed");
    QVERIFY(modified.binding().modified());
    QVERIFY(!unmodified.binding().modified());
    MenuItem *save = Menu::instance().Lookup(u"FileSave");

    // Two rounds show that switching the front window back and forth re-derives Save each time,
    // with nothing left over from the previous pass.
    for (int round = 0; round < 2; ++round) {
        QVERIFY(activate(&modified));
        QCOMPARE(Window::frontmost(), &modified);
        MenuRouter::enableItems();
        QVERIFY(save->isEnabled());
        // Undo stays disabled whether or not the front document is modified.
        QVERIFY(!MenuItems::EditUndo()->isEnabled());
        QVERIFY(Menu::instance().Lookup(u"EditFind")->isEnabled());

        QVERIFY(activate(&unmodified));
        QCOMPARE(Window::frontmost(), &unmodified);
        MenuRouter::enableItems();
        QVERIFY(!save->isEnabled());
        QVERIFY(!MenuItems::EditUndo()->isEnabled());
        QVERIFY(Menu::instance().Lookup(u"EditFind")->isEnabled());
    }

    // As after a save that wrote the file: the next pass disables Save again.
    modified.binding().discardChanges();
    QVERIFY(activate(&modified));
    MenuRouter::enableItems();
    QVERIFY(!save->isEnabled());
}

void TestTextWindow::enablingCoversEveryInstalledFont()
{
    fakes = std::make_unique<ScopedFakes>();
    // The bar is built once per run; this grows its Font list to three.
    fakes->fonts->names = QStringList{"Osaka", "IPAGothic", "DejaVu Sans"};
    Menu::instance().growFontList(*fakes->fonts);
    QCOMPARE(Menu::instance().array(u"FontFontname").size(), 3);

    TextWindow &window = TextWindow::create();
    QVERIFY(activate(&window));
    MenuRouter::enableItems();
    for (int i = 0; i < 3; ++i)
        QVERIFY(window.FontFontname(i)->isEnabled());

    // A font installed after start has no element; the pass still runs to its end.
    fakes->fonts->names << "Later Font";
    MenuRouter::enableItems();
    // The item is enabled, which shows the pass was not cut short by the font that has no element.
    QVERIFY(window.mnuBrowser()->isEnabled());
    // The enabling pass does not grow the Font list; only growFontList does.
    QCOMPARE(Menu::instance().array(u"FontFontname").size(), 3);
}

void TestTextWindow::commandsReachTheWindowTheyWereChosenIn()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &first = TextWindow::create();
    TextWindow &second = TextWindow::create();
    first.TextField().setText("first window");
    second.TextField().setText("二番目");
    MenuItem *selectAll = Menu::instance().Lookup(u"EditSelectAll");

    QVERIFY(activate(&first));
    // Routing sends the command to the window activated just before, leaving the other's selection
    // untouched.
    MenuRouter::route(*selectAll);
    QCOMPARE(first.TextField().SelText(), QString("first window"));
    QCOMPARE(second.TextField().SelLength(), 0);

    QVERIFY(activate(&second));
    // The first window's selection is collapsed before routing, so its zero length afterwards
    // shows the second command did not reach it.
    first.TextField().setSelStart(0);
    MenuRouter::route(*selectAll);
    QCOMPARE(second.TextField().SelText(), QString("二番目"));
    QCOMPARE(first.TextField().SelLength(), 0);
}

void TestTextWindow::movingTheCaretMarksTheStyleItems()
{
    fakes = std::make_unique<ScopedFakes>();
    TextWindow &window = TextWindow::create();
    QVERIFY(activate(&window));
    window.TextField().setText("plain BOLD plain");
    QTextCursor cursor(window.TextField().editor()->document());
    // Positions 6 to 10 cover the word "BOLD", which gets both bold weight and 24 points.
    cursor.setPosition(6);
    cursor.setPosition(10, QTextCursor::KeepAnchor);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontPointSize(24);
    cursor.mergeCharFormat(bold);

    // Clicking into the bold word, then into the plain text, as the user moves the caret.
    window.TextField().setSelStart(8);
    QVERIFY(window.StyleBold()->isChecked());
    // The checked Size element follows the size under the caret: element 5 inside the 24-point
    // word and element 3 in the plain text.
    QVERIFY(window.Size(5)->isChecked());
    window.TextField().setSelStart(2);
    QVERIFY(!window.StyleBold()->isChecked());
    QVERIFY(window.Size(3)->isChecked());
}

// Supplies main, creating the application object and running the slots; the moc include is needed
// because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestTextWindow)
#include "tst_textwindow.moc"
