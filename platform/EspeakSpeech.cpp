#include "platform/EspeakSpeech.h"

#include "platform/PlatformLog.h"
#include "platform/RunnerProcesses.h"
#include "platform/model/SystemNames.h"

EspeakSpeech::EspeakSpeech(QString program, int timeoutMs)
    : program(std::move(program)), timeoutMs(timeoutMs)
{
}

QStringList EspeakSpeech::arguments(Voice voice) const
{
    // -b 1: the text is UTF-8. --stdin: read the whole text, then speak it as one piece.
    QStringList args{QStringLiteral("-b"), QStringLiteral("1")};
    if (voice == Voice::Japanese)
        args << QStringLiteral("-v") << QStringLiteral("ja");
    if (!waveFile.isEmpty())
        args << QStringLiteral("-w") << waveFile;
    args << QStringLiteral("--stdin");
    return args;
}

void EspeakSpeech::speak(const QString &text, Voice voice)
{
    const QString path = RunnerProcesses::resolve(program);
    found = !path.isEmpty();
    if (!found) {
        if (!missingReported)
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("%1 not found; speech stays silent").arg(SystemNames::quoted(program));
        missingReported = true;
        return;
    }
    BoundedProcess process;
    process.program = path;
    process.arguments = arguments(voice);
    process.input = text.toUtf8();
    process.sendInput = true;
    // The engine complains on stderr when there is no sound device; that is no failure here.
    process.output = BoundedProcess::Output::Discard;
    process.timeoutMs = timeoutMs;
    process.run();
}
