/*
 * Checks the program's menu bar: the item tree as built, the widget views made from it, lookups by
 * name and index, growth of the Font list, enabling passes, and how a chosen command or a Cmd key
 * travels from the front window's handler table to the application's and then to the focused
 * field's standard behaviour. TestApp and RouteWindow expose enabling hooks and handler tables
 * that the tests fill in. init() empties both tables, clears the hooks and check marks, and puts
 * RouteWindow in front before every row. Tests that must not see state left on the shared
 * Menu::instance() build a Menu of their own. Routing and key tests use the shared bar that
 * windows install.
 */
#include "app/App.h"
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/ShortcutFilter.h"
#include "platform/Window.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QShortcut>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>
#include <functional>

namespace {

// The application object with an enabling handler the tests can watch.
class TestApp : public App
{
public:
    // Counts every enabling pass the application receives, then runs the test's hook. Tests can
    // check both how many passes ran and what state the items had when the application's turn
    // came.
    void Event_EnableMenuItems() override
    {
        ++enablePasses;
        if (onEnable)
            onEnable();
    }
    // Reset to zero by init(). openingMenuRunsEnabling relies on that when it expects 1 and then
    // 2.
    int enablePasses = 0;
    // Empty unless a test sets it. init() clears it so a hook from one test never acts in the
    // next.
    std::function<void()> onEnable;
};

// A window that installs the bar: a text field, a text area, its own table and enabling handler.
class RouteWindow : public WindowClass<RouteWindow>
{
public:
    // Installs the shared bar into this window. sameBarEveryTime checks that this window's
    // menuBarView() holds the same actions as any other view.
    void Layout() override
    {
        Menu::instance().installView(*this);
        setWidth(400);
        setHeight(300);
    }
    // The field and the area are the focus targets for routing and key tests. Standard copy, cut
    // and paste show up in their text and on the clipboard.
    void CreateControls() override
    {
        auto *layout = new QVBoxLayout(contentArea());
        field = new QLineEdit(contentArea());
        area = new QTextEdit(contentArea());
        layout->addWidget(field);
        layout->addWidget(area);
    }
    // The window's enabling handler. enablingHandlersRunAfterFlags shows it runs only while this
    // window is in front, after the flags and after the application's handler.
    void Event_EnableMenuItems() override
    {
        if (onEnable)
            onEnable();
    }
    bool showsMenuBar() const override { return true; }
    // Set by CreateControls; null until the window's controls exist.
    QLineEdit *field = nullptr;
    QTextEdit *area = nullptr;
    std::function<void()> onEnable;
};

// A window with no table and no enabling handler, as the clock.
class BareWindow : public WindowClass<BareWindow>
{
public:
    // Only sets a size: no bar installed, no handler table entries, no enabling handler. In front,
    // it leaves the application's handlers as the only ones that run.
    void Layout() override
    {
        setWidth(200);
        setHeight(100);
    }
};

// "Name|Text|Shortcut|auto|index|children" for each child of an item.
QStringList describe(const QList<MenuItem *> &items)
{
    // Index shows as "-" when the item has none, so array elements and plain items can be told
    // apart. For example "Size|24||off|5|0" is element 5 of the Size array, which has no children.
    QStringList rows;
    // The first arg() call fills %1 to %5 with strings. The child count goes through a second
    // arg() call, which takes the lowest marker left, %6.
    for (const MenuItem *child : items)
        rows << QStringLiteral("%1|%2|%3|%4|%5|%6")
                    .arg(child->name(), child->text(), child->keyboardShortcut(),
                         child->autoEnable() ? QStringLiteral("on") : QStringLiteral("off"),
                         child->hasIndex() ? QString::number(child->index()) : QStringLiteral("-"))
                    .arg(child->children().size());
    return rows;
}

// What a menu shows: texts of its visible actions, "-" for a line, a submenu marked with ">".
QStringList shownTexts(const QMenu *menu)
{
    QStringList texts;
    // Hidden actions are skipped, so the list holds only what a user sees in the open menu.
    for (const QAction *action : menu->actions()) {
        if (!action->isVisible())
            continue;
        // A separator shows as "-" whatever its text.
        if (action->isSeparator())
            texts << QStringLiteral("-");
        else
            texts << action->text() + (action->menu() ? QStringLiteral(">") : QString());
    }
    return texts;
}

// Exact, case-sensitive match on the shown title. Returns the first match, or null if no title
// matches.
QMenu *viewMenu(QMenuBar *view, const QString &title)
{
    for (QAction *action : view->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// Same search one level down. A null result lets the callers' QVERIFY catch a missing title.
QMenu *submenu(QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text() == title)
            return action->menu();
    return nullptr;
}

// Walks a path of item names. The first name is matched against the top-level menus; each later
// name goes through child(). Returns null as soon as a step fails, and also for an empty path,
// since item then stays null.
MenuItem *itemAt(const QStringList &path)
{
    MenuItem *item = nullptr;
    for (const QString &name : path) {
        if (!item) {
            // No break, so if two top-level menus shared a name the last one would win.
            for (MenuItem *top : Menu::instance().menus())
                if (top->name() == name)
                    item = top;
        } else {
            item = item->child(name);
        }
        if (!item)
            return nullptr;
    }
    return item;
}

} // namespace

// QtTest runs the private slots in the order they are declared. quitItemQuits, which ends the
// event loop, is therefore declared last.
class TestMenu : public QObject
{
    Q_OBJECT

private slots:
    // Runs once for the whole run, before any init().
    void initTestCase();
    // Runs before every test row, data rows included.
    void init();

    void counts();
    void tree_data();
    void tree();
    void sameBarEveryTime();
    void views_data();
    void views();
    void lookups_data();
    void lookups();
    void missingItemIsHarmless();
    void arrays_data();
    void arrays();
    void accessors();
    void fontList_data();
    void fontList();
    void installedElementKeepsChanges();

    void enablingRule();
    void enablingHandlersRunAfterFlags();
    void openingMenuRunsEnabling();
    void routingOrder_data();
    void routingOrder();
    void arrayElementsRouteTheirIndex();
    void choosingKeepsCheckMarks();
    void shortcuts_data();
    void shortcuts();
    void shortcutsThroughThePlatform();
    void filterOwnsTheKeys();
    void platformDialogKeepsItsKeys();
    void programModalWindowHoldsTheBar();
    void quitItemQuits();

private:

