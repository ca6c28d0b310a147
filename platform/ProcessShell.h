#pragma once

#include "platform/BoundedProcess.h"
#include "platform/Services.h"

// Runs a command line through /bin/sh -c; only for the jobs whose very purpose is running a
// command line. The text is one argument of the shell, never spliced into another line.
class ProcessShell : public Shell
{
public:
    explicit ProcessShell(int timeoutMs = BoundedProcess::defaultTimeoutMs);
    CommandResult run(const QString &commandLine) override;
    void runDiscardingOutput(const QString &commandLine) override;

private:
    int timeoutMs;
};
