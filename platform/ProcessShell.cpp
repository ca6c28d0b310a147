#include "platform/ProcessShell.h"

ProcessShell::ProcessShell(int timeoutMs) : timeoutMs(timeoutMs) {}

CommandResult ProcessShell::run(const QString &commandLine)
{
    BoundedProcess process;
    process.program = QStringLiteral("/bin/sh");
    process.arguments = {QStringLiteral("-c"), commandLine};
    process.timeoutMs = timeoutMs;
    return process.run();
}
