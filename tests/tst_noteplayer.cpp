/*
 * Checks the FluidSynth note player and its engine without a sound device. Each test builds an
 * engine that renders into buffers and sends notes or program changes, either straight to the
 * engine or through a FluidNotePlayer that wraps it. It then renders a span of samples and judges
 * it with SoundAnalysis level or pitch checks. Engines are started and settled before notes are
 * played, except where a test is about calls made before start or with no soundfont. Comparisons
 * across two engines rely on the same input rendering the same buffer.
 */
#include "platform/FluidNotePlayer.h"
#include "support/NotePlayerFakes.h"
#include "support/SoundAnalysis.h"
#include "synth/model/KeyPlay.h"

#include <QtTest>

#include <cmath>
#include <memory>

// The engine rendered into buffers: no audio device is touched.
class TestNotePlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void loudVelocityIsClamped();
    void outOfRangeIsIgnored_data();
    void outOfRangeIsIgnored();
    void programChangeChangesSound();
    void sustainedNoteStops_data();
    void sustainedNoteStops();
    void notesBeforeReadyAreDropped();
    void instrumentBeforeReadyIsKept();
    void missingSoundfontIsSilent();
    void playedKeysAreHeard();
    void instrumentsLoadBehindTheNotes();
    void playersCanBeReplaced();

private:
    // Builds a buffer-output engine, starts it and blocks until it settles. The result of
    // waitUntilSettled is ignored here, so a missing soundfont shows only through ready().
    static std::unique_ptr<FluidEngine> readyEngine();
};

using SoundAnalysis::level;

namespace {

// Sample counts are written as fractions of this rate, so render(rate / 2) asks for 22050 samples.
constexpr int rate = 44100;
// Level a rendered buffer must exceed to count as sounding.
constexpr double audible = 1e-3;
// The engine's idle output is not exactly zero (about 1e-8).
constexpr double silent = 1e-6;

} // namespace

std::unique_ptr<FluidEngine> TestNotePlayer::readyEngine()
{
    FluidEngine::Options options;
    options.output = FluidEngine::Output::Buffer;
    auto engine = std::make_unique<FluidEngine>(options);
    // start must come before waitUntilSettled, which blocks until loading has finished.
    engine->start();
    engine->waitUntilSettled();
    return engine;
}

void TestNotePlayer::initTestCase()
{
    // One probe engine decides for the whole case; a QSKIP in initTestCase skips every test
    // function.
    if (!readyEngine()->ready())
        QSKIP("No General MIDI soundfont is installed (fluid-soundfont-gm)");
}

void TestNotePlayer::loudVelocityIsClamped()
{
    auto engine = readyEngine();
    FluidNotePlayer player(*engine);
    // The velocity slider's loudest position; FluidSynth itself refuses anything above 127.
    player.playNote(60, 154);
    const double loud = level(engine->render(rate / 2));
    QVERIFY2(loud > audible, qPrintable(QString::number(loud)));

    auto reference = readyEngine();
    reference->playNote(60, 127);
    // Compared exactly: the player given 154 must render the same buffer as the engine given 127,
    // so the player clamps rather than dropping or wrapping the velocity.
    QCOMPARE(loud, level(reference->render(rate / 2)));
}

void TestNotePlayer::outOfRangeIsIgnored_data()
{
    QTest::addColumn<int>("note");
    QTest::addColumn<int>("velocity");
    QTest::newRow("note 136 (octave 9, base 88)") << 136 << 64;
    QTest::newRow("note 128") << 128 << 64;
    QTest::newRow("negative note") << -1 << 64;
    // Velocities of 0 and below can only end a note, so these rows must also stay silent.
    QTest::newRow("velocity 0 ends, never starts") << 60 << 0;
    QTest::newRow("negative velocity ends, never starts") << 60 << -5;
}

void TestNotePlayer::outOfRangeIsIgnored()
{
    QFETCH(int, note);
    QFETCH(int, velocity);
    auto engine = readyEngine();
    // Sent to the engine directly, so the engine itself must reject these values.
    engine->playNote(note, velocity);
    QVERIFY(level(engine->render(rate / 4)) < silent);
}

