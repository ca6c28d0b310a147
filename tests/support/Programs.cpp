#include "support/Programs.h"

#include <QFile>
#include <QtTest>

void writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    if (executable)
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void writeExecutable(const QString &path, const QByteArray &text) { writeFile(path, text, true); }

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

ScopedPath::ScopedPath(const QString &path) : previous(qgetenv("PATH"))
{
    qputenv("PATH", QFile::encodeName(path));
}

ScopedPath::~ScopedPath() { qputenv("PATH", previous); }
