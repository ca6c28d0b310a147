#pragma once

// For tests that run real programs: writing the scripts and files they use, reading back what
// they wrote, the PATH they search, and whether they have ended.

#include "support/Documents.h"

#include <QByteArray>
#include <QString>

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

// Sets PATH for the test's children and puts the old value back.
class ScopedPath
{
public:
    explicit ScopedPath(const QString &path);
    ~ScopedPath();

private:
    QByteArray previous;
};
