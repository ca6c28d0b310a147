#pragma once

#include "platform/BoundedProcess.h"
#include "platform/Services.h"

// Speaks through espeak-ng. The text goes on standard input, so nothing in it can become an
// option or a command; without the engine or a sound device nothing is heard and nothing fails.
class EspeakSpeech : public Speech
{
public:
    explicit EspeakSpeech(QString program = QStringLiteral("espeak-ng"),
                          int timeoutMs = BoundedProcess::defaultTimeoutMs);

    void speak(const QString &text, Voice voice) override;

    // Writes the speech to this WAV file instead of the sound device (empty: the device).
    void setWaveFile(const QString &path) { waveFile = path; }

    // The arguments for one line in a voice (the text itself is not among them).
    QStringList arguments(Voice voice) const;

    // Whether the engine was found at the last attempt.
    bool engineFound() const { return found; }

private:
    QString program;
    int timeoutMs;
    QString waveFile;
    bool found = true;
    bool missingReported = false;
};
