// The pattern commands on bare pictures: every recipe of Auto and Generator at 300 × 300 and
// at 4000 × 3000, undo copy included, with the pictures the drawing window keeps (its own
// surface, the drawing and the undo copy).
//
//   bench_patterns [--runs N]
//
// Each line gives the median and the slowest of N runs by the wall clock and the median of the
// thread's CPU time (steadier on a shared machine); at 300 × 300 the goal is 40 ms.

#include "bench/BenchSupport.h"
#include "drawing/model/PatternRecipes.h"
#include "drawing/model/PatternTarget.h"
#include "platform/model/Random.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double goalMs = 40.0;

struct Timing
{
    double medianMs = 0;
    double worstMs = 0;
    double medianCpuMs = 0;
};

Timing time(bool autoCommand, int penSize, QSize size, int runs)
{
    QImage surface(size, QImage::Format_ARGB32_Premultiplied);
    QImage drawing(size, QImage::Format_RGB32);
    QImage undo(size, QImage::Format_RGB32);
    surface.fill(Qt::white);
    drawing.fill(Qt::white);
    undo.fill(Qt::white);
    std::vector<double> ms, cpu;
    for (int run = 0; run < runs; ++run) {
        SeededRandom random(20240401 + run);
        BenchSupport::StepClock timer;
        ImagePatternTarget target(size, surface, drawing, undo);
        if (autoCommand)
            PatternRecipes::runAuto(target, penSize, random);
        else
            PatternRecipes::runGenerator(target, penSize, random);
        ms.push_back(timer.wallMs());
        cpu.push_back(timer.cpuMs());
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    return {ms[ms.size() / 2], ms.back(), cpu[cpu.size() / 2]};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    int runs = 9;
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--runs"));
    if (at >= 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());

    bool allMet = true;
    std::printf("%-10s %4s %12s %12s %12s %12s %12s %12s\n", "command", "size", "300 median",
                "300 worst", "300 cpu med", "4000 median", "4000 worst", "4000 cpu med");
    for (const bool autoCommand : {true, false}) {
        for (int penSize = 1; penSize <= 10; ++penSize) {
            const Timing small = time(autoCommand, penSize, QSize(300, 300), runs);
            const Timing large = time(autoCommand, penSize, QSize(4000, 3000), runs);
            const bool met = small.worstMs < goalMs;
            allMet = allMet && met;
            std::printf("%-10s %4d %9.2f ms %9.2f ms %9.2f ms %9.2f ms %9.2f ms %9.2f ms %s\n",
                        autoCommand ? "Auto" : "Generator", penSize, small.medianMs, small.worstMs,
                        small.medianCpuMs, large.medianMs, large.worstMs, large.medianCpuMs,
                        met ? "" : "  over the 40 ms goal");
        }
    }
    std::printf("%s\n", allMet ? "every recipe under 40 ms at 300 x 300" : "goal missed");
    return allMet ? 0 : 1;
}
