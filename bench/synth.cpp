// The note player's engine: soundfont load time off the GUI thread and the memory it adds, how
// long a caller waits while it loads, the time of a note-on call, program changes, how soon a
// note is heard, the audio buffer's latency, and a key typed in the synthesizer window until
// FluidSynth's note-on. Run by hand: QT_QPA_PLATFORM=offscreen bench_synth

#include "app/App.h"
#include "app/Startup.h"
#include "platform/FluidNotePlayer.h"
#include "synth/RAVIR.h"
#include "synth/model/KeyPlay.h"
#include "synth/model/NoteControls.h"
#include "synth/model/NoteRule.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

double msSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

struct Stats
{
    double median, p99, max;
};

Stats stats(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v[v.size() * 99 / 100], v.back()};
}

// Loads an engine, calling it from this thread all the while as a window would.
void load(const char *label, FluidEngine &engine)
{
    const long before = rssKiB();
    const auto start = SteadyClock::now();
    engine.start();
    std::vector<double> calls;
    while (engine.status() == FluidEngine::Status::Loading) {
        const auto call = SteadyClock::now();
        engine.playNote(60, 0);   // dropped until ready, never waits for the loader
        calls.push_back(msSince(call) * 1000.0);
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    const double loadMs = msSince(start);
    const Stats s = stats(calls.empty() ? std::vector<double>{0} : calls);
    std::printf("%-28s load %7.1f ms off the GUI thread, +%6.1f MiB resident; "
                "calls while loading: %zu, max %.1f us\n",
                label, loadMs, (rssKiB() - before) / 1024.0, calls.size(), s.max);
}

// Frames rendered after a note-on until the output is audible.
double msUntilHeard(FluidEngine &engine, int instrument)
{
    engine.allNotesOff();
    engine.render(2 * 44100);
    engine.setInstrument(instrument);
    engine.playNote(72, 100);
    int frames = 0;
    for (; frames < 44100; frames += 64) {
        const QList<float> block = engine.render(64);
        if (std::any_of(block.begin(), block.end(), [](float x) { return std::fabs(x) > 1e-3f; }))
            break;
    }
    engine.playNote(72, 0);
    engine.render(44100);
    return frames * 1000.0 / engine.sampleRate();
}

// A key typed in the real window, through its key handler and the note rule, until the
// engine's note-on has returned.
void keyToNoteOn(FluidEngine &engine)
{
    static SteadyClock::time_point noteOnDone;
    class Timed : public NotePlayer
    {
    public:
        explicit Timed(FluidEngine &engine) : player(engine) {}
        void setInstrument(int instrument) override { player.setInstrument(instrument); }
        void playNote(int note, int velocity) override
        {
            player.playNote(note, velocity);
            if (velocity > 0)
                noteOnDone = SteadyClock::now();
        }
        void allNotesOff() override { player.allNotesOff(); }
        void preloadInstrument(int instrument) override { player.preloadInstrument(instrument); }
        FluidNotePlayer player;
    };
    auto previous = Services::setNotePlayers([&engine] { return std::make_unique<Timed>(engine); });
    Startup::EarlyStartup();
    RAVIR &window = RAVIR::instance();
    const char keys[] = "zxcvbnm,./qwertyuiop";
    std::vector<double> presses;
    for (int i = 0; i < 2000; ++i) {
        const QString text(QChar(keys[i % (sizeof keys - 1)]));
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
        const auto start = SteadyClock::now();
        QApplication::sendEvent(&window, &press);
        presses.push_back(std::chrono::duration<double, std::milli>(noteOnDone - start).count());
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
        QApplication::sendEvent(&window, &release);
        if (i % 64 == 0) {
            engine.render(256);
            QCoreApplication::processEvents();
        }
    }
    const Stats k = stats(presses);
    std::printf("key typed in the window to engine note-on: median %.3f ms, p99 %.3f ms, max %.3f ms (goal < 5 ms)\n",
                k.median, k.p99, k.max);

    // An instrument chosen in the menu (its samples start loading then), and after a pause a
    // key that applies it: from the key until the note-on has reached FluidSynth (the engine
    // has nothing left waiting). Each round takes an instrument not used before.
    auto *menu = static_cast<QComboBox *>(window.MusicPopupMenu().widget());
    const KeyEntry *applying = nullptr;
    for (const KeyEntry &entry : keyTable())
        if (entry.instrument && entry.effect == KeyEffect::Note) {
            applying = &entry;
            break;
        }
    int program = 2;
    for (const int pauseMs : {150, 50, 0}) {
        std::vector<double> chosen, call;
        for (int round = 0; round < 24 && program <= 128; ++round, ++program) {
            if (engine.instrumentLoaded(program))
                continue;
            menu->setCurrentIndex(program - 1);
            emit menu->activated(program - 1);
            std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
            const QString text(QChar(applying->code));
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
            const auto start = SteadyClock::now();
            QApplication::sendEvent(&window, &press);
            call.push_back(msSince(start));
            engine.waitUntilIdle();
            chosen.push_back(msSince(start));
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
            QApplication::sendEvent(&window, &release);
            engine.render(256);
        }
        const Stats c = stats(chosen), g = stats(call);
        std::printf("key %d ms after choosing a new instrument, to note-on in FluidSynth: median %.3f ms, "
                    "p99 %.3f ms, max %.3f ms; the GUI thread's part: max %.3f ms\n",
                    pauseMs, c.median, c.p99, c.max, g.max);
    }
    window.Close();
    QCoreApplication::processEvents();
    Services::setNotePlayers(std::move(previous));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    std::printf("soundfont: %s\n", qPrintable(FluidEngine::defaultSoundfonts().first()));

    {
        // Start-up builds the synthesizer window, ends note 0 twice and closes it: nothing loads.
        const auto start = SteadyClock::now();
        FluidNotePlayer player(FluidEngine::shared());
        player.playNote(0, 0);
        player.playNote(0, 0);
        std::printf("start-up path: player made and two note-offs in %.1f us, engine %s\n", msSince(start) * 1000.0,
                    FluidEngine::shared().status() == FluidEngine::Status::Idle ? "still idle" : "LOADED");
    }

    FluidEngine::Options dynamic;
    dynamic.output = FluidEngine::Output::Buffer;
    FluidEngine dynamicEngine(dynamic);
    load("dynamic sample loading:", dynamicEngine);

    FluidEngine::Options whole = dynamic;
    whole.dynamicSamples = false;
    FluidEngine wholeEngine(whole);
    load("all samples at once:", wholeEngine);
    if (!dynamicEngine.ready() || !wholeEngine.ready()) {
        std::printf("no soundfont: nothing more to measure\n");
        return 1;
    }

    for (FluidEngine *engine : {&dynamicEngine, &wholeEngine}) {
        const char *label = engine == &dynamicEngine ? "dynamic" : "whole";
        std::vector<double> cold, same, back;
        for (int program : {1, 20, 41, 74, 57, 33}) {
            auto start = SteadyClock::now();
            engine->setInstrument(program);
            cold.push_back(msSince(start));
            start = SteadyClock::now();
            engine->setInstrument(program);   // what nearly every press does
            same.push_back(msSince(start));
            engine->setInstrument(program == 1 ? 2 : 1);
            start = SteadyClock::now();
            engine->setInstrument(program);
            back.push_back(msSince(start));
        }
        const Stats c = stats(cold), s = stats(same), b = stats(back);
        std::printf("%-8s program change: new median %.2f ms (max %.2f), same again %.4f ms, back again %.2f ms\n",
                    label, c.median, c.max, s.median, b.median);

        {
            // A thread renders while the GUI thread changes programs. Rendering to a buffer waits
            // for the notes asked before it, so with samples loaded on demand this shows how long
            // a new instrument's load keeps queued notes waiting; the audio device's own thread
            // never waits for the queue. Whole soundfont: how long a render is held up (above
            // the buffer's 11.6 ms it would be heard).
            std::atomic<bool> stop{false};
            std::vector<double> renders;
            std::thread audio([&] {
                do {
                    const auto start = SteadyClock::now();
                    engine->render(256);
                    renders.push_back(msSince(start));
                } while (!stop);
            });
            for (int program : {3, 25, 42, 69, 81, 90, 105, 115}) {
                engine->setInstrument(program);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            stop = true;
            audio.join();
            const Stats r = stats(renders);
            std::printf("%-8s one period rendered while programs change: median %.3f ms, max %.2f ms\n",
                        label, r.median, r.max);
        }

        std::vector<double> calls;
        FluidNotePlayer player(*engine);
        for (int i = 0; i < 2000; ++i) {
            const int note = 48 + i % 36;
            const auto start = SteadyClock::now();
            player.playNote(note, 100);
            calls.push_back(msSince(start) * 1000.0);
            player.playNote(note, 0);
            if (i % 64 == 0)
                engine->render(256);
        }
        const Stats n = stats(calls);
        std::printf("%-8s note-on call: median %.1f us, p99 %.1f us, max %.1f us\n", label, n.median, n.p99, n.max);

        // A pad press through the note rule down to FluidSynth's note-on, as the window makes it.
        class ToPlayer : public NoteTarget
        {
        public:
            explicit ToPlayer(NotePlayer &player) : player(player) {}
            void setInstrument(std::int64_t i) override { player.setInstrument(int(i)); }
            void playNote(std::int64_t n, std::int64_t v) override { player.playNote(int(n), int(v)); }
            void setPadColour(const char *, QColor) override {}
            NotePlayer &player;
        } target(player);
        SoundState state{.MyPitch = 0, .MyVelocity = 112, .LastPitch = 0, .MyInstrument = 1};
        std::vector<double> presses;
        for (int i = 0; i < 2000; ++i) {
            const NoteControl &control = noteControls()[i % noteControls().size()];
            const auto start = SteadyClock::now();
            soundNote(state, control.steps, target);
            presses.push_back(msSince(start) * 1000.0);
            if (i % 64 == 0)
                engine->render(256);
        }
        const Stats p = stats(presses);
        std::printf("%-8s press through the note rule: median %.1f us, p99 %.1f us\n", label, p.median, p.p99);

        std::printf("%-8s heard after note-on (render, presets not used before): music box %.1f ms, "
                    "strings %.1f ms, organ %.1f ms\n",
                    label, msUntilHeard(*engine, 11), msUntilHeard(*engine, 49), msUntilHeard(*engine, 17));
    }

    keyToNoteOn(dynamicEngine);

    FluidEngine device;
    const auto start = SteadyClock::now();
    device.start();
    device.waitUntilSettled();
    const double frames = device.bufferFrames(), rate = device.sampleRate();
    if (device.audioDriver().isEmpty())
        std::printf("audio: no output could be opened here (%.0f ms to find out); configured buffer %g frames "
                    "at %g Hz = %.1f ms\n",
                    msSince(start), frames, rate, rate > 0 ? frames * 1000.0 / rate : 0.0);
    else
        std::printf("audio: %s, buffer %g frames at %g Hz = %.1f ms (ready after %.0f ms)\n",
                    qPrintable(device.audioDriver()), frames, rate, frames * 1000.0 / rate, msSince(start));
    return 0;
}
