#include "platform/EspeakSpeech.h"
#include "platform/RunnerProcesses.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QtEndian>
#include <QtTest>

#include <cstdio>
#include <functional>
#include <unistd.h>

Q_DECLARE_METATYPE(Voice)

namespace {

struct WaveSummary
{
    bool valid = false;
    qint64 samples = 0;
    int peak = 0;           // largest absolute 16-bit sample
    qint64 loudSamples = 0; // samples above a tenth of full scale
};

// Reads a 16-bit PCM WAV file, as the engine writes it.
WaveSummary readWave(const QString &path)
{
    WaveSummary summary;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return summary;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE")
        return summary;
    int bitsPerSample = 0;
    qsizetype at = 12;
    while (at + 8 <= bytes.size()) {
        const QByteArray id = bytes.mid(at, 4);
        const quint32 size = qFromLittleEndian<quint32>(bytes.constData() + at + 4);
        const qsizetype body = at + 8;
        if (id == "fmt " && size >= 16)
            bitsPerSample = qFromLittleEndian<quint16>(bytes.constData() + body + 14);
        if (id == "data") {
            if (bitsPerSample != 16)
                return summary;
            // The engine may leave the size open when it streams; take what is there.
            const qsizetype end = qMin<qsizetype>(bytes.size(), size ? body + size : bytes.size());
            for (qsizetype i = body; i + 1 < end; i += 2) {
                const int sample = qAbs(int(qFromLittleEndian<qint16>(bytes.constData() + i)));
                summary.peak = qMax(summary.peak, sample);
                summary.loudSamples += sample > 3276;
                ++summary.samples;
            }
            summary.valid = true;
            return summary;
        }
        at = body + size + (size & 1);
    }
    return summary;
}

// What reaches the test's own standard error while `run` runs.
QByteArray standardErrorOf(const std::function<void()> &run)
{
    QTemporaryFile file;
    if (!file.open())
        return "cannot catch standard error";
    std::fflush(stderr);
    const int saved = ::dup(STDERR_FILENO);
    ::dup2(file.handle(), STDERR_FILENO);
    run();
    std::fflush(stderr);
    ::dup2(saved, STDERR_FILENO);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}

} // namespace

class TestSpeech : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textGoesOnStandardInput_data();
    void textGoesOnStandardInput();
    void realEngineSpeaksText_data();
    void realEngineSpeaksText();
    void withoutEngineNothingHappens();
    void withoutSoundDeviceNothingFails();
    void speechEndsAfterBound();
    void speechEndsAtItsRealBound();
    void fakeRecordsLines();

private:
    bool haveEngine = false;
    // The engines run until they end, however slowly the machine starts them; only one that
    // stands still is called hung.
    ProgressWatch watch;
};

void TestSpeech::initTestCase()
{
    haveEngine = !RunnerProcesses::resolve(QStringLiteral("espeak-ng")).isEmpty();
    QVERIFY(dynamic_cast<EspeakSpeech *>(&Services::speech()));
    QVERIFY(endBoundsOnSignal());
}

void TestSpeech::textGoesOnStandardInput_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Voice>("voice");
    QTest::addColumn<QStringList>("arguments");
    const QStringList plain{"-b", "1", "--stdin"};
    const QStringList japanese{"-b", "1", "-v", "ja", "--stdin"};
    QTest::newRow("welcome") << "Welcome to Virid-TEXT VEDE!" << Voice::Default << plain;
    QTest::newRow("cat line") << "最近花粉症気味なんだmyam" << Voice::Japanese << japanese;
    QTest::newRow("separator") << "; rm -rf x" << Voice::Default << plain;
    QTest::newRow("substitution") << "$(touch y)" << Voice::Japanese << japanese;
    QTest::newRow("quotes") << "\"double\" 'single' `back`" << Voice::Default << plain;
    QTest::newRow("leading -n") << "-n hello" << Voice::Default << plain;
    QTest::newRow("leading --") << "--help -w /tmp/x.wav" << Voice::Default << plain;
    QTest::newRow("several lines") << "one\ntwo\n" << Voice::Default << plain;
    QTest::newRow("empty") << "" << Voice::Japanese << japanese;
}