    // Created in initTestCase and shared by every test.
    TestApp *app = nullptr;
    // Kept for the whole run so the fakes stay in place until the test object goes.
    std::unique_ptr<ScopedFakes> fakes;
};

void TestMenu::initTestCase()
{
    // The fakes go in before TestApp is built, so the application starts against them.
    fakes = std::make_unique<ScopedFakes>();
    app = new TestApp;
    // Installed once; every key test below goes through this filter.
    ShortcutFilter::install();
}

void TestMenu::init()
{
    // Fresh empty tables, so entries added by one test never answer in another.
    app->menuHandlers() = MenuHandlerTable();
    app->onEnable = nullptr;
    app->enablePasses = 0;
    // A previous test may have left the bare window in front. Closing it lets RouteWindow come to
    // the front.
    BareWindow::closeIfOpen();
    // instance() gives the same window every time. Its table and hook are reset like the
    // application's.
    RouteWindow &window = RouteWindow::instance();
    window.menuHandlers() = MenuHandlerTable();
    window.onEnable = nullptr;
    // Check marks live on the shared items and show in every view, so they are cleared here.
    // Enabled states need no reset, since each enabling pass sets them again.
    for (MenuItem *item : Menu::instance().allItems())
        item->setChecked(false);
    // RouteWindow must be in front for its table and its enabling handler to count.
    QVERIFY(activate(&window));
}

// ---- The tree ------------------------------------------------------------------------------

void TestMenu::counts()
{
    // A bar of its own: the program's bar may have grown its Font list elsewhere.
    Menu bar;
    // allItems() reaches every depth, including separators and the blank trailing items. 94 is the
    // 5 top-level menus plus the 89 children listed in tree_data: 11+1+7+2+5+11+8+4+3+11+1+25.
    const QList<MenuItem *> items = bar.allItems();
    QCOMPARE(items.size(), 94);
    QCOMPARE(bar.menus().size(), 5);

    // Counters for the kinds of item: separators, blank texts, shortcuts, items that open a menu,
    // and items of the two special classes.
    int separators = 0, empty = 0, shortcuts = 0, opening = 0, quits = 0, apples = 0;
    QSet<QString> names;
    for (const MenuItem *item : items) {
        separators += item->isSeparator();
        empty += item->text().isEmpty();
        shortcuts += !item->keyboardShortcut().isEmpty();
        opening += item->menu() != nullptr;
        quits += qobject_cast<const QuitMenuItem *>(item) != nullptr;
        apples += qobject_cast<const AppleMenuItem *>(item) != nullptr;
        // Names are compared lower-cased. The ten Size elements and the six MyTextColor elements
        // (one spelled MYTextColor) each count once: 94 - 9 - 5 = 80.
        names.insert(item->name().toLower());
        QVERIFY(item->isVisible());
        // Every shortcut is Cmd plus one capital letter, which is the form the shortcut rows rely
        // on.
        if (!item->keyboardShortcut().isEmpty())
            QVERIFY(QRegularExpression(QStringLiteral("^Cmd\\+[A-Z]$")).match(item->keyboardShortcut()).hasMatch());
    }
    // The eight "-" items: three in Edit, two in File, three in Ex-functions.
    QCOMPARE(separators, 8);
    // The untitled first top-level menu plus the blank last child of eleven menus. Ex-functions is
    // the only menu without one.
    QCOMPARE(empty, 12);
    // Six in Edit, four in Style, five in File, and Cmd+R on Virid-Card.
    QCOMPARE(shortcuts, 16);
    QCOMPARE(names.size(), 80);
    QCOMPARE(opening, 11);   // five top-level menus and the six "Format" submenus
    QCOMPARE(quits, 1);
    QCOMPARE(apples, 1);
    QVERIFY(qobject_cast<QuitMenuItem *>(bar.Lookup(u"FileQuit")));
    QVERIFY(qobject_cast<AppleMenuItem *>(bar.Lookup(u"mnuApple")));
}

// Each row gives an item's path of names from the bar and its children as describe() prints them.
// An empty path stands for the top-level menus.
void TestMenu::tree_data()
{
    QTest::addColumn<QStringList>("path");
    QTest::addColumn<QStringList>("children");   // name|text|shortcut|auto-enable|index|children

    // The first top-level menu has no text and no children. It does not appear in the views
    // checked by views_data.
    QTest::newRow("bar") << QStringList() << QStringList{
        "UntitledMenu13|||off|-|0", "UntitledMenu9|Edit||off|-|11", "UntitledMenu3|Format||off|-|7",
        "UntitledMenu6|File||off|-|11", "UntitledMenu0|Ex-functions||off|-|25"};
    // UntitledMenu10 is the only Edit child that carries an index (0), so arrays_data and lookups
    // treat it as an array of one.
    QTest::newRow("Edit") << QStringList{"UntitledMenu9"} << QStringList{
        "EditUndo|Undo|Cmd+Z|off|-|0", "UntitledMenu12|-||off|-|0", "EditCut|Cut|Cmd+X|on|-|0",
        "EditCopy|Copy|Cmd+C|on|-|0", "EditPaste|Paste|Cmd+V|on|-|0", "UntitledMenu11|-||off|-|0",
        "EditSelectAll|SelcetALL|Cmd+A|on|-|0", "UntitledMenu10|-||off|0|0", "EditFind|Find|Cmd+F|off|-|0",
        "DoURL|OpenURL||off|-|1", "UntitledMenu24|||off|-|0"};
    QTest::newRow("OpenURL") << QStringList{"UntitledMenu9", "DoURL"}
                             << QStringList{"UntitledMenu25|||off|-|0"};
    QTest::newRow("Format") << QStringList{"UntitledMenu3"} << QStringList{
        "UntitledMenu5|Font||off|0|2", "Style|Style||off|-|5", "MySize|Size||off|-|11",
        "MyColor|Color||off|-|8", "UntitledMenu4|Place||on|-|4", "menuTextSize|TextSize||off|-|3",
        "UntitledMenu17|||on|-|0"};
    // As built, Font holds only element 0 of FontFontname. growFontList and new FontFontname add
    // elements before the trailing UntitledMenu23.
    QTest::newRow("Font") << QStringList{"UntitledMenu3", "UntitledMenu5"}
                          << QStringList{"FontFontname|Fontname||off|0|0", "UntitledMenu23|||off|-|0"};
    QTest::newRow("Style") << QStringList{"UntitledMenu3", "Style"} << QStringList{
        "StylePlainText|Plain|Cmd+T|off|-|0", "StyleBold|Bold|Cmd+B|off|-|0",
        "StyleItalic|Italic|Cmd+I|off|-|0", "StyleUnderline|Underline|Cmd+U|off|-|0",
        "UntitledMenu22|||off|-|0"};
    // Ten elements share the name Size and differ only by index, 0 to 9.
    QTest::newRow("Size") << QStringList{"UntitledMenu3", "MySize"} << QStringList{
        "Size|9||off|0|0", "Size|10||off|1|0", "Size|12||off|2|0", "Size|14||off|3|0",
        "Size|18||off|4|0", "Size|24||off|5|0", "Size|36||off|6|0", "Size|48||off|7|0",
        "Size|72||off|8|0", "Size|128||off|9|0", "UntitledMenu21|||off|-|0"};
    // Element 4 spells its name MYTextColor. Name matching ignores case, so it is still
    // MyTextColor(4).
    QTest::newRow("Color") << QStringList{"UntitledMenu3", "MyColor"} << QStringList{
        "MyTextColor|Black||off|0|0", "MyTextColor|Red||off|1|0", "MyTextColor|Green||off|2|0",
        "MyTextColor|Blue||off|3|0", "MYTextColor|Purple||off|4|0", "MyTextColor|Pink||off|5|0",
        "ColorPicker|ColorPicker||off|-|0", "UntitledMenu20|||off|-|0"};
    // Place and its items have auto-enable on, unlike most of Format.
    QTest::newRow("Place") << QStringList{"UntitledMenu3", "UntitledMenu4"} << QStringList{
        "mnuLeft|Left||on|-|0", "mnuCenter|Center||on|-|0", "mnuRight|Right||on|-|0",
        "UntitledMenu19|||on|-|0"};
    QTest::newRow("TextSize") << QStringList{"UntitledMenu3", "menuTextSize"} << QStringList{
        "UpperSize|LARGER||off|-|0", "LowerSize|smaller||off|-|0", "UntitledMenu18|||off|-|0"};
    QTest::newRow("File") << QStringList{"UntitledMenu6"} << QStringList{
        "FileNew|FileNew|Cmd+N|off|-|1", "FileOpen|FileOpen|Cmd+O|off|-|0", "FileReopen|ReopenWithEncoding||off|-|0",
        "FileSave|Save|Cmd+S|off|-|0",
        "FileSaveAs|SaveAs||off|-|0", "UntitledMenu8|-||off|-|0", "FilePageSetUp|PageSetUp||off|-|0",
        "FilePrint|Print|Cmd+P|off|-|0", "UntitledMenu7|-||off|-|0", "FileQuit|Quit|Cmd+Q|on|-|0",
        "UntitledMenu15|||off|-|0"};
    QTest::newRow("FileNew") << QStringList{"UntitledMenu6", "FileNew"}
                             << QStringList{"UntitledMenu16|||off|-|0"};
    // The only menu without a blank last item. Its separators are on, so enablingRule expects them
    // enabled.
    QTest::newRow("Ex-functions") << QStringList{"UntitledMenu0"} << QStringList{
        "mnuBrowser|Virid-Browser||on|-|0", "mnuCalc|Virid-Calculator||on|-|0",
        "Expower|Virid-Card|Cmd+R|off|-|0", "Aclock|Virid-Clock||off|-|0", "mnuDraw|Virid-Draw||off|-|0",
        "mnuC2|Virid-Statistics||off|-|0", "mnu1|-||off|-|0", "mnuCat|CAT||on|-|0",
        "mnuRAVIR|RAVIR||on|-|0", "grep|GREP||on|-|0", "DIFF|DIFF||on|-|0", "R|R||on|-|0",
        "RUN|RUN||on|-|0", "mnuPYTHON|PYTHON||on|-|0", "UntitledSeparator0|-||on|-|0",
        "mnuSafari|Safari||on|-|0", "mnuMail|Mail||on|-|0", "exPages|Pages||on|-|0",
        "exNumbers|Numbers||on|-|0", "exKeynote|Keynote||on|-|0", "iTunesTOP25|iTunesTop25||on|-|0",
        "mnuNEXT|NEXT TRACK||on|-|0", "mnuSTOP|StopMusic||on|-|0", "UntitledSeparator|-||on|-|0",
        "mnuApple|frmApple||on|-|0"};
}

// For the empty path only the top-level list and its null parents are checked. Otherwise every
// child's parentItem() must be the item itself, so the tree is linked both ways.
void TestMenu::tree()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, children);

    if (path.isEmpty()) {
        QCOMPARE(describe(Menu::instance().menus()), children);
        for (const MenuItem *top : Menu::instance().menus())
            QVERIFY(!top->parentItem());
        return;
    }
    const MenuItem *item = itemAt(path);
    QVERIFY(item);
    QCOMPARE(describe(item->children()), children);
    for (const MenuItem *child : item->children())
        QCOMPARE(child->parentItem(), item);
}

