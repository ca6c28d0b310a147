#include "platform/BoundedProcess.h"

#include "platform/PlatformLog.h"

#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

void signalGroup(qint64 groupId, int signal)
{
    if (groupId > 0)
        ::kill(-pid_t(groupId), signal);
}

} // namespace

CommandResult BoundedProcess::run() const
{
    CommandResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    // The child leads its own group: ending it later reaches its foreground children too.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    if (!sendInput)
        process.setStandardInputFile(QProcess::nullDevice());
    if (output == Output::Collect) {
        process.setProcessChannelMode(QProcess::MergedChannels);
    } else {
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
    }

    process.start();
    if (!process.waitForStarted()) {
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return result;
    }
    result.started = true;
    const qint64 groupId = process.processId();
    if (sendInput) {
        process.write(input);
        process.closeWriteChannel();
    }

    if (!process.waitForFinished(timeoutMs)) {
        result.timedOut = true;
        qCWarning(lcPlatform).noquote()
            << QStringLiteral("%1 still running after %2 ms; ending it").arg(program).arg(timeoutMs);
        signalGroup(groupId, SIGTERM);
        process.waitForFinished(2000);
        // Whatever ignored the polite request goes now, the leader included.
        signalGroup(groupId, SIGKILL);
        process.waitForFinished(5000);
    }
    if (output == Output::Collect)
        result.output = QString::fromLocal8Bit(process.readAll());
    return result;
}
