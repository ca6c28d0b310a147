/*
 * Helpers for tests that run real programs on Linux. They read /proc to judge whether the test's
 * descendant processes still make progress. progressBelow reads every /proc/<pid>/stat, maps each
 * pid to its parent and CPU ticks, and collects the processes under a root. ProgressWatch polls
 * this from a background thread and expires every bounded wait once nothing has changed for
 * hangGuardMs; waitForEnd applies the same rule to a single QProcess. The remaining helpers read
 * files, detect ended processes, install a SIGUSR1 handler that ends bounds, and set PATH for a
 * scope.
 */
#include "support/Programs.h"

#include "platform/BoundedProcess.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <condition_variable>
#include <csignal>
#include <map>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// What the descendants of a process have done so far: who they are and the CPU time they had.
struct Progress
{
    // The list is sorted before it is returned, so two snapshots are equal only when the same set
    // of processes exists.
    std::vector<qint64> processes;
    qint64 cpuTicks = 0;

    // Equality covers both the pids and the summed ticks: a new child, an ended one or any CPU
    // time gained makes two snapshots differ.
    bool operator==(const Progress &) const = default;
};

// Every process's parent and CPU time, as the system lists them now, for those below root.
Progress progressBelow(qint64 root)
{
    std::map<qint64, std::pair<qint64, qint64>> parentAndTicks;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        // Entries in /proc whose names are not numbers are skipped.
        const qint64 pid = entry.toLongLong(&number);
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process may end between the listing and the open; its entry is then skipped.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = stat.readAll();
        // The name, in brackets, may hold spaces; the parent is the 2nd field after it, user and
        // system time the 12th and 13th.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        // Lines with 12 or fewer fields after the name are left out of the map.
        if (fields.size() > 12)
            parentAndTicks[pid] = {fields[1].toLongLong(), fields[11].toLongLong() + fields[12].toLongLong()};
    }
    Progress progress;
    // Depth-first walk from root: each child found is pushed so that its own children are counted
    // too. The root itself is never added, so its own CPU time is left out.
    std::vector<qint64> below{root};
    while (!below.empty()) {
        const qint64 parent = below.back();
        below.pop_back();
        // Each pass scans the whole map for the children of one parent.
        for (const auto &[pid, parentTicks] : parentAndTicks) {
            if (parentTicks.first != parent)
                continue;
            below.push_back(pid);
            progress.processes.push_back(pid);
            progress.cpuTicks += parentTicks.second;
        }
    }
    std::sort(progress.processes.begin(), progress.processes.end());
    return progress;
}

// Polling step shared by ProgressWatch and waitForEnd; their still time grows in these steps
// toward hangGuardMs.
constexpr int lookMs = 1000;

} // namespace

struct ProgressWatch::Watching
{
    std::mutex lock;
    std::condition_variable wake;
    bool ending = false;
    std::thread thread;
};

ProgressWatch::ProgressWatch() : watching(std::make_unique<Watching>())
{
    // The thread holds a raw pointer to the Watching state. The destructor joins the thread before
    // the unique_ptr frees that state.
    watching->thread = std::thread([w = watching.get()] {
        const qint64 self = ::getpid();
        Progress seen;
        int stillMs = 0;
        std::unique_lock guard(w->lock);
        // wait_for returns false after each full second while ending is unset, so the body runs
        // once a second. It returns true as soon as the destructor sets ending, which ends the
        // loop. The lock is released only while waiting.
        while (!w->wake.wait_for(guard, std::chrono::milliseconds(lookMs), [w] { return w->ending; })) {
            const Progress now = progressBelow(self);
            // The still time restarts on any change, and also when the test has no descendants, so
            // an idle test with no children is never called hung. Example: after five unchanged
            // looks stillMs is 5000; one new child resets it to 0.
            stillMs = now.processes.empty() || now != seen ? 0 : stillMs + lookMs;
            seen = now;
            if (stillMs >= hangGuardMs) {
                qWarning("the test's commands made no progress for %d s: they are hung", hangGuardMs / 1000);
                BoundedProcess::expireBounds();
                // Resetting the count means a second expiry needs another full hangGuardMs of
                // stillness.
                stillMs = 0;
            }
        }
    });
}

ProgressWatch::~ProgressWatch()
{
    {
        // ending is set under the lock, so the waiting thread cannot miss it between checking the
        // predicate and going to sleep.
        const std::lock_guard guard(watching->lock);
        watching->ending = true;
    }
    watching->wake.notify_all();
    // The join comes before Watching is destroyed, because the thread still uses it until it
    // returns.
    watching->thread.join();
}

bool waitForEnd(QProcess &process)
{
    // If the process has already ended, the result is true only for a normal exit with no recorded
    // error. A process that failed to start therefore gives false.
    if (process.state() == QProcess::NotRunning)
        return process.exitStatus() == QProcess::NormalExit && process.error() == QProcess::UnknownError;
    const qint64 pid = process.processId();
    // The process itself counts with its children: its own CPU time is under its parent, the test.
    const auto progressOf = [pid] {
        Progress progress = progressBelow(pid);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 12)
                progress.cpuTicks += fields[11].toLongLong() + fields[12].toLongLong();
        }
        return progress;
    };
    Progress seen = progressOf();
    // stillMs counts unchanged polls. On any change it is set to -lookMs, which the loop increment
    // brings back to 0, so only hangGuardMs of uninterrupted stillness ends the loop with false.
    for (int stillMs = 0; stillMs < hangGuardMs; stillMs += lookMs) {
        if (process.waitForFinished(lookMs))
            return true;
        // waitForFinished also returns false when the process is not running; in that case the
        // wait ends with false instead of polling on.
        if (process.state() == QProcess::NotRunning)
            return false;
        const Progress now = progressOf();
        if (now != seen)
            stillMs = -lookMs;
        seen = now;
    }
    return false;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readText(const QString &path) { return QString::fromUtf8(readAll(path)); }

// A missing stat file means the pid no longer exists. Otherwise the state letter sits two bytes
// after the last ')', and "Z" marks a zombie.
bool processGone(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const qsizetype close = line.lastIndexOf(')');
    return close > 0 && line.mid(close + 2, 1) == "Z";
}

bool endBoundsOnSignal()
{
    // SA_RESTART lets system calls that the signal interrupts resume instead of failing with
    // EINTR.
    struct sigaction action {};
    action.sa_handler = [](int) { BoundedProcess::expireBounds(); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGUSR1, &action, nullptr) == 0;
}

// The old PATH is kept so the destructor can write it back. QFile::encodeName converts the path to
// the local 8-bit file-name encoding.
ScopedPath::ScopedPath(const QString &path) : previous(qgetenv("PATH"))
{
    qputenv("PATH", QFile::encodeName(path));
}

ScopedPath::~ScopedPath() { qputenv("PATH", previous); }