void TestSpeech::textGoesOnStandardInput()
{
    QFETCH(QString, text);
    QFETCH(Voice, voice);
    QFETCH(QStringList, arguments);
    // An engine that only notes what it was given.
    QTemporaryDir dir;
    const QString engine = dir.filePath(QStringLiteral("engine"));
    QVERIFY(writeExecutable(engine, "#!/bin/sh\n"
                            "printf '%s\\n' \"$@\" > \"$(dirname \"$0\")/args\"\n"
                            "cat > \"$(dirname \"$0\")/input\"\n"));
    EspeakSpeech speech(engine, untilTheEnd);
    speech.speak(text, voice);
    QCOMPARE(QString::fromUtf8(readAll(dir.filePath("args"))).split('\n', Qt::SkipEmptyParts), arguments);
    QCOMPARE(readAll(dir.filePath("input")), text.toUtf8());
}

void TestSpeech::realEngineSpeaksText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<Voice>("voice");
    QTest::newRow("welcome") << "Welcome to Virid-TEXT VEDE!" << Voice::Default;
    QTest::newRow("Japanese voice") << "こんにちは、実はコンタクト入れてるmyam" << Voice::Japanese;
    QTest::newRow("separator") << "; rm -rf x" << Voice::Default;
    QTest::newRow("substitution") << "$(touch y)" << Voice::Japanese;
    QTest::newRow("backquotes") << "`touch z` done" << Voice::Default;
    QTest::newRow("quotes") << "\"double\" and 'single" << Voice::Default;
    QTest::newRow("leading -n") << "-n hello" << Voice::Default;
    QTest::newRow("pipe") << "hello | tee w" << Voice::Japanese;
}

void TestSpeech::realEngineSpeaksText()
{
    if (!haveEngine)
        QSKIP("espeak-ng is not installed");
    QFETCH(QString, text);
    QFETCH(Voice, voice);
    QTemporaryDir work;
    QTemporaryDir out;
    QVERIFY(QDir(work.path()).mkdir(QStringLiteral("x")));
    QFile keep(work.filePath(QStringLiteral("x/keep")));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(work.path());

    EspeakSpeech speech(QStringLiteral("espeak-ng"), untilTheEnd);
    const QString wave = out.filePath(QStringLiteral("speech.wav"));
    speech.setWaveFile(wave);
    speech.speak(text, voice);
    QDir::setCurrent(previous);

    const WaveSummary summary = readWave(wave);
    QVERIFY(summary.valid);
    // Sound came out: a good part of a second of speech, not silence.
    QVERIFY2(summary.samples > 5000, qPrintable(QString::number(summary.samples)));
    QVERIFY2(summary.peak > 3000, qPrintable(QString::number(summary.peak)));
    QVERIFY(summary.loudSamples > 500);
    // Nothing in the text ran: the work folder holds only what the test put there.
    QCOMPARE(QDir(work.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"x"});
    QVERIFY(QFile::exists(work.filePath(QStringLiteral("x/keep"))));
}

void TestSpeech::withoutEngineNothingHappens()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no-such-engine-vede.*not found"));
    EspeakSpeech speech(QStringLiteral("no-such-engine-vede"));
    speech.speak(QStringLiteral("hello"), Voice::Default);
    QVERIFY(!speech.engineFound());
    // Reported once, not at every line.
    QTest::failOnWarning(QRegularExpression("no-such-engine-vede"));
    speech.speak(QStringLiteral("こんにちは"), Voice::Japanese);
    QVERIFY(!speech.engineFound());
}

