#pragma once

// Pieces the benchmarks share. Every bench/*.cpp is its own program, so this stays header-only.

#include <QElapsedTimer>
#include <QFile>
#include <QString>

#include <algorithm>
#include <functional>
#include <iterator>
#include <random>
#include <span>
#include <vector>

#include <time.h>

namespace BenchSupport {

// A text of at least utf8Bytes bytes in UTF-8: lines of words from `english` alternating with
// lines of phrases from `japanese`. The same seed every time, so runs compare.
inline QString generateText(qint64 utf8Bytes, std::span<const char *const> english,
                            std::span<const char *const> japanese)
{
    std::mt19937 random(20240401);
    QString text;
    text.reserve(utf8Bytes / 2);
    qint64 size = 0;
    bool japaneseLine = false;
    while (size < utf8Bytes) {
        QString line;
        const int pieces = 6 + int(random() % 10);
        for (int i = 0; i < pieces; ++i) {
            if (japaneseLine) {
                line += QString::fromUtf8(japanese[random() % japanese.size()]);
            } else {
                if (i)
                    line += u' ';
                line += QLatin1String(english[random() % english.size()]);
            }
        }
        line += u'\n';
        size += line.toUtf8().size();
        text += line;
        japaneseLine = !japaneseLine;
    }
    return text;
}

// A figure of the process's status in MiB, by its field's name.
inline double statusMiB(const QByteArray &field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The process's resident high-water mark (its own since exec, unlike the rusage figure).
inline double peakMiB() { return statusMiB("VmHWM"); }

// The most address space the process has held: memory taken but never touched counts here.
inline double peakAddressMiB() { return statusMiB("VmPeak"); }

// CPU time this thread has used, in nanoseconds. On a shared machine the wall clock counts the
// other programs' turns too; this does not, so two builds compare on it run by run.
inline qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// Times one step by the wall clock and by the thread's CPU time, started together.
class StepClock
{
public:
    StepClock() { start(); }
    void start()
    {
        m_cpuStart = threadCpuNs();
        m_wall.start();
    }
    double wallMs() const { return double(m_wall.nsecsElapsed()) / 1e6; }
    double cpuMs() const { return double(threadCpuNs() - m_cpuStart) / 1e6; }

private:
    QElapsedTimer m_wall;
    qint64 m_cpuStart = 0;
};

// Median milliseconds of runs; setup runs untimed before each.
inline double medianMs(int runs, const std::function<void()> &step, const std::function<void()> &setup = {})
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer timer;
        timer.start();
        step();
        ms.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

} // namespace BenchSupport
