/*
 * Checks the menu wiring of five windows, each row of a data table opening one of them through a
 * stored function pointer. For each window it checks the handler entries it registers and their
 * order, the menu items left enabled once it is frontmost and MenuRouter::enableItems has run, and
 * whether it shows a menu bar above content of a fixed size. All rows share the single Menu
 * instance, whose font list is grown once in initTestCase before any window opens. Each row gets
 * new fakes in init, and cleanup closes the windows before dropping those fakes, so the next row
 * builds its window again.
 */
#include "app/App.h"
#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "app/Startup.h"
#include "calculator/CalcWindow.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/ToolWindow.h"
#include "support/Fakes.h"
#include "support/OpenWindows.h"
#include "support/WindowDriving.h"

#include <QAction>
#include <QMenuBar>
#include <QtTest>

namespace {

using OpenWindow = Window &(*)();

// "name" for an item, "name(i)" for an element of a menu item array; names compare without
// regard to case ("Purple" is named MYTextColor).
QString itemKey(const QString &name, bool indexed, int index)
{
    // The index goes in parentheses before lowercasing, so itemKey("Size", true, 3) gives
    // "size(3)", while itemKey("ColorPicker", false, 0) gives "colorpicker" because the index is
    // ignored when indexed is false.
    return (indexed ? QStringLiteral("%1(%2)").arg(name).arg(index) : name).toLower();
}

} // namespace

// Registering the function-pointer type lets QTest store it in a data column and QFETCH read it
// back.
Q_DECLARE_METATYPE(OpenWindow)

// The menu wiring of the calculator, the drawing window and its palette, and the card and its
// palette: the entries each registers, the items each enables while in front, and which of
// them show the shared bar.
class TestToolMenus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handlerTables_data();
    void handlerTables();
    void enabledWhileInFront_data();
    void enabledWhileInFront();
    void barViews_data();
    void barViews();
    void calculatorReachesTheSharedItems();

private:
    // Rebuilt for every row in init and released in cleanup only after closeAllWindows, so no
    // window outlives the fakes it was built with.
    std::unique_ptr<ScopedFakes> fakes;
};

void TestToolMenus::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
    // Grown once for the whole run with two fake font names, the same two that init hands to each
    // row's fakes.
    Menu::instance().growFontList(FakeFonts(QStringList{"Osaka", "IPAGothic"}));
}

void TestToolMenus::init()
{
    fakes = std::make_unique<ScopedFakes>();
    fakes->fonts->names = QStringList{"Osaka", "IPAGothic"};
}

void TestToolMenus::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

void TestToolMenus::handlerTables_data()
{
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<QStringList>("entries");   // in order; "(i)" marks a handler taking the index

    QTest::newRow("calculator") << OpenWindow(&instanceOf<CalcWindow>)
                                << QStringList{"FileQuit", "EditCut", "EditCopy", "EditPaste"};
    QTest::newRow("drawing") << OpenWindow(&instanceOf<DrawWindow>) << QStringList{"EditUndo"};
    QTest::newRow("drawing palette") << OpenWindow(&instanceOf<ToolWindow>) << QStringList{"EditUndo"};
    QTest::newRow("card") << OpenWindow(&instanceOf<PowerWindow>)
                          << QStringList{"MyTextColor(i)", "FontFontname(i)", "EditUndo", "ColorPicker",
                                         "Size(i)", "StyleBold", "StyleItalic", "StyleUnderline",
                                         "StylePlainText"};
    QTest::newRow("card palette") << OpenWindow(&instanceOf<ExWindow>) << QStringList();
}

void TestToolMenus::handlerTables()
{
    QFETCH(OpenWindow, open);
    QFETCH(QStringList, entries);

    Window &window = open();
    QStringList names;
    for (const MenuHandler &entry : window.menuHandlers().all()) {
        // Each entry must carry exactly one callable: the two bools are unequal only when one is
        // set and the other is not.
        QVERIFY(bool(entry.plain) != bool(entry.indexed));
        // The "(i)" suffix lets the ordered comparison below also check which entries take an
        // index.
        names << entry.itemName + (entry.indexed ? QStringLiteral("(i)") : QString());
        // A handler naming an item the shared menu lacks fails here, with the name in the message.
        QVERIFY2(Menu::instance().Lookup(entry.itemName), qPrintable(entry.itemName));
        // Every handler leaves the command to the routing's later steps; quitting is not tried.
        if (entry.itemName == QLatin1String("FileQuit"))
            continue;
        // Indexed handlers are called with index 1; a true result would mean the handler consumed
        // the command, which fails the row.
        QVERIFY2(!(entry.indexed ? entry.indexed(1) : entry.plain()), qPrintable(entry.itemName));
    }
    QCOMPARE(names, entries);
}