void TestMenu::sameBarEveryTime()
{
    QCOMPARE(&Menu::instance(), &Menu::instance());
    // Every view shows the same actions, so a mark or a state set once shows in every window.
    std::unique_ptr<QWidget> a(new QWidget), b(new QWidget);
    // Each call makes a new QMenuBar for its widget. Comparing the action lists compares QAction
    // pointers, so equal lists mean shared actions.
    QMenuBar *viewA = Menu::instance().makeView(a.get());
    QMenuBar *viewB = Menu::instance().makeView(b.get());
    QCOMPARE(viewA->actions(), viewB->actions());
    auto *windowView = qobject_cast<QMenuBar *>(RouteWindow::instance().menuBarView());
    QVERIFY(windowView);
    QCOMPARE(windowView->actions(), viewA->actions());
    QCOMPARE(viewMenu(viewA, "Format"), Menu::instance().Lookup(u"UntitledMenu3")->menu());
    // Element 3 is "14". Its mark must show at position 3 of view B's Size submenu.
    MenuItems::Size(3)->setChecked(true);
    QVERIFY(submenu(viewMenu(viewB, "Format"), "Size")->actions().at(3)->isChecked());
}

// Paths here are titles as shown, not item names.
void TestMenu::views_data()
{
    QTest::addColumn<QStringList>("path");   // a menu title, then submenu titles
    QTest::addColumn<QStringList>("shown");

    // The untitled first top-level menu is absent, so the bar shows four menus.
    QTest::newRow("bar") << QStringList() << QStringList{"Edit>", "Format>", "File>", "Ex-functions>"};
    // "OpenURL" and "FileNew" are commands: their empty child is not shown.
    QTest::newRow("Edit") << QStringList{"Edit"} << QStringList{
        "Undo", "-", "Cut", "Copy", "Paste", "-", "SelcetALL", "-", "Find", "OpenURL"};
    QTest::newRow("Format") << QStringList{"Format"} << QStringList{
        "Font>", "Style>", "Size>", "Color>", "Place>", "TextSize>"};
    QTest::newRow("Format > Size") << QStringList{"Format", "Size"} << QStringList{
        "9", "10", "12", "14", "18", "24", "36", "48", "72", "128"};
    QTest::newRow("Format > Color") << QStringList{"Format", "Color"} << QStringList{
        "Black", "Red", "Green", "Blue", "Purple", "Pink", "ColorPicker"};
    QTest::newRow("Format > Place") << QStringList{"Format", "Place"} << QStringList{"Left", "Center", "Right"};
    QTest::newRow("File") << QStringList{"File"} << QStringList{
        "FileNew", "FileOpen", "ReopenWithEncoding", "Save", "SaveAs", "-", "PageSetUp", "Print", "-", "Quit"};
    QTest::newRow("Ex-functions") << QStringList{"Ex-functions"} << QStringList{
        "Virid-Browser", "Virid-Calculator", "Virid-Card", "Virid-Clock", "Virid-Draw",
        "Virid-Statistics", "-", "CAT", "RAVIR", "GREP", "DIFF", "R", "RUN", "PYTHON", "-", "Safari",
        "Mail", "Pages", "Numbers", "Keynote", "iTunesTop25", "NEXT TRACK", "StopMusic", "-", "frmApple"};
}

