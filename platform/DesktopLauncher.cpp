/*
 * Starts a desktop program found by name in the launcher table, detached, and reports each failure
 * as a warning on the platform log. A required executable is checked first. After that, each
 * choice is tried in table order, and the first that starts returns true.
 */
#include "platform/DesktopLauncher.h"

#include "platform/LauncherTable.h"
#include "platform/PlatformLog.h"
#include "platform/model/SystemNames.h"

#include <QProcess>
#include <QStandardPaths>

bool DesktopLauncher::launch(const QString &appName)
{
    const LaunchEntry *entry = LauncherTable::find(appName);
    if (!entry) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("no program is known for %1").arg(appName);
        return false;
    }
    // When the entry needs a program that is not on the path, no choice is tried at all.
    if (!entry->needs.isEmpty() && QStandardPaths::findExecutable(entry->needs).isEmpty()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("cannot start %1: %2 is not installed").arg(entry->appName, entry->needs);
        return false;
    }
    QStringList tried;
    for (const LaunchChoice &choice : entry->choices) {
        // Recorded before the path lookup, so the final message lists every program tried,
        // including ones that were found but failed to start.
        tried << choice.program;
        const QString path = QStandardPaths::findExecutable(choice.program);
        if (path.isEmpty())
            continue;
        QProcess process;
        process.setProgram(path);
        process.setArguments(choice.arguments);
        // Standard input and output go to the null device; standard error is left as it is.
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        // The program runs on its own. The local QProcess only launches it and is never waited on.
        if (process.startDetached())
            return true;
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("cannot start %1: %2").arg(SystemNames::quoted(path), process.errorString());
    }
    qCWarning(lcPlatform).noquote() << QStringLiteral("cannot start %1: none of %2 is installed")
                                           .arg(entry->appName, tried.join(QLatin1String(", ")));
    return false;
}
