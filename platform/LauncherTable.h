#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What "open -a <name>.app" starts on this desktop.
struct LaunchChoice
{
    QString program;           // looked up on the PATH
    QStringList arguments;
};

struct LaunchEntry
{
    QString appName;           // as the program names it, e.g. "Safari.app"
    QString needs;             // a program that must be installed as well (R for its terminal)
    QList<LaunchChoice> choices;  // the first one found on the PATH is started
};

namespace LauncherTable {

const QList<LaunchEntry> &entries();

// The entry for a name, with or without ".app", in any case; null when there is none.
const LaunchEntry *find(const QString &appName);

} // namespace LauncherTable