void TestMenu::views()
{
    QFETCH(QStringList, path);
    QFETCH(QStringList, shown);

    QWidget parent;
    QMenuBar *view = Menu::instance().makeView(&parent);
    // Views are widget menu bars, not native ones, so their actions can be read and triggered
    // in-process.
    QVERIFY(!view->isNativeMenuBar());
    if (path.isEmpty()) {
        QStringList titles;
        for (const QAction *action : view->actions())
            titles << action->text() + (action->menu() ? QStringLiteral(">") : QString());
        QCOMPARE(titles, shown);
        return;
    }
    QMenu *menu = viewMenu(view, path.first());
    // A QVERIFY inside the loop stops the row at the first title missing on the way.
    for (const QString &title : path.mid(1)) {
        QVERIFY(menu);
        menu = submenu(menu, title);
    }
    QVERIFY(menu);
    QCOMPARE(shownTexts(menu), shown);
}

// Lookups ignore case. By name alone an array yields element 0. An index past the last element, or
// any index on an item that has none, yields null.
void TestMenu::lookups_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");      // -1: by name alone
    QTest::addColumn<QString>("text");   // null: not found

    QTest::newRow("element 4 named MYTextColor") << "MyTextColor" << 4 << "Purple";
    QTest::newRow("lower case") << "mytextcolor" << 0 << "Black";
    // Element 0 is returned even though element 4 is the one spelled MYTextColor.
    QTest::newRow("array by name alone: first element") << "MYTEXTCOLOR" << -1 << "Black";
    QTest::newRow("Size 5") << "Size" << 5 << "24";
    QTest::newRow("Size 9") << "size" << 9 << "128";
    QTest::newRow("Size past the end") << "Size" << 10 << QString();
    QTest::newRow("Font title carries index 0") << "UntitledMenu5" << 0 << "Font";
    // The Edit separator carries index 0, so it is found by index like an array element.
    QTest::newRow("Edit separator carries index 0") << "UntitledMenu10" << 0 << "-";
    QTest::newRow("deep item by name") << "editselectall" << -1 << "SelcetALL";
    QTest::newRow("submenu item") << "UPPERSIZE" << -1 << "LARGER";
    QTest::newRow("Font element 0 as built") << "FontFontname" << 0 << "Fontname";
    // EditUndo has no index, so asking for index 0 finds nothing.
    QTest::newRow("item without index, asked by index") << "EditUndo" << 0 << QString();
    QTest::newRow("unknown name") << "Nothing" << -1 << QString();
}

void TestMenu::lookups()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, text);

    // A fresh bar, so these results do not depend on anything grown on the shared one.
    Menu bar;
    const MenuItem *found = index < 0 ? bar.Lookup(name) : bar.Lookup(name, index);
    if (text.isNull()) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->text(), text);
    // The found name equals the asked one only when case is ignored; "mytextcolor" finds
    // "MyTextColor".
    QCOMPARE(found->name().compare(name, Qt::CaseInsensitive), 0);
    if (index >= 0)
        QCOMPARE(found->index(), index);
}

void TestMenu::missingItemIsHarmless()
{
    // item(name, index) returns an item even far past the array's end. That item is not in the
    // bar, so setting its state leaves element 0 and the array as they were.
    Menu bar;
    // A Font element for a font installed after start: the caller enables it at once.
    MenuItem *missing = bar.item(u"FontFontname", 300);
    QVERIFY(missing);
    missing->setEnabled(false);
    missing->setChecked(true);
    QVERIFY(!bar.allItems().contains(missing));
    QVERIFY(bar.item(u"FontFontname", 0)->isEnabled());
    QVERIFY(!bar.item(u"FontFontname", 0)->isChecked());
    QCOMPARE(bar.array(u"FontFontname").size(), 1);
}

// array() gives elements in index order. An item that carries no index gives an empty list.
void TestMenu::arrays_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("texts");   // element i's text at position i

    QTest::newRow("Size") << "Size" << QStringList{"9", "10", "12", "14", "18", "24", "36", "48", "72", "128"};
    QTest::newRow("MyTextColor, any case") << "MYTEXTCOLOR"
                                           << QStringList{"Black", "Red", "Green", "Blue", "Purple", "Pink"};
    QTest::newRow("FontFontname as built") << "FontFontname" << QStringList{"Fontname"};
    QTest::newRow("Font title") << "UntitledMenu5" << QStringList{"Font"};
    QTest::newRow("Edit separator") << "UntitledMenu10" << QStringList{"-"};
    QTest::newRow("not an array") << "EditUndo" << QStringList();
}

