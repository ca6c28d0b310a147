#pragma once

#include "platform/BoundedProcess.h"
#include "platform/Services.h"

// Runs a tool (grep, diff, python) with an argument list; no shell sees the arguments.
class RunnerProcesses : public ProcessRunner
{
public:
    explicit RunnerProcesses(int timeoutMs = BoundedProcess::defaultTimeoutMs);

    // A program not found gives started == false and "<program>: command not found" as its
    // output, as the user would have read it from a shell.
    CommandResult run(const QString &program, const QStringList &arguments) override;

    // The executable a program name stands for: a name with a '/' as it is, any other name
    // looked up on the PATH; "python" is the first of python, python3 found there.
    // Empty when there is none.
    static QString resolve(const QString &program);

private:
    int timeoutMs;
};
