// The web viewer's first opening, the memory two loaded local panes add, and what closing frees.
// Run under offscreen or a display: bench_webviewer

#include "app/Startup.h"
#include "companions/URLWindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <QTextStream>
#include <QUrl>
#include <cstdio>

namespace {

// Resident size from /proc/self/status in KiB, or -1 if the file or the field cannot be read.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Events are pumped in slices of up to 20 ms until ms have passed, so deferred work, timers and
// paints run before memory is read.
void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A local event loop runs until loadFinished or 30 seconds pass. A timeout leaves done false, just
// like a failed load.
bool load(HTMLViewer &pane, const QString &path)
{
    QEventLoop loop;
    bool done = false;
    QObject::connect(&pane, &HTMLViewer::loadFinished, &loop, [&](bool ok) { done = ok; loop.quit(); });
    QTimer::singleShot(30'000, &loop, &QEventLoop::quit);
    pane.LoadURL(QUrl::fromLocalFile(path).toString());
    loop.exec();
    return done;
}

} // namespace

int main(int argc, char *argv[])
{
    Startup::prepareProcess();
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
    QTemporaryDir dir;
    const QString page = dir.filePath("page.html");
    QFile file(page);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("<html><body><h1>Local page</h1><p>Some text for the pane.</p></body></html>");
    file.close();

    settle(200);
    const long before = residentKiB();
    QElapsedTimer timer;
    timer.start();
    // The first call to instance() builds the window, which is what the opening time measures.
    URLWindow &window = URLWindow::instance();
    const qint64 openMs = timer.elapsed();
    settle(300);
    const long opened = residentKiB();
    timer.restart();
    // Because of the short-circuit, the second pane is loaded only if the first loaded
    // successfully.
    const bool ok = load(window.HTMLViewer1(), page) && load(window.HTMLViewer2(), page);
    const qint64 loadMs = timer.elapsed();
    settle(1000);
    const long loaded = residentKiB();
    window.Close();
    // Objects the close posted for deletion are destroyed before the final settle and reading.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle(3000);
    const long closed = residentKiB();

    std::printf("first open: %lld ms\nboth panes loaded: %lld ms (%s)\n", openMs, loadMs, ok ? "ok" : "FAILED");
    // Each figure after the first is relative to the reading taken before the window was opened.
    std::printf("program RSS: before %ld KiB, opened %+ld KiB, two panes loaded %+ld KiB, after close %+ld KiB\n",
                before, opened - before, loaded - before, closed - before);
    std::printf("(renderer processes' memory is outside this figure)\n");
    return ok ? 0 : 1;
}
