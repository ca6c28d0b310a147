#include "platform/RunnerProcesses.h"

#include "platform/PlatformLog.h"
#include "platform/model/SystemNames.h"

#include <QFileInfo>
#include <QStandardPaths>

RunnerProcesses::RunnerProcesses(int timeoutMs) : timeoutMs(timeoutMs) {}

QString RunnerProcesses::resolve(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (program.contains(QLatin1Char('/'))) {
        const QFileInfo file(program);
        return file.isFile() && file.isExecutable() ? program : QString();
    }
    QStringList names{program};
    // Systems without Python 2 often have no plain "python".
    if (program == QLatin1String("python"))
        names << QStringLiteral("python3");
    for (const QString &name : names) {
        const QString path = QStandardPaths::findExecutable(name);
        if (!path.isEmpty())
            return path;
    }
    return {};
}

CommandResult RunnerProcesses::run(const QString &program, const QStringList &arguments)
{
    const QString path = resolve(program);
    if (path.isEmpty()) {
        qCWarning(lcPlatform).noquote() << QStringLiteral("%1: not found").arg(SystemNames::quoted(program));
        CommandResult missing;
        missing.output = program + QStringLiteral(": command not found\n");
        return missing;
    }
    BoundedProcess process;
    process.program = path;
    process.arguments = arguments;
    process.timeoutMs = timeoutMs;
    // Byte-wise characters: in a UTF-8 locale grep calls a Shift_JIS or EUC-JP file binary and
    // prints none of its lines; the caller decodes the bytes as a document's.
    if (!qEnvironmentVariableIsSet("LC_ALL"))
        process.environment << QStringLiteral("LC_CTYPE=C");
    else
        process.environment << QStringLiteral("LC_ALL=C");
    return process.run();
}
