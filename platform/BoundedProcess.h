#pragma once

#include "platform/Services.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// One synchronous run of an outside program with an argument list, never through a shell
// unless the program is the shell itself. The program gets its own process group, so that
// ending it after the bounded wait, or once it returns, also ends whatever it started there.
class BoundedProcess
{
public:
    enum class Output { Collect, Discard };

    static constexpr int defaultTimeoutMs = 60'000;
    // More output than this is not kept: the process group is ended and a line says so.
    static constexpr qint64 defaultOutputLimit = 16 * 1024 * 1024;

    QString program;               // a path, or a name looked up on the PATH
    QStringList arguments;
    QStringList environment;       // NAME=value entries set over the program's inherited ones
    QByteArray input;              // written to standard input, which is then closed
    bool sendInput = false;        // false: standard input is /dev/null
    Output output = Output::Collect;  // Collect: stdout and stderr merged and read whole
    int timeoutMs = defaultTimeoutMs;
    qint64 outputLimit = defaultOutputLimit;

    // Reads the output as it comes and waits for the end or the bound; after the bound, or
    // once the output passes its limit, the process group is ended and the output read so far
    // is kept (cut at the limit, with a line saying so). When the program returns, whatever it
    // left running in its group is ended too.
    CommandResult run() const;

    // Ends the wait of every run under way now, as its bound running out would (the warning
    // says the wait was called off): a test ends it once the command has done what the test
    // watches for, instead of racing a short bound. Safe to call from a signal handler.
    static void expireBounds();
};
