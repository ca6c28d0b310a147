#pragma once

// For tests that run real programs: writing the scripts and files they use, reading back what
// they wrote, the PATH they search, and whether they have ended.

#include "support/Documents.h"

#include <QByteArray>
#include <QProcess>
#include <QString>

#include <limits>
#include <memory>

// writeFile and writeExecutable: support/Documents.h.

// The file's bytes, or its text read as UTF-8; empty when it cannot be read.
QByteArray readAll(const QString &path);
QString readText(const QString &path);

// Gone or a zombie: no longer running either way.
bool processGone(qint64 pid);

// A command under a bounded wait ends the bound by sending the test SIGUSR1 (`reachBound`, in a
// command line run by the test) once it has done what the test watches for: every wait under way
// ends then, as if its bound had run out, so no command races a real bound. Installed once, in
// initTestCase().
bool endBoundsOnSignal();
inline const QString reachBound = QStringLiteral("kill -USR1 $PPID");

// A bound no run reaches: a command a test runs lasts until it ends, however slowly the machine
// starts it, unless a ProgressWatch calls it hung. Bounds that a test checks are short and real.
inline constexpr int untilTheEnd = std::numeric_limits<int>::max();

// While it lives, watches the test's child processes, and their children: once none of them has
// gained CPU time, started or ended for hangGuardMs, they are hung, and the wait of every bounded
// run under way ends as its bound running out would. However loaded the machine, a command at
// work gains CPU time every second or so.
class ProgressWatch
{
public:
    ProgressWatch();
    ~ProgressWatch();
    ProgressWatch(const ProgressWatch &) = delete;
    ProgressWatch &operator=(const ProgressWatch &) = delete;

private:
    struct Watching;
    std::unique_ptr<Watching> watching;
};

// Waits for a QProcess the test started to end, calling it hung only when it and its children
// stand still for hangGuardMs (as ProgressWatch); false then, or when it never ran.
bool waitForEnd(QProcess &process);

// Sets PATH for the test's children and puts the old value back.
class ScopedPath
{
public:
    explicit ScopedPath(const QString &path);
    ~ScopedPath();

private:
    QByteArray previous;
};
