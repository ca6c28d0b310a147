/*
 * Checks that opening a tool through `Launch::open` treats the clock and cat companions according
 * to the launcher used, not the tool alone. `initTestCase` runs application startup once for the
 * whole run. `init` installs fresh `ScopedFakes` before each test, and `cleanup` closes every
 * window, requires that none remain, then drops the fakes. The table-driven test shows both
 * companions first, so each row's false column means that launch closed that companion.
 */
#include "app/Startup.h"
#include "shared/Launch.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "platform/Failure.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QtTest>

using Launch::Launcher;
using Launch::Tool;

// Registering both enums lets them serve as `QTest` column types and be read back with `QFETCH`.
Q_DECLARE_METATYPE(Launcher)
Q_DECLARE_METATYPE(Tool)

// The same tool opened by different launchers: each launcher's own clock-and-cat steps.
class TestLaunch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void launchersTreatTheCompanionsTheirOwnWay_data();
    void launchersTreatTheCompanionsTheirOwnWay();
    void aLauncherWithoutTheToolOpensNothing();

private:
    std::unique_ptr<ScopedFakes> fakes;
};

void TestLaunch::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestLaunch::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestLaunch::cleanup()
{
    closeAllWindows();
    // A window left open would change the starting state of the next test, so this fails loudly
    // instead; windows are closed while the fakes are still installed.
    QVERIFY(Window::openWindows().isEmpty());
    fakes.reset();
}

void TestLaunch::launchersTreatTheCompanionsTheirOwnWay_data()
{
    // Each row names a launcher and tool, then the expected state after opening: whether the tool
    // is up, and whether the clock and cat are open.
    QTest::addColumn<Launcher>("launcher");
    QTest::addColumn<Tool>("tool");
    QTest::addColumn<bool>("toolUp");
    QTest::addColumn<bool>("clockAfter");
    QTest::addColumn<bool>("catAfter");

    // From the menu, the browser closes both companions; from the application or the cat, it
    // leaves both open.
    QTest::newRow("menu browser") << Launcher::Menu << Tool::Browser << true << false << false;
    QTest::newRow("OpenURL browser") << Launcher::App << Tool::Browser << true << true << true;
    QTest::newRow("cat browser") << Launcher::Cat << Tool::Browser << true << true << true;
    // The menu's synthesizer closes only the clock, keeping the cat.
    QTest::newRow("menu synthesizer") << Launcher::Menu << Tool::Synthesizer << true << false << true;
    QTest::newRow("cat synthesizer") << Launcher::Cat << Tool::Synthesizer << true << true << true;
    // The menu toggles the clock that is up; the cat only ever shows it.
    QTest::newRow("menu clock") << Launcher::Menu << Tool::Clock << false << false << true;
    QTest::newRow("cat clock") << Launcher::Cat << Tool::Clock << true << true << true;
    // The calculator leaves both companions as they were.
    QTest::newRow("menu calculator") << Launcher::Menu << Tool::Calculator << true << true << true;
}

void TestLaunch::launchersTreatTheCompanionsTheirOwnWay()
{
    QFETCH(Launcher, launcher);
    QFETCH(Tool, tool);
    QFETCH(bool, toolUp);
    QFETCH(bool, clockAfter);
    QFETCH(bool, catAfter);

    // Both companions are made visible first, so a false expectation below can only come from the
    // launch itself.
    Clock1::instance().Show();
    CatWindow::instance().Show();
    // The launch must report success before its effects are compared.
    QVERIFY(Launch::open(launcher, tool));
    QCOMPARE(Launch::isUp(tool), toolUp);
    QCOMPARE(Clock1::findOpen() != nullptr, clockAfter);
    QCOMPARE(CatWindow::findOpen() != nullptr, catAfter);
}

void TestLaunch::aLauncherWithoutTheToolOpensNothing()
{
    // The cat has no phrase for the find window: asking for it is a fault, not a quiet no-op.
    QVERIFY_THROWS_EXCEPTION(Failure, Launch::open(Launcher::Cat, Tool::Find));
    // The failed request also leaves no window behind.
    QVERIFY(Window::openWindows().isEmpty());
}

QTEST_MAIN(TestLaunch)
#include "tst_launch.moc"
