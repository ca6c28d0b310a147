#include "support/Programs.h"

#include "platform/BoundedProcess.h"

#include <QFile>
#include <QtTest>

#include <csignal>

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString readText(const QString &path) { return QString::fromUtf8(readAll(path)); }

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
    struct sigaction action {};
    action.sa_handler = [](int) { BoundedProcess::expireBounds(); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGUSR1, &action, nullptr) == 0;
}

ScopedPath::ScopedPath(const QString &path) : previous(qgetenv("PATH"))
{
    qputenv("PATH", QFile::encodeName(path));
}

ScopedPath::~ScopedPath() { qputenv("PATH", previous); }