void TestMenu::arrays()
{
    QFETCH(QString, name);
    QFETCH(QStringList, texts);

    Menu bar;
    const QList<MenuItem *> elements = bar.array(name);
    QStringList actual;
    // Each element's index must equal its position, and Lookup(name, i) must return the very same
    // pointer.
    for (int i = 0; i < elements.size(); ++i) {
        QCOMPARE(elements[i]->index(), i);
        QCOMPARE(bar.Lookup(name, i), elements[i]);
        actual << elements[i]->text();
    }
    QCOMPARE(actual, texts);
}

// The MenuItems accessors are named after items. Array accessors take an index; the others take
// none.
void TestMenu::accessors()
{
    Menu &bar = Menu::instance();
    QCOMPARE(MenuItems::MyTextColor(4), bar.Lookup(u"MYTextColor", 4));
    QCOMPARE(MenuItems::Size(5)->text(), QString("24"));
    QCOMPARE(MenuItems::DoURL()->text(), QString("OpenURL"));
    QCOMPARE(MenuItems::Expower()->text(), QString("Virid-Card"));
    QCOMPARE(MenuItems::EditUndo()->text(), QString("Undo"));
    QCOMPARE(MenuItems::menuTextSize()->text(), QString("TextSize"));
    QCOMPARE(MenuItems::MySize()->text(), QString("Size"));
    QCOMPARE(MenuItems::MyColor()->text(), QString("Color"));
    QCOMPARE(MenuItems::Style()->text(), QString("Style"));
    QCOMPARE(MenuItems::StylePlainText()->text(), QString("Plain"));
    QCOMPARE(MenuItems::FontFontname(0), bar.Lookup(u"FontFontname", 0));

    // A window that installs the bar reaches the same items as the named accessors.
    struct Accessors : WindowMenuItems {} window;
    // A type derived from WindowMenuItems gets member accessors that reach the same pointers as
    // the free MenuItems ones.
    QCOMPARE(window.MyTextColor(4), MenuItems::MyTextColor(4));
    QCOMPARE(window.Size(9)->text(), QString("128"));
    QCOMPARE(window.UntitledMenu10(0)->text(), QString("-"));
    QCOMPARE(window.UntitledMenu5(0)->text(), QString("Font"));
    QCOMPARE(window.EditSelectAll()->text(), QString("SelcetALL"));
    // Without an index, UntitledMenu13() is the bar's first top-level menu.
    QCOMPARE(window.UntitledMenu13(), bar.menus().first());
    QCOMPARE(window.FileQuit()->text(), QString("Quit"));
    QCOMPARE(window.mnuApple()->text(), QString("frmApple"));
    QCOMPARE(window.R()->text(), QString("R"));
}

// The last row checks that with no fonts element 0 keeps its built text, "Fontname".
void TestMenu::fontList_data()
{
    QTest::addColumn<QStringList>("fonts");
    QTest::newRow("one font") << QStringList{"IPAGothic"};
    QTest::newRow("many fonts") << QStringList{"DejaVu Sans", "IPAMincho", "Fish & Chips", "Noto Serif", "Z"};
    QTest::newRow("no font: element 0 kept") << QStringList();
}

void TestMenu::fontList()
{
    QFETCH(QStringList, fonts);

    // A bar of its own, since growing the shared one would carry over into other tests.
    Menu bar;
    // With n fonts, element 0 takes the first font's text and n-1 FontFontname items are added
    // after it. Five fonts give elements 0 to 4 in the order given.
    bar.growFontList(FakeFonts(fonts));

    const QList<MenuItem *> elements = bar.array(u"FontFontname");
    const QStringList expected = fonts.isEmpty() ? QStringList{"Fontname"} : fonts;
    QStringList texts;
    for (int i = 0; i < elements.size(); ++i) {
        QCOMPARE(elements[i]->index(), i);
        // The first element is the plain item built with the bar, the others were added.
        QCOMPARE(qobject_cast<FontFontname *>(elements[i]) != nullptr, i > 0);
        texts << elements[i]->text();
    }
    QCOMPARE(texts, expected);

    // In the Font submenu: the elements in index order, the empty item still last.
    const MenuItem *fontMenu = bar.Lookup(u"UntitledMenu5", 0);
    // One more child than fonts: the trailing UntitledMenu23 stays last after the growth.
    QCOMPARE(fontMenu->children().size(), expected.size() + 1);
    QCOMPARE(fontMenu->children().mid(0, elements.size()), elements);
    QCOMPARE(fontMenu->children().last()->name(), QString("UntitledMenu23"));

    // A view made after the growth shows them, labels as they are ("&" not taken as a mnemonic).
    QWidget parent;
    QMenu *shownFonts = submenu(viewMenu(bar.makeView(&parent), "Format"), "Font");
    QVERIFY(shownFonts);
    QStringList shown;
    for (const QAction *action : shownFonts->actions())
        if (action->isVisible())
            shown << action->text().replace(QLatin1String("&&"), QLatin1String("&"));
    QCOMPARE(shown, expected);
}

void TestMenu::installedElementKeepsChanges()
{
    Menu bar;
    // Building a FontFontname on a bar appends it at the next index: 1 after the built element 0,
    // then 2.
    auto *element = new FontFontname(bar);
    QCOMPARE(element->index(), 1);
    QCOMPARE(element->parentItem(), bar.Lookup(u"UntitledMenu5"));
    QCOMPARE(bar.Lookup(u"FontFontname", 1), element);
    // The item itself was installed, not a copy: a later label shows in the bar.
    element->setText(QStringLiteral("Later"));
    // Action 1 of the Font menu is the new element, so the later setText reached the bar's own
    // action.
    QCOMPARE(bar.Lookup(u"UntitledMenu5")->menu()->actions().at(1)->text(), QString("Later"));
    auto *next = new FontFontname(bar);
    QCOMPARE(next->index(), 2);
    // Inserted ahead of the blank trailing item, so children position and index agree.
    QCOMPARE(bar.Lookup(u"UntitledMenu5")->children().indexOf(next), 2);
}

// ---- Enabling and routing --------------------------------------------------------------------

