// Each built window matches its design record: its title, and each control of the design made
// with the design's kind and place. A new window adds one row.

#include "app/Startup.h"
#include "app/frmApple.h"
#include "calculator/CalcWindow.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "companions/URLWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/SaveDrawing.h"
#include "drawing/SizeWindow.h"
#include "drawing/ToolWindow.h"
#include "editor/FindWindow.h"
#include "editor/TextWindow.h"
#include "platform/Window.h"
#include "statistics/C2Window.h"
#include "statistics/GraphWin.h"
#include "support/Fakes.h"
#include "support/OpenWindows.h"
#include "support/WindowDriving.h"
#include "synth/RAVIR.h"

#include <QApplication>
#include <QtTest>
#include <memory>

Q_DECLARE_METATYPE(const WindowDesign *)

namespace {

using OpenWindow = Window &(*)();

std::optional<DesignInput> propertyOf(const PropertyList &properties, const char *name)
{
    for (const auto &property : properties)
        if (property.name == QLatin1String(name))
            return property.value;
    return std::nullopt;
}

} // namespace

class TestDesigns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void windowMatchesDesign_data();
    void windowMatchesDesign();

private:
    std::unique_ptr<ScopedFakes> fakes;
};

void TestDesigns::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestDesigns::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestDesigns::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

void TestDesigns::windowMatchesDesign_data()
{
    QTest::addColumn<OpenWindow>("open");
    QTest::addColumn<const WindowDesign *>("design");
    // Controls whose place the window sets itself as it opens or resizes.
    QTest::addColumn<QStringList>("placedByWindow");

    QTest::newRow("document") << OpenWindow(&instanceOf<TextWindow>) << &TextWindowDesign
                              << QStringList{"TextField", "MessageField"};
    QTest::newRow("find") << OpenWindow(&instanceOf<FindWindow>) << &FindWindowDesign << QStringList();
    QTest::newRow("about") << OpenWindow(&instanceOf<frmApple>) << &frmAppleDesign << QStringList();
    QTest::newRow("canvas size") << OpenWindow(&instanceOf<SizeWindow>) << &SizeWindowDesign << QStringList();
    QTest::newRow("card palette") << OpenWindow(&instanceOf<ExWindow>) << &ExWindowDesign << QStringList();
    QTest::newRow("card") << OpenWindow(&instanceOf<PowerWindow>) << &PowerWindowDesign
                          << QStringList{"Canvas1", "Canvas2", "Canvas3", "Canvas4", "CenterCanvas",
                                         "TextMain", "TextTitle", "Textcredit"};
    QTest::newRow("clock") << OpenWindow(&instanceOf<Clock1>) << &Clock1Design << QStringList();
    QTest::newRow("cat") << OpenWindow(&instanceOf<CatWindow>) << &CatWindowDesign << QStringList();
    QTest::newRow("web viewer") << OpenWindow(&instanceOf<URLWindow>) << &URLWindowDesign << QStringList();
    QTest::newRow("diff") << OpenWindow(&instanceOf<Dwindow>) << &DwindowDesign << QStringList();
    QTest::newRow("grep") << OpenWindow(&instanceOf<GWindow>) << &GWindowDesign << QStringList();
    QTest::newRow("python") << OpenWindow(&instanceOf<PWindow>) << &PWindowDesign << QStringList();
    QTest::newRow("synthesizer") << OpenWindow(&instanceOf<RAVIR>) << &RAVIRDesign << QStringList();
    QTest::newRow("statistics") << OpenWindow(&instanceOf<C2Window>) << &C2WindowDesign << QStringList();
    QTest::newRow("graph") << OpenWindow(&instanceOf<GraphWin>) << &GraphWinDesign << QStringList();
    QTest::newRow("calculator") << OpenWindow(&instanceOf<CalcWindow>) << &CalcWindowDesign << QStringList();
    QTest::newRow("drawing palette") << OpenWindow(&instanceOf<ToolWindow>) << &ToolWindowDesign << QStringList();
    QTest::newRow("drawing") << OpenWindow(&instanceOf<DrawWindow>) << &DrawWindowDesign << QStringList{"RealCanvas"};
    QTest::newRow("drawing save prompt") << OpenWindow(&instanceOf<SaveDrawing>) << &SaveDrawingDesign << QStringList();
}

void TestDesigns::windowMatchesDesign()
{
    QFETCH(OpenWindow, open);
    QFETCH(const WindowDesign *, design);
    QFETCH(QStringList, placedByWindow);

    Window &window = open();
    if (const auto title = propertyOf(design->window, "Title"))
        QCOMPARE(window.Title(), std::get<QString>(title->value));

    for (const ControlDesign &made : design->controls) {
        const QString name = made.name.isEmpty() ? made.controlName() : made.name;
        Control *control = window.findControl(name, made.controlIndex());
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->kind(), made.kind);
        if (placedByWindow.contains(name))
            continue;
        const struct {
            const char *property;
            int value;
        } place[] = {{"Left", control->Left()}, {"Top", control->Top()},
                     {"Width", control->Width()}, {"Height", control->Height()}};
        for (const auto &side : place)
            if (const auto designed = propertyOf(made.properties, side.property))
                QCOMPARE(qint64(side.value), std::get<qint64>(designed->value));
    }
}

QTEST_MAIN(TestDesigns)
#include "tst_designs.moc"
