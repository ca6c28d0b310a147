#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The real program, started with a private runtime and temporary folder, headless, with the
// test driver loaded into it (tests/driver/ProcessDriver.cpp) to type, click and report. The
// arguments follow --no-speech; a relative name is read from the working folder (the test's own
// when none is given).
class DrivenProgram
{
public:
    DrivenProgram(const QString &runtime, const QString &temp, const QStringList &extraEnvironment = {},
                  const QStringList &arguments = {}, const QString &workingFolder = {});
    ~DrivenProgram();

    void send(const QString &command) { process.write(command.toUtf8() + '\n'); }
    void signal(int number);
    // Index of the first line from `from` on that starts with prefix, -1 if none yet.
    qsizetype find(const QString &prefix, qsizetype from = 0) const;
    bool running() const { return process.state() == QProcess::Running; }

    QProcess process;
    QStringList lines;  // what the driver said, without its "driver " prefix
};
