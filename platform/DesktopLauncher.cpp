#include "platform/DesktopLauncher.h"

#include "platform/LauncherTable.h"
#include "platform/PlatformLog.h"

#include <QProcess>
#include <QStandardPaths>

bool DesktopLauncher::launch(const QString &appName)
{
    const LaunchEntry *entry = LauncherTable::find(appName);
    if (!entry) {
        qCWarning(lcPlatform).noquote() << "no program is known for" << appName;
        return false;
    }
    if (!entry->needs.isEmpty() && QStandardPaths::findExecutable(entry->needs).isEmpty()) {
        qCWarning(lcPlatform).noquote() << "cannot start" << entry->appName << ":"
                                        << entry->needs << "is not installed";
        return false;
    }
    QStringList tried;
    for (const LaunchChoice &choice : entry->choices) {
        tried << choice.program;
        const QString path = QStandardPaths::findExecutable(choice.program);
        if (path.isEmpty())
            continue;
        QProcess process;
        process.setProgram(path);
        process.setArguments(choice.arguments);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        if (process.startDetached())
            return true;
        qCWarning(lcPlatform).noquote() << "cannot start" << path << ":" << process.errorString();
    }
    qCWarning(lcPlatform).noquote() << "cannot start" << entry->appName << ": none of"
                                    << tried.join(QLatin1String(", ")) << "is installed";
    return false;
}