void TestNotePlayer::programChangeChangesSound()
{
    auto piano = readyEngine();
    auto flute = readyEngine();
    // A temporary player sets the program and is destroyed at the end of the statement; the
    // program must outlive it for the flute to differ.
    FluidNotePlayer(*flute).setInstrument(74);
    piano->playNote(72, 100);
    flute->playNote(72, 100);
    const QList<float> a = piano->render(rate / 2);
    const QList<float> b = flute->render(rate / 2);
    QList<float> difference(a.size());
    for (qsizetype i = 0; i < a.size(); ++i)
        difference[i] = a[i] - b[i];
    QVERIFY(level(b) > audible);
    // Sample-wise difference: the flute must differ from the piano by more than 30% of the piano's
    // level, not merely be audible.
    QVERIFY2(level(difference) > 0.3 * level(a), "the flute sounds like the piano");

    // Out-of-range programs leave the instrument as it was.
    auto kept = readyEngine();
    kept->setInstrument(74);
    // Program 0 is refused like 129, so the engine stays on 74 and renders exactly the flute
    // buffer b.
    kept->setInstrument(0);
    kept->setInstrument(129);
    kept->playNote(72, 100);
    QCOMPARE(kept->render(rate / 2), b);
}

void TestNotePlayer::sustainedNoteStops_data()
{
    QTest::addColumn<bool>("playerGoes");
    QTest::newRow("the player goes away") << true;
    QTest::newRow("all notes off on request") << false;
}

void TestNotePlayer::sustainedNoteStops()
{
    QFETCH(bool, playerGoes);
    auto engine = readyEngine();
    auto player = std::make_unique<FluidNotePlayer>(*engine);
    player->setInstrument(20);   // church organ: sounds for as long as the key is held
    player->playNote(60, 100);
    const QList<float> held = engine->render(2 * rate);
    // The organ must still be sounding at the 3 * rate / 2 offset into the held two seconds, so
    // the silence checked later comes from the stop.
    QVERIFY(level(held, 3 * rate / 2) > audible);

    // Both rows must silence the held note: destroying the player or calling allNotesOff.
    if (playerGoes)
        player.reset();
    else
        player->allNotesOff();
    const QList<float> after = engine->render(2 * rate);
    // What is left is the reverb's tail, some 80 dB down.
    QVERIFY2(level(after, 3 * rate / 2) < 1e-4, qPrintable(QString::number(level(after, 3 * rate / 2))));
}

void TestNotePlayer::notesBeforeReadyAreDropped()
{
    FluidEngine::Options options;
    options.output = FluidEngine::Output::Buffer;
    FluidEngine engine(options);
    FluidNotePlayer player(engine);
    // Start-up sends its note-offs before anything is loaded; a note then is not kept either.
    player.playNote(0, 0);
    player.playNote(60, 100);
    // Player calls do not start the engine; it stays Idle until start().
    QCOMPARE(engine.status(), FluidEngine::Status::Idle);
    QVERIFY(level(engine.render(rate / 10)) < silent);

    engine.start();
    QVERIFY(engine.waitUntilSettled());
    // The note sent before start is not replayed once the soundfont is ready.
    QVERIFY(level(engine.render(rate / 2)) < silent);
    player.playNote(60, 100);
    QVERIFY(level(engine.render(rate / 2)) > audible);
}

void TestNotePlayer::instrumentBeforeReadyIsKept()
{
    FluidEngine::Options options;
    options.output = FluidEngine::Output::Buffer;
    FluidEngine early(options);
    // The program set before start must be applied once loading finishes, giving exactly the
    // buffer of an engine set after it was ready.
    early.setInstrument(74);
    early.start();
    QVERIFY(early.waitUntilSettled());
    early.playNote(72, 100);

    auto late = readyEngine();
    late->setInstrument(74);
    late->playNote(72, 100);
    QCOMPARE(early.render(rate / 2), late->render(rate / 2));
}

void TestNotePlayer::missingSoundfontIsSilent()
{
    FluidEngine::Options options;
    options.output = FluidEngine::Output::Buffer;
    options.soundfonts = {QStringLiteral("/nonexistent/none.sf2")};
    FluidEngine engine(options);
    engine.start();
    // waitUntilSettled reports failure when no soundfont loads, and the status then says why.
    QVERIFY(!engine.waitUntilSettled());
    QCOMPARE(engine.status(), FluidEngine::Status::NoSoundfont);
    FluidNotePlayer player(engine);
    player.setInstrument(5);
    player.playNote(60, 100);
    // Program changes and notes on an engine without a soundfont produce nothing audible.
    QVERIFY(level(engine.render(rate / 10)) < silent);
}

