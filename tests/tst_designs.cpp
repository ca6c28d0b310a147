// Each built window matches its design record: its title, and each control of the design made
// with the design's kind and place. A new window adds one row.

#include "app/Startup.h"
#include "app/frmApple.h"
#include "card/ExWindow.h"
#include "drawing/SizeWindow.h"
#include "editor/FindWindow.h"
#include "editor/TextWindow.h"
#include "platform/Window.h"
#include "support/Fakes.h"
#include "support/OpenWindows.h"
#include "support/WindowDriving.h"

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
