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

// Sets PATH for the test's children and puts the old value back.
class ScopedPath
{
public:
    explicit ScopedPath(const QString &path);
    ~ScopedPath();

private:
    QByteArray previous;
};
