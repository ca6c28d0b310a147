#include "platform/BoundedProcess.h"

#include "platform/PlatformLog.h"
#include "platform/model/SystemNames.h"

#include <QDeadlineTimer>
#include <QProcess>

#include <atomic>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Counts the calls of expireBounds: a run whose count changed since it started is past its bound.
std::atomic<unsigned> boundsExpired{0};
static_assert(std::atomic<unsigned>::is_always_lock_free);

void signalGroup(qint64 groupId, int signal)
{
    if (groupId > 0)
        ::kill(-pid_t(groupId), signal);
}

void endGroup(QProcess &process, qint64 groupId)
{
    signalGroup(groupId, SIGTERM);
    process.waitForFinished(2000);
    // Whatever ignored the polite request goes now, the leader included.
    signalGroup(groupId, SIGKILL);
    process.waitForFinished(5000);
}

// A command that returned may have left children behind in its group (a script that forked
// and ended): they go with it, asked first, then told.
void endLeftovers(qint64 groupId)
{
    if (groupId <= 0 || ::kill(-pid_t(groupId), 0) != 0)
        return;
    signalGroup(groupId, SIGTERM);
    const QDeadlineTimer grace(500);
    while (!grace.hasExpired() && ::kill(-pid_t(groupId), 0) == 0)
        ::usleep(10'000);
    signalGroup(groupId, SIGKILL);
}

} // namespace

void BoundedProcess::expireBounds() { boundsExpired.fetch_add(1); }

CommandResult BoundedProcess::run() const
{
    // Taken before the program starts, which may end the bound at once.
    const unsigned expiredAtStart = boundsExpired.load();
    CommandResult result;
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!environment.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString &entry : environment)
            env.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
        process.setProcessEnvironment(env);
    }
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
            << QStringLiteral("cannot start %1: %2").arg(SystemNames::quoted(program), process.errorString());
        return result;
    }
    result.started = true;
    const qint64 groupId = process.processId();
    if (sendInput) {
        process.write(input);
        process.closeWriteChannel();
    }

    QByteArray bytes;
    bool cut = false;
    const QDeadlineTimer deadline(timeoutMs);
    while (process.state() != QProcess::NotRunning) {
        const bool pastBound = deadline.hasExpired();
        if (pastBound || boundsExpired.load() != expiredAtStart) {
            result.timedOut = true;
            const QString why = pastBound ? QStringLiteral("after %1 ms").arg(timeoutMs)
                                          : QStringLiteral("when its wait was called off");
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("%1 still running %2; ending it").arg(SystemNames::quoted(program), why);
            endGroup(process, groupId);
            break;
        }
        const int wait = int(qMin<qint64>(deadline.remainingTime(), 100));
        if (output == Output::Discard) {
            process.waitForFinished(wait);
            continue;
        }
        // Read as it comes, so a command that prints without end cannot fill memory.
        // A command that closed its output but runs on gives no more to read: wait for its end
        // instead of asking again at once.
        if (!process.waitForReadyRead(wait))
            process.waitForFinished(qMin(wait, 50));
        bytes += process.read(outputLimit - bytes.size() + 1);
        if (bytes.size() > outputLimit) {
            cut = true;
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("%1 printed more than %2 bytes; ending it")
                       .arg(SystemNames::quoted(program), QString::number(outputLimit));
            endGroup(process, groupId);
            break;
        }
    }
    if (!result.timedOut && !cut)
        endLeftovers(groupId);
    if (output == Output::Collect) {
        if (!cut)
            bytes += process.read(outputLimit - bytes.size() + 1);
        if (bytes.size() > outputLimit) {
            bytes.truncate(outputLimit);
            cut = true;
        }
        result.output = QString::fromLocal8Bit(bytes);
        result.bytes = bytes;
        if (cut) {
            result.cutNote = QStringLiteral("（出力が %1 MiB を超えたため、ここで打ち切りました）\n")
                                 .arg(outputLimit / (1024 * 1024));
            if (!result.output.endsWith(QLatin1Char('\n')))
                result.output += QLatin1Char('\n');
            result.output += result.cutNote;
        }
    }
    return result;
}
