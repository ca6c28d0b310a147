/*
 * Builds a BoundedProcess that gives /bin/sh the whole command line as the one argument after -c,
 * with this shell's timeout, and runs it.
 */
#include "platform/ProcessShell.h"

ProcessShell::ProcessShell(int timeoutMs) : timeoutMs(timeoutMs) {}

namespace {

BoundedProcess shellProcess(const QString &commandLine, int timeoutMs)
{
    BoundedProcess process;
    process.program = QStringLiteral("/bin/sh");
    process.arguments = {QStringLiteral("-c"), commandLine};
    process.timeoutMs = timeoutMs;
    return process;
}

} // namespace

CommandResult ProcessShell::run(const QString &commandLine)
{
    return shellProcess(commandLine, timeoutMs).run();
}

void ProcessShell::runDiscardingOutput(const QString &commandLine)
{
    // Same process as run, but its output is discarded and its result dropped.
    BoundedProcess process = shellProcess(commandLine, timeoutMs);
    process.output = BoundedProcess::Output::Discard;
    process.run();
}