void TestSpeech::withoutSoundDeviceNothingFails()
{
    if (!haveEngine)
        QSKIP("espeak-ng is not installed");
    // No sound server and no sound card, whatever this machine has: the engine complains on its
    // standard error and the line is simply not heard. The complaint reaches neither the user's
    // terminal nor the log, and the engine still counts as found.
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath(QStringLiteral("no-cards.conf")), ""));
    const QByteArray alsa = qgetenv("ALSA_CONFIG_PATH");
    const QByteArray pulse = qgetenv("PULSE_SERVER");
    qputenv("ALSA_CONFIG_PATH", QFile::encodeName(dir.filePath(QStringLiteral("no-cards.conf"))));
    qputenv("PULSE_SERVER", QFile::encodeName(QStringLiteral("unix:") + dir.filePath(QStringLiteral("none"))));
    auto restore = qScopeGuard([&] {
        qputenv("ALSA_CONFIG_PATH", alsa);
        qputenv("PULSE_SERVER", pulse);
        if (alsa.isNull())
            qunsetenv("ALSA_CONFIG_PATH");
        if (pulse.isNull())
            qunsetenv("PULSE_SERVER");
    });
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    EspeakSpeech speech(QStringLiteral("espeak-ng"), untilTheEnd);
    const QByteArray complaints = standardErrorOf([&speech] {
        speech.speak(QStringLiteral("Welcome to Virid-TEXT VEDE!"), Voice::Default);
        speech.speak(QStringLiteral("こんにちは"), Voice::Japanese);
    });
    QVERIFY2(complaints.isEmpty(), complaints.constData());
    QVERIFY(speech.engineFound());
}

void TestSpeech::speechEndsAfterBound()
{
    // An engine that hangs: it says it has started, then would run on for half a minute and
    // leave a mark. The bound ends it when it says so (it has no time of its own), its
    // whole group with it, so the mark never comes.
    QTemporaryDir dir;
    const QString engine = dir.filePath(QStringLiteral("stuck-engine"));
    QVERIFY(writeExecutable(engine, "#!/bin/sh\n"
                                    "here=$(dirname \"$0\")\n"
                                    "echo $$ > \"$here/pid\"\n"
                                    "kill -USR1 $PPID\n"
                                    "sleep 30\n"
                                    "touch \"$here/ended by itself\"\n"));
    EspeakSpeech speech(engine, untilTheEnd);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("/stuck-engine still running when its wait "
                                                                          "was called off; ending it$")));
    speech.speak(QStringLiteral("hello"), Voice::Default);
    QVERIFY(speech.engineFound());
    const qint64 pid = readAll(dir.filePath(QStringLiteral("pid"))).trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(waitUntil([pid] { return processGone(pid); }));
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ended by itself"))));
}

void TestSpeech::speechEndsAtItsRealBound()
{
    // Nothing but the bound's own time ends this wait: an engine that would speak for a minute
    // and then leave a mark is ended at 300 ms, and the warning says so. Had it run its course,
    // there would be no warning and the mark would be there.
    QTemporaryDir dir;
    const QString engine = dir.filePath(QStringLiteral("stuck-engine"));
    QVERIFY(writeExecutable(engine, "#!/bin/sh\n"
                                    "sleep 60\n"
                                    "touch \"$(dirname \"$0\")/ended by itself\"\n"));
    EspeakSpeech speech(engine, 300);
    QTest::ignoreMessage(QtWarningMsg,
                         QRegularExpression(QStringLiteral("/stuck-engine still running after 300 ms; ending it$")));
    speech.speak(QStringLiteral("hello"), Voice::Default);
    QVERIFY(speech.engineFound());
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("ended by itself"))));
}

void TestSpeech::fakeRecordsLines()
{
    ScopedFakes fakes;
    Services::speech().speak(QStringLiteral("Welcome"), Voice::Default);
    Services::speech().speak(QStringLiteral("にゃ"), Voice::Japanese);
    QCOMPARE(fakes.speech->spoken.size(), 2);
    QCOMPARE(fakes.speech->spoken[1].text, QStringLiteral("にゃ"));
    QCOMPARE(fakes.speech->spoken[1].voice, Voice::Japanese);
}

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