void TestMenu::enablingRule()
{
    // With no handler enabling anything, every item takes its flag, except the menus that open.
    MenuRouter::enableItems();
    // Items that open a menu are enabled whatever their flag: the eleven listed below. Items with
    // children but no menu, such as DoURL and FileNew, follow their flag.
    QStringList alwaysUsable;
    for (const MenuItem *item : Menu::instance().allItems()) {
        if (item->menu()) {
            QVERIFY2(item->isEnabled(), qPrintable(item->name()));
            alwaysUsable << item->name();
        } else {
            QVERIFY2(item->isEnabled() == item->autoEnable(), qPrintable(item->name()));
        }
    }
    QCOMPARE(alwaysUsable, (QStringList{"UntitledMenu13", "UntitledMenu9", "UntitledMenu3", "UntitledMenu5",
                                        "Style", "MySize", "MyColor", "UntitledMenu4", "menuTextSize",
                                        "UntitledMenu6", "UntitledMenu0"}));
    // "OpenURL" and "FileNew" are commands, so their flag (off) counts.
    QVERIFY(!MenuItems::DoURL()->isEnabled());
    QVERIFY(!Menu::instance().Lookup(u"FileNew")->isEnabled());
    QVERIFY(Menu::instance().Lookup(u"EditPaste")->isEnabled());
}

void TestMenu::enablingHandlersRunAfterFlags()
{
    // A pass runs in this order: the flags, then the application's handler, then the front
    // window's handler.
    MenuItem *save = Menu::instance().Lookup(u"FileSave");
    MenuItem *undo = MenuItems::EditUndo();
    // Set on first so the test can tell that the flag pass turned it off before the application's
    // handler looked.
    save->setEnabled(true);   // a state left over from an earlier pass
    bool saveWhenAppRan = true;
    app->onEnable = [&] {
        saveWhenAppRan = save->isEnabled();
        MenuItems::DoURL()->setEnabled(true);
    };
    RouteWindow::instance().onEnable = [save] { save->setEnabled(true); };

    MenuRouter::enableItems();
    QCOMPARE(app->enablePasses, 1);
    QVERIFY(!saveWhenAppRan);                // the flags were applied first
    QVERIFY(MenuItems::DoURL()->isEnabled());  // by the application
    QVERIFY(save->isEnabled());              // by the window in front
    // Undo's flag is off and neither handler enables it.
    QVERIFY(!undo->isEnabled());

    // With a window in front that has no enabling handler, only the application's runs.
    BareWindow &bare = BareWindow::instance();
    QVERIFY(activate(&bare));
    MenuRouter::enableItems();
    QVERIFY(!save->isEnabled());
    QVERIFY(MenuItems::DoURL()->isEnabled());
}

// popup() runs a full enabling pass before it returns, so the counts and states can be checked at
// once.
void TestMenu::openingMenuRunsEnabling()
{
    MenuItem *save = Menu::instance().Lookup(u"FileSave");
    save->setEnabled(true);
    QMenu *file = Menu::instance().Lookup(u"UntitledMenu6")->menu();
    file->popup(QPoint(10, 10));
    QCOMPARE(app->enablePasses, 1);
    QVERIFY(!save->isEnabled());
    file->hide();

    RouteWindow::instance().onEnable = [save] { save->setEnabled(true); };
    // Opening a submenu by itself also runs a pass, now with the window's hook set, so the count
    // reaches 2.
    QMenu *sizes = MenuItems::MySize()->menu();
    sizes->popup(QPoint(10, 10));
    QCOMPARE(app->enablePasses, 2);
    QVERIFY(save->isEnabled());
    sizes->hide();
}

// Expected order: the window's entry first, and a true result stops there. Otherwise the
// application's entry runs. If both return false or are absent, the field's standard copy runs.
// With the bare window in front only the application's entry counts.
void TestMenu::routingOrder_data()
{
    QTest::addColumn<bool>("bareInFront");   // a window without a table in front
    QTest::addColumn<int>("windowEntry");    // 0: none, 1: returns false, 2: returns true
    QTest::addColumn<int>("appEntry");
    QTest::addColumn<QStringList>("ran");    // "standard": the field's own copy ran

    QTest::newRow("window handles") << false << 2 << 2 << QStringList{"window"};
    QTest::newRow("window passes, application handles") << false << 1 << 2 << QStringList{"window", "app"};
    QTest::newRow("both pass: standard behaviour") << false << 1 << 1 << QStringList{"window", "app", "standard"};
    QTest::newRow("window passes, no application entry") << false << 1 << 0 << QStringList{"window", "standard"};
    QTest::newRow("application alone") << false << 0 << 2 << QStringList{"app"};
    QTest::newRow("no entry at all") << false << 0 << 0 << QStringList{"standard"};
    QTest::newRow("other window in front: application only") << true << 2 << 2 << QStringList{"app"};
}

void TestMenu::routingOrder()
{
    QFETCH(bool, bareInFront);
    QFETCH(int, windowEntry);
    QFETCH(int, appEntry);
    QFETCH(QStringList, ran);

    RouteWindow &window = RouteWindow::instance();
    // With the field focused and its text selected, a standard copy would put "picked" on the
    // clipboard. "before" is set first so any change shows.
    window.field->setText(QStringLiteral("picked"));
    window.field->selectAll();
    window.field->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    QStringList log;
    // The window's key is lower case and the application's is not. The expected logs show table
    // lookups ignore case.
    if (windowEntry)
        window.menuHandlers().add("editcopy", [&log, windowEntry] { log << "window"; return windowEntry == 2; });
    if (appEntry)
        app->menuHandlers().add("EditCopy", [&log, appEntry] { log << "app"; return appEntry == 2; });
    if (bareInFront)
        QVERIFY(activate(&BareWindow::instance()));

    // EditCopy's auto flag enables it in this pass. A disabled action would not trigger at all.
    MenuRouter::enableItems();
    // Chosen from the menu.
    Menu::instance().Lookup(u"EditCopy")->action()->trigger();
    if (QGuiApplication::clipboard()->text() == QLatin1String("picked"))
        log << "standard";
    QCOMPARE(log, ran);
}

