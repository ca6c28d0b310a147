#pragma once

#include "platform/BoundedProcess.h"
#include "platform/Services.h"

// Runs the program's own script files (music player and recording control) and waits for
// them, bounded. A missing script does nothing; the scripts' output is not read.
class FileScripts : public ScriptRunner
{
public:
    explicit FileScripts(int timeoutMs = BoundedProcess::defaultTimeoutMs);
    void run(const QString &scriptPath, const QStringList &arguments) override;

    // What the last run did, for diagnostics.
    enum class Outcome { None, Missing, Ran, NotStarted, TimedOut };
    Outcome lastOutcome() const { return outcome; }

private:
    int timeoutMs;
    Outcome outcome = Outcome::None;
};
