#include "app/Startup.h"
#include "companions/URLWindow.h"
#include "platform/Toolkit.h"
#include "support/Documents.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QApplication>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// The web engine's libraries mapped into this process.
bool engineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngine");
}

} // namespace

// The web engine's libraries load with the first web viewer, not with the program. This test
// links no engine itself, as the program does not.
class TestWebModule : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void engineLoadsWithTheFirstViewer();
};

void TestWebModule::initTestCase()
{
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestWebModule::engineLoadsWithTheFirstViewer()
{
    ScopedFakes fakes;
    QTemporaryDir pages;
    QVERIFY(pages.isValid());
    const QString page = pages.filePath("page.html");
    QVERIFY(writeFile(page, "<html><body>page</body></html>"));

    QVERIFY(!engineLoaded());
    URLWindow &window = URLWindow::instance();
    QVERIFY(engineLoaded());
    QVERIFY(window.HTMLViewer1().webWidget());

    // The page loads through the module's pane and reports back to the viewer.
    QSignalSpy finished(&window.HTMLViewer1(), &HTMLViewer::loadFinished);
    window.HTMLViewer1().LoadURL(QUrl::fromLocalFile(page).toString());
    QVERIFY(finished.wait(hangGuardMs));
    QCOMPARE(finished.first().first().toBool(), true);
    closeAllWindows();
}

QTEST_MAIN(TestWebModule)
#include "tst_webmodule.moc"