void TestMenu::arrayElementsRouteTheirIndex()
{
    QList<int> colours, sizes;
    RouteWindow &window = RouteWindow::instance();
    // An indexed entry serves every element of its array and receives the chosen element's index.
    window.menuHandlers().addIndexed("MyTextColor", [&colours](int i) { colours << i; return false; });
    window.menuHandlers().addIndexed("Size", [&sizes](int i) { sizes << i; return false; });
    // The colour and size flags are off, so the window's hook must enable the elements before they
    // can be chosen.
    window.onEnable = [] {
        for (int i = 0; i < 6; ++i)
            MenuItems::MyTextColor(i)->setEnabled(true);
        for (int i = 0; i < 10; ++i)
            MenuItems::Size(i)->setEnabled(true);
    };
    QWidget parent;
    QMenu *format = viewMenu(Menu::instance().makeView(&parent), "Format");
    MenuRouter::enableItems();

    // Position 4 in the Color menu is element 4 even though its name is spelled MYTextColor.
    submenu(format, "Color")->actions().at(4)->trigger();   // "Purple", named MYTextColor
    submenu(format, "Size")->actions().at(5)->trigger();    // "24"
    QCOMPARE(colours, QList<int>{4});
    QCOMPARE(sizes, QList<int>{5});

    // A disabled element cannot be chosen.
    window.onEnable = nullptr;
    MenuRouter::enableItems();
    submenu(format, "Size")->actions().at(0)->trigger();
    QCOMPARE(sizes, QList<int>{5});
}

void TestMenu::choosingKeepsCheckMarks()
{
    RouteWindow::instance().onEnable = [] {
        MenuItems::Size(5)->setEnabled(true);
        MenuItems::Size(6)->setEnabled(true);
    };
    MenuRouter::enableItems();
    // With no handler registered, triggering neither clears Size(5)'s mark nor sets Size(6)'s.
    MenuItems::Size(5)->setChecked(true);
    // Marks change only by the program's commands; no handler here changes them.
    MenuItems::Size(5)->action()->trigger();
    MenuItems::Size(6)->action()->trigger();
    QVERIFY(MenuItems::Size(5)->isChecked());
    QVERIFY(!MenuItems::Size(6)->isChecked());
}

void TestMenu::shortcuts_data()
{
    QTest::addColumn<bool>("inArea");         // the text area has the focus, else the text field
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("handlerItem");  // the item the window serves
    QTest::addColumn<bool>("handled");         // what the window's handler returns
    QTest::addColumn<bool>("windowEnables");   // the window's enabling handler enables it
    QTest::addColumn<int>("calls");
    QTest::addColumn<QString>("text");         // the focused field's text afterwards
    QTest::addColumn<QString>("clipboard");

    // Only Ctrl alone makes a menu key; Ctrl+Shift passes through. A disabled item swallows its
    // key, so neither the handler nor the field acts. A handler returning true keeps the field
    // from acting as well.
    const int ctrl = int(Qt::ControlModifier);
    // Before each row: the field holds typed "hello world", all selected; clipboard "clip".
    QTest::newRow("Ctrl+C: handler, then the field copies")
        << false << int(Qt::Key_C) << ctrl << "EditCopy" << false << false << 1 << "hello world" << "hello world";
    QTest::newRow("Ctrl+X handled by the window: field untouched")
        << false << int(Qt::Key_X) << ctrl << "EditCut" << true << false << 1 << "hello world" << "clip";
    QTest::newRow("Ctrl+X not handled: the field cuts")
        << false << int(Qt::Key_X) << ctrl << "EditCut" << false << false << 1 << "" << "hello world";
    // The selected text is replaced by the pasted "clip".
    QTest::newRow("Ctrl+V: the field pastes")
        << false << int(Qt::Key_V) << ctrl << "EditPaste" << false << false << 1 << "clip" << "clip";
    QTest::newRow("Ctrl+Z disabled: no handler, no undo in the field")
        << false << int(Qt::Key_Z) << ctrl << "EditUndo" << false << false << 0 << "hello world" << "clip";
    // The handler runs and returns false, yet the field still does not undo.
    QTest::newRow("Ctrl+Z enabled: the handler, still no undo in the field")
        << false << int(Qt::Key_Z) << ctrl << "EditUndo" << false << true << 1 << "hello world" << "clip";
    QTest::newRow("Ctrl+S disabled by its flag")
        << false << int(Qt::Key_S) << ctrl << "FileSave" << false << false << 0 << "hello world" << "clip";
    QTest::newRow("Ctrl+S enabled by the window")
        << false << int(Qt::Key_S) << ctrl << "FileSave" << true << true << 1 << "hello world" << "clip";
    QTest::newRow("Ctrl+R served by the window when enabled")
        << false << int(Qt::Key_R) << ctrl << "Expower" << true << true << 1 << "hello world" << "clip";
    QTest::newRow("Ctrl+B disabled: the field gets nothing either")
        << false << int(Qt::Key_B) << ctrl << "StyleBold" << false << false << 0 << "hello world" << "clip";
    // No Ctrl, so 'c' is typed and replaces the selection.
    QTest::newRow("plain letter types into the field")
        << false << int(Qt::Key_C) << 0 << "EditCopy" << false << false << 0 << "c" << "clip";
    QTest::newRow("Ctrl+Shift+C is not a menu key")
        << false << int(Qt::Key_C) << int(Qt::ControlModifier | Qt::ShiftModifier) << "EditCopy" << false
        << false << 0 << "hello world" << "clip";
    QTest::newRow("text area: Ctrl+C copies")
        << true << int(Qt::Key_C) << ctrl << "EditCopy" << false << false << 1 << "hello world" << "hello world";
    QTest::newRow("text area: Ctrl+Z disabled, no undo")
        << true << int(Qt::Key_Z) << ctrl << "EditUndo" << false << false << 0 << "hello world" << "clip";
    // No handler and no selection beforehand, so the final check shows the key selected
    // everything.
    QTest::newRow("text area: Ctrl+A selects all without a handler")
        << true << int(Qt::Key_A) << ctrl << "" << false << false << 0 << "hello world" << "clip";
}

