/*
 * Runs a script file through a BoundedProcess that discards output and stops at timeoutMs, and
 * records in outcome whether the file was missing, could not start, timed out or ran.
 */
#include "platform/FileScripts.h"

#include "platform/PlatformLog.h"
#include "platform/model/SystemNames.h"

#include <QFileInfo>

FileScripts::FileScripts(int timeoutMs) : timeoutMs(timeoutMs) {}

void FileScripts::run(const QString &scriptPath, const QStringList &arguments)
{
    const QFileInfo file(scriptPath);
    if (!file.isFile()) {
        qCDebug(lcPlatform).noquote() << QStringLiteral("no script %1").arg(SystemNames::quoted(scriptPath));
        outcome = Outcome::Missing;
        return;
    }
    BoundedProcess process;
    process.output = BoundedProcess::Output::Discard;
    process.timeoutMs = timeoutMs;
    if (file.isExecutable()) {
        process.program = file.absoluteFilePath();
        process.arguments = arguments;
    } else {
        // A copy that lost its execute bit is still one of our shell scripts.
        process.program = QStringLiteral("/bin/sh");
        // The script path becomes the shell's first argument, so the caller's arguments follow it
        // as the script's positional parameters.
        process.arguments = QStringList{file.absoluteFilePath()} + arguments;
    }
    const CommandResult result = process.run();
    // Ran only means the process started and ended within the bound; no other field of the result
    // is looked at.
    outcome = !result.started ? Outcome::NotStarted
              : result.timedOut ? Outcome::TimedOut
                                : Outcome::Ran;
}