void TestNotePlayer::playedKeysAreHeard()
{
    // The keyboard's rule through a real player: each key ends the note before it.
    class ToPlayer : public NoteTarget
    {
    public:
        explicit ToPlayer(NotePlayer &player) : player(player) {}
        // Adapts the keyboard's 64-bit NoteTarget calls to the player's int calls.
        void setInstrument(std::int64_t instrument) override { player.setInstrument(int(instrument)); }
        void playNote(std::int64_t note, std::int64_t velocity) override { player.playNote(int(note), int(velocity)); }
        void setPadColour(const char *, QColor) override {}

    private:
        NotePlayer &player;
    };

    auto engine = readyEngine();
    FluidNotePlayer player(*engine);
    ToPlayer target(player);
    // Velocity 154 goes through the player's clamp, and MyInstrument selects program 74 for every
    // key.
    SoundState state{.MyPitch = 0, .MyVelocity = 154, .LastPitch = 0, .MyInstrument = 74};
    // Each press gives a key, an octave slider position and the note expected; 'x' at slider 5
    // gives 60 and at slider 4 gives 48, one octave of 12 lower.
    const struct { char key; int octaveSlider; int heard; } presses[] = {
        {'x', 5, 60}, {'v', 5, 64}, {'n', 5, 67}, {'.', 5, 72}, {'x', 4, 48}, {'m', 6, 81}};
    QList<int> heard, expected;
    for (const auto &press : presses) {
        // The pitch is derived from the slider and the previous pitch before every key, as the
        // keyboard would do it.
        state.MyPitch = pitchForSlider(press.octaveSlider, state.MyPitch);
        pressKey(*keyEntry(press.key), state, target);
        const QList<float> sound = engine->render(rate / 2);
        // Identifies the pitch heard in the half second just rendered.
        heard << SoundAnalysis::heardNote(sound, rate, rate / 5, rate / 2);
        expected << press.heard;
    }
    QCOMPARE(heard, expected);

    // The space bar ends the last note.
    pressKey(*keyEntry(' '), state, target);
    // A second is rendered first so the release can die away before the level is measured.
    engine->render(rate);
    QVERIFY(level(engine->render(rate / 2)) < 1e-4);
}

void TestNotePlayer::instrumentsLoadBehindTheNotes()
{
    auto engine = readyEngine();
    // Only instrument 1 is loaded when the engine becomes ready; others load on demand.
    QVERIFY(engine->instrumentLoaded(1));
    QVERIFY(!engine->instrumentLoaded(74));
    engine->preloadInstrument(74);
    QVERIFY(engine->waitUntilIdle());
    QVERIFY(engine->instrumentLoaded(74));

    // A note on an instrument never loaded sounds as one loaded ahead does, only later.
    auto reference = readyEngine();
    reference->preloadInstrument(41);
    QVERIFY(reference->waitUntilIdle());
    reference->setInstrument(41);
    reference->playNote(67, 100);
    auto cold = readyEngine();
    cold->setInstrument(41);
    cold->playNote(67, 100);
    // Compared exactly, so loading on demand must leave the rendered buffer the same as preloading
    // did.
    QCOMPARE(cold->render(rate / 2), reference->render(rate / 2));

    // A note ends on the instrument it began on, whatever was chosen since (organ: it holds).
    auto organ = readyEngine();
    organ->setInstrument(20);
    organ->playNote(60, 100);
    organ->setInstrument(1);
    organ->playNote(64, 100);
    // The note-off for 60 must reach instrument 20 although 1 is now selected; otherwise the organ
    // keeps sounding and the final level stays high.
    organ->playNote(60, 0);
    organ->playNote(64, 0);
    organ->render(2 * rate);
    QVERIFY(level(organ->render(rate / 2)) < 1e-4);

    // The same key struck again on another instrument ends its first note.
    auto twice = readyEngine();
    twice->setInstrument(20);
    twice->playNote(60, 100);
    twice->setInstrument(1);
    twice->playNote(60, 100);
    // Only one note-off is sent, so the second strike must already have ended the organ's note.
    twice->playNote(60, 0);
    twice->render(2 * rate);
    QVERIFY(level(twice->render(rate / 2)) < 1e-4);
}

void TestNotePlayer::playersCanBeReplaced()
{
    {
        // For its scope, Services::makeNotePlayer hands out fakes that log each call into
        // events().
        ScopedNotePlayers fakes;
        auto player = Services::makeNotePlayer();
        player->setInstrument(20);
        player->playNote(60, 154);
        player->playNote(60, 0);
        player->allNotesOff();
        player.reset();
        // The log keeps call order, and "gone" records the player's destruction.
        QCOMPARE(fakes.events(), (QStringList{"instrument 20", "on 60 154", "off 60", "all off", "gone"}));
        // The real engine stays unloaded while fakes stand in for it.
        Services::makeNotePlayer()->load();
        QCOMPARE(*fakes.loads, QStringList{"load"});
        // Loading through a fake must not start the shared real engine.
        QCOMPARE(FluidEngine::shared().status(), FluidEngine::Status::Idle);
    }
    // Once the fakes' scope ends, the factory returns the real FluidNotePlayer again.
    auto real = Services::makeNotePlayer();
    QVERIFY(dynamic_cast<FluidNotePlayer *>(real.get()));
}

QTEST_GUILESS_MAIN(TestNotePlayer)
#include "tst_noteplayer.moc"