void TestMenu::shortcuts()
{
    QFETCH(bool, inArea);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, handlerItem);
    QFETCH(bool, handled);
    QFETCH(bool, windowEnables);
    QFETCH(int, calls);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);

    RouteWindow &window = RouteWindow::instance();
    QWidget *focused = inArea ? static_cast<QWidget *>(window.area) : window.field;
    const auto currentText = [&] { return inArea ? window.area->toPlainText() : window.field->text(); };
    window.field->clear();
    window.area->clear();
    focused->setFocus();
    // Typed, so the field has something to undo.
    QTest::keyClicks(focused, QStringLiteral("hello world"));
    QCOMPARE(currentText(), QString("hello world"));
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));
    // Without a handler item the text is left unselected, so the end check proves Ctrl+A did the
    // selecting. Otherwise everything is selected for copy, cut and paste.
    if (handlerItem.isEmpty()) {
        inArea ? window.area->moveCursor(QTextCursor::End) : window.field->deselect();
    } else {
        inArea ? window.area->selectAll() : window.field->selectAll();
    }

    int ran = 0;
    if (!handlerItem.isEmpty())
        window.menuHandlers().add(handlerItem, [&ran, handled] { ++ran; return handled; });
    // No explicit enabling pass follows, so the key press must run one for this hook to take
    // effect.
    if (windowEnables)
        window.onEnable = [handlerItem] { Menu::instance().Lookup(handlerItem)->setEnabled(true); };
    // Letter key codes equal their upper-case ASCII letters, so char(key) is the shortcut letter.
    // The spy must stay at zero because the filter acts without firing the action.
    QSignalSpy triggered(Menu::instance().itemForShortcut(char(key))->action(), &QAction::triggered);

    // Sent straight to the focused widget, unlike the next test's keys.
    QTest::keyClick(focused, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(ran, calls);
    QCOMPARE(currentText(), text);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    // The key went through the filter alone, never also through the action's own shortcut.
    QCOMPARE(triggered.count(), 0);
    // The Ctrl+A row: the whole text must now be selected.
    if (handlerItem.isEmpty()) {
        const QString selected = inArea ? window.area->textCursor().selectedText() : window.field->selectedText();
        QCOMPARE(selected, QString("hello world"));
    }
}

// keyClick on the QWindow goes through window-system delivery rather than straight to a widget.
void TestMenu::shortcutsThroughThePlatform()
{
    // Keys delivered as the window system does: to the window, then to the focused field.
    RouteWindow &window = RouteWindow::instance();
    int copies = 0;
    window.menuHandlers().add("EditCopy", [&copies] { ++copies; return false; });
    window.field->clear();
    window.field->setFocus();
    for (char c : QByteArray("typed"))
        QTest::keyClick(window.windowHandle(), c);
    QCOMPARE(window.field->text(), QString("typed"));
    window.field->selectAll();
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));

    QTest::keyClick(window.windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    // Undo's flag is off and no hook enables it, so Ctrl+Z is swallowed.
    QCOMPARE(window.field->text(), QString("typed"));   // Undo is disabled
    QTest::keyClick(window.windowHandle(), Qt::Key_C, Qt::ControlModifier);
    // The handler returns false, so the field's own copy also runs.
    QCOMPARE(copies, 1);
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("typed"));
}

void TestMenu::filterOwnsTheKeys()
{
    // Another shortcut on the same key never acts: the menu item has it.
    RouteWindow &window = RouteWindow::instance();
    // A second shortcut on Ctrl+S in the same window. It must never fire, whether FileSave is
    // enabled or not.
    QShortcut other(QKeySequence(Qt::CTRL | Qt::Key_S), &window);
    QSignalSpy activated(&other, &QShortcut::activated);
    int saves = 0;
    window.menuHandlers().add("FileSave", [&saves] { ++saves; return true; });
    window.onEnable = [] { Menu::instance().Lookup(u"FileSave")->setEnabled(true); };
    window.field->setFocus();

    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves, 1);
    // Without the hook FileSave is disabled, so the next Ctrl+S neither saves nor falls through to
    // the QShortcut.
    window.onEnable = nullptr;
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves, 1);
    QCOMPARE(activated.count(), 0);
}

void TestMenu::platformDialogKeepsItsKeys()
{
    int ran = 0;
    RouteWindow::instance().menuHandlers().add("EditCut", [&ran] { ++ran; return true; });
    // A plain QDialog child of the window. Its keys stay with its own field, and RouteWindow's
    // table is not asked.
    QDialog dialog(&RouteWindow::instance());
    auto *line = new QLineEdit(&dialog);
    dialog.setModal(true);
    dialog.show();
    QVERIFY(activate(&dialog));
    line->setText(QStringLiteral("in the dialog"));
    line->selectAll();
    line->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("clip"));

    QTest::keyClick(line, Qt::Key_X, Qt::ControlModifier);
    // The dialog's field cut by itself; the window behind it heard nothing.
    QCOMPARE(ran, 0);
    QCOMPARE(line->text(), QString());
    QCOMPARE(QGuiApplication::clipboard()->text(), QString("in the dialog"));
    dialog.hide();
}

void TestMenu::programModalWindowHoldsTheBar()
{
    int saves = 0;
    RouteWindow &window = RouteWindow::instance();
    window.menuHandlers().add("FileSave", [&saves] { ++saves; return true; });
    window.onEnable = [] { Menu::instance().Lookup(u"FileSave")->setEnabled(true); };
    // create() makes a second RouteWindow, separate from instance().
    RouteWindow &prompt = RouteWindow::create();
    prompt.menuHandlers().add("FileSave", [&saves] { ++saves; return true; });
    prompt.onEnable = window.onEnable;
    // Queued so it runs inside ShowModal's loop: both presses land while the prompt is modal, then
    // Hide() ends the loop.
    QTimer::singleShot(0, [&] {
        QTest::keyClick(prompt.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
        prompt.Hide();
    });
    prompt.ShowModal();
    // While the program's own modal window asks, no command reaches any window.
    QCOMPARE(saves, 0);
    // Once the modal prompt is gone, the same key reaches the window and saves.
    QTest::keyClick(window.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(saves, 1);
    window.onEnable = nullptr;
    prompt.Close();
}

void TestMenu::quitItemQuits()
{
    // Last: the quit sequence may close every window.
    QStringList log;
    RouteWindow &window = RouteWindow::instance();
    // The window's handler returns false, so the quit item's own behaviour runs after it and
    // exec() returns 0.
    window.menuHandlers().add("FileQuit", [&log] { log << "window"; return false; });
    QLineEdit *field = window.field;
    field->setFocus();
    // Queued so the key arrives only once exec() below is running its loop.
    QTimer::singleShot(0, field, [field] { QTest::keyClick(field, Qt::Key_Q, Qt::ControlModifier); });
    // Guard only: a quit item that does not quit would leave the loop running.
    QTimer::singleShot(hangGuardMs, qApp, [] { QCoreApplication::exit(7); });
    QCOMPARE(QApplication::exec(), 0);
    QCOMPARE(log, QStringList{"window"});
}

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