void TestToolMenus::enabledWhileInFront_data()
{
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<QStringList>("enabled");   // items with their flag off that end up enabled

    // These two are expected enabled in front of every window in the table; each row adds its own
    // items to them.
    const QStringList app{"dourl", "expower"};
    QStringList card{"colorpicker", "styleplaintext", "stylebold", "styleitalic", "styleunderline"};
    // Ten Size entries from 0 to 9, then FontFontname 0 and 1 and MyTextColor 0 to 5, all built
    // through itemKey so they match the keys made from the menu below.
    for (int i = 0; i <= 9; ++i)
        card << itemKey("Size", true, i);
    card << itemKey("FontFontname", true, 0) << itemKey("FontFontname", true, 1);
    for (int i = 0; i <= 5; ++i)
        card << itemKey("MyTextColor", true, i);

    QTest::newRow("calculator") << OpenWindow(&instanceOf<CalcWindow>) << app;
    QTest::newRow("drawing: the one place Undo is enabled") << OpenWindow(&instanceOf<DrawWindow>)
                                                            << app + QStringList{"editundo"};
    QTest::newRow("drawing palette") << OpenWindow(&instanceOf<ToolWindow>) << app;
    QTest::newRow("card") << OpenWindow(&instanceOf<PowerWindow>) << app + card;
    QTest::newRow("card palette") << OpenWindow(&instanceOf<ExWindow>) << app;
}

void TestToolMenus::enabledWhileInFront()
{
    QFETCH(OpenWindow, open);
    QFETCH(QStringList, enabled);

    Window &window = open();
    QVERIFY(activate(&window));
    // enableItems takes no window argument, so this check confirms that the window it finds in
    // front is the one under test.
    QCOMPARE(Window::frontmost(), &window);
    MenuRouter::enableItems();

    QStringList actual;
    for (const MenuItem *item : Menu::instance().allItems()) {
        // Items with their flag on are enabled by the flag itself; the calculator's Cut and
        // Copy among them.
        if (item->menu() || item->autoEnable()) {
            QVERIFY2(item->isEnabled(), qPrintable(item->name()));
            continue;
        }
        if (item->isEnabled())
            actual << itemKey(item->name(), item->hasIndex(), item->index());
    }
    // Both lists are sorted because only membership is compared, not the order in which allItems
    // yields the items.
    actual.sort();
    enabled.sort();
    QCOMPARE(actual, enabled);
}

void TestToolMenus::barViews_data()
{
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<bool>("showsBar");
    QTest::addColumn<QSize>("content");

    QTest::newRow("calculator: none") << OpenWindow(&instanceOf<CalcWindow>) << false << QSize(284, 282);
    QTest::newRow("drawing") << OpenWindow(&instanceOf<DrawWindow>) << true << QSize(300, 300);
    QTest::newRow("drawing palette: none") << OpenWindow(&instanceOf<ToolWindow>) << false << QSize(117, 320);
    QTest::newRow("card") << OpenWindow(&instanceOf<PowerWindow>) << true << QSize(800, 600);
    QTest::newRow("card palette: none") << OpenWindow(&instanceOf<ExWindow>) << false << QSize(115, 405);
}

void TestToolMenus::barViews()
{
    QFETCH(OpenWindow, open);
    QFETCH(bool, showsBar);
    QFETCH(QSize, content);

    Window &window = open();
    QCOMPARE(window.showsMenuBar(), showsBar);
    // qobject_cast gives null both when no view is set and when the view is not a QMenuBar, so
    // either case fails a row that expects a bar.
    auto *view = qobject_cast<QMenuBar *>(window.menuBarView());
    QCOMPARE(view != nullptr, showsBar);
    // The bar stands above the content, which keeps its size.
    QCOMPARE(QSize(window.Width(), window.Height()), content);
    if (!view)
        return;
    QWidget other;
    // QAction pointers are compared, so the window's bar must hold the very actions of the shared
    // menu, the same ones a fresh view made for an unrelated widget holds.
    QCOMPARE(view->actions(), Menu::instance().makeView(&other)->actions());
}

void TestToolMenus::calculatorReachesTheSharedItems()
{
    CalcWindow &calculator = CalcWindow::instance();
    // The calculator's accessors must return the same item objects that the shared menu's Lookup
    // finds by name.
    QCOMPARE(calculator.EditCopy(), Menu::instance().Lookup(u"EditCopy"));
    QCOMPARE(calculator.EditCut(), Menu::instance().Lookup(u"EditCut"));
    QCOMPARE(calculator.MyTextColor(4)->text(), QString("Purple"));
    QCOMPARE(calculator.FileQuit()->text(), QString("Quit"));
    QCOMPARE(calculator.mnuApple()->text(), QString("frmApple"));
}

QTEST_MAIN(TestToolMenus)
#include "tst_toolmenus.moc"
