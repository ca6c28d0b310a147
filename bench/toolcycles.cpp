// Memory kept per open/close cycle of each tool window: after a few warm-up cycles, the
// resident size is read, the window is opened and closed 50 times, and read again. Freed heap
// is handed back first, so the figure is what is still held. Goal: under 1 MiB over 50 cycles.
// Run by hand: QT_QPA_PLATFORM=offscreen bench_toolcycles [cycles [tool]]

#include "app/App.h"
#include "app/Startup.h"
#include "shared/Launch.h"
#include "calculator/CalcWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "drawing/SizeWindow.h"
#include "editor/FindWindow.h"
#include "platform/FluidNotePlayer.h"
#include "platform/Services.h"
#include "statistics/C2Window.h"
#include "synth/RAVIR.h"
#include "app/frmApple.h"

#include <QApplication>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

class QuietSpeech : public Speech
{
public:
    void speak(const QString &, Voice) override {}
};

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// What the event loop would do between the user's clicks, deferred deletes included.
void settle()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

long settledRss()
{
    settle();
    malloc_trim(0);
    return rssKiB();
}

struct Tool
{
    const char *name;
    Launch::Tool tool;
    std::function<void()> close;
};

} // namespace

int main(int argc, char *argv[])
{
    Startup::prepareProcess();
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    const int cycles = argc > 1 ? std::atoi(argv[1]) : 50;
    const int warmUp = 5;
    Services::setSpeech(std::make_unique<QuietSpeech>());
    Startup::EarlyStartup();
    Startup::LateStartup();
    settle();

    const Tool tools[] = {
        {"calculator", Launch::Tool::Calculator, [] { CalcWindow::closeIfOpen(); }},
        {"synthesizer", Launch::Tool::Synthesizer, [] { RAVIR::closeIfOpen(); }},
        {"statistics", Launch::Tool::Statistics, [] { C2Window::closeIfOpen(); }},
        {"find", Launch::Tool::Find, [] { FindWindow::closeIfOpen(); }},
        {"about", Launch::Tool::About, [] { frmApple::closeIfOpen(); }},
        {"drawing size", Launch::Tool::Drawing, [] { SizeWindow::closeIfOpen(); }},
        {"python", Launch::Tool::Python, [] { PWindow::closeIfOpen(); }},
        {"grep", Launch::Tool::Grep, [] { GWindow::closeIfOpen(); }},
        {"diff", Launch::Tool::Diff, [] { Dwindow::closeIfOpen(); }},
        {"cat", Launch::Tool::Cat, [] { CatWindow::closeIfOpen(); }},
        {"clock", Launch::Tool::Clock, [] { Clock1::closeIfOpen(); }},
    };
    std::printf("%-14s %10s %10s %12s\n", "tool", "before KiB", "after KiB", "growth KiB");
    bool allFlat = true;
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    for (const Tool &tool : tools) {
        if (!only.isEmpty() && only != QLatin1String(tool.name))
            continue;
        auto cycle = [&] {
            Launch::open(Launch::Launcher::Menu, tool.tool);
            settle();
            tool.close();
            settle();
        };
        for (int i = 0; i < warmUp; ++i)
            cycle();
        // The soundfont and the instruments load on the engine's thread when the synthesizer
        // first opens; that memory is the sound's, not a cycle's.
        FluidEngine::shared().waitUntilSettled(120'000);
        FluidEngine::shared().waitUntilIdle(120'000);
        const long before = settledRss();
        for (int i = 0; i < cycles; ++i)
            cycle();
        const long after = settledRss();
        std::printf("%-14s %10ld %10ld %12ld\n", tool.name, before, after, after - before);
        std::fflush(stdout);
        allFlat = allFlat && after - before < 1024;
    }
    std::printf("%s\n", allFlat ? "every tool under 1 MiB" : "a tool grew by 1 MiB or more");
    return allFlat ? 0 : 1;
}
