/*
 * Drives one FluidSynth synthesizer from two threads: the GUI thread calls setInstrument, playNote
 * and allNotesOff, and a worker started once runs load and then serve. load builds the
 * synthesizer, loads the first soundfont that exists, opens an audio driver unless rendering to a
 * buffer, and only then sets Ready. Each General MIDI program keeps its own channel, and
 * noteChannel remembers where each key began. Under lock, post applies an event at once unless a
 * sample load holds the queue; in that case serve applies it in order after the load.
 */
#include "platform/FluidNotePlayer.h"

#include "platform/PlatformLog.h"
#include "platform/model/SystemNames.h"

#include <QDir>
#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

constexpr int channel = 0;

// FluidSynth reports every failed driver and missing file on stderr itself; the engine says
// once what it could not do, so the library's own lines are dropped.
void quietFluidLog(int, const char *, void *) {}

// The log functions are process-wide, so they are set once however many engines load.
void silenceFluidLog()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, quietFluidLog, nullptr);
    });
}

} // namespace

struct FluidEngine::Fluid
{
    fluid_settings_t *settings = nullptr;
    fluid_synth_t *synth = nullptr;
    fluid_audio_driver_t *driver = nullptr;
    // A silent second synthesizer on the same soundfont reads an instrument's samples into the
    // library's process-wide sample cache; the sounding one then takes them from there. Reading
    // through the sounding synthesizer would hold its lock, and every note, for the whole read.
    fluid_settings_t *readerSettings = nullptr;
    fluid_synth_t *reader = nullptr;
    QString soundfont;
    QString driverName;

    // The driver pulls audio from the synthesizer, so it goes first; each synthesizer goes before
    // the settings it was made from.
    ~Fluid()
    {
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
        if (reader)
            delete_fluid_synth(reader);
        if (readerSettings)
            delete_fluid_settings(readerSettings);
    }
};

namespace {

// Program 1..128 sounds on channel program - 1.
constexpr int channels = 128;
// Program 1 sounds on channel 0 and program 128 on channel 127; callers keep program in 1..128.
int channelOf(int program) { return program - 1; }

} // namespace

FluidEngine::FluidEngine(Options options) : options(std::move(options)) {}

FluidEngine::FluidEngine() : FluidEngine(Options{}) {}

// stopping is set under the lock that serve holds when it checks it before waiting, so the wake
// cannot be missed; the join lets a running load finish before the synthesizer is silenced and
// freed.
FluidEngine::~FluidEngine()
{
    {
        std::lock_guard guard(lock);
        stopping = true;
    }
    wake.notify_all();
    if (worker.joinable())
        worker.join();
    if (fluid && fluid->synth)
        fluid_synth_all_sounds_off(fluid->synth, -1);
}

FluidEngine &FluidEngine::shared()
{
    // Never destroyed: players held by windows that outlive static destruction still reach it.
    static FluidEngine *engine = new FluidEngine;
    return *engine;
}

QStringList FluidEngine::defaultSoundfonts()
{
    return {QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
            QStringLiteral("/usr/share/soundfonts/default.sf2"),
            QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2"),
            QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2")};
}

void FluidEngine::start()
{
    // state becomes Loading before the thread exists, so a waitUntilSettled right after start
    // already waits.
    std::call_once(started, [this] {
        state = Status::Loading;
        worker = std::thread([this] { load(); });
    });
}

bool FluidEngine::waitUntilSettled(int timeoutMs) const
{
    // Polls every millisecond while Loading; an engine that was never started stays Idle and
    // returns false at once.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (state.load() == Status::Loading && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

bool FluidEngine::idle() const { return pending.empty() && wanted.empty() && !loadingProgram; }

bool FluidEngine::waitUntilIdle(int timeoutMs)
{
    // Each of the two waits may take up to timeoutMs, so the whole call can take twice that.
    if (!waitUntilSettled(timeoutMs))
        return false;
    std::unique_lock guard(lock);
    return settled.wait_for(guard, std::chrono::milliseconds(timeoutMs), [this] { return idle(); });
}

bool FluidEngine::instrumentLoaded(int program) const
{
    return program >= 1 && program <= 128 && loaded[program - 1].load();
}

namespace {

fluid_settings_t *newSettings(bool dynamicSamples, int midiChannels)
{
    fluid_settings_t *settings = new_fluid_settings();
    if (settings) {
        fluid_settings_setint(settings, "synth.dynamic-sample-loading", dynamicSamples ? 1 : 0);
        fluid_settings_setint(settings, "synth.midi-channels", midiChannels);
    }
    return settings;
}

} // namespace

void FluidEngine::load()
{
    silenceFluidLog();
    auto f = std::make_unique<Fluid>();
    // One MIDI channel per program, 128 in all, so each instrument keeps its preset selected on
    // its own channel.
    f->settings = newSettings(options.dynamicSamples, channels);
    if (f->settings) {
        fluid_settings_setint(f->settings, "audio.period-size", options.periodSize);
        fluid_settings_setint(f->settings, "audio.periods", options.periods);
        f->synth = new_fluid_synth(f->settings);
    }
    // Without a synthesizer fluid stays null and ready() stays false, so every later note and
    // query is dropped.
    if (!f->synth) {
        qCWarning(lcPlatform) << "Sound: FluidSynth could not start; notes stay silent";
        state = Status::Failed;
        return;
    }
    // Channel 10 is the drum kit's by default; here it is one more instrument's.
    fluid_synth_set_channel_type(f->synth, 9, CHANNEL_TYPE_MELODIC);

    const auto found = std::find_if(options.soundfonts.cbegin(), options.soundfonts.cend(),
                                    [](const QString &path) { return QFileInfo(path).isFile(); });
    if (found == options.soundfonts.cend()
        || fluid_synth_sfload(f->synth, QFile::encodeName(*found).constData(), 1) == FLUID_FAILED) {
        const bool missing = found == options.soundfonts.cend();
        QStringList looked;
        // Read only: a detached copy would leave found pointing into the old list.
        for (const QString &path : std::as_const(options.soundfonts))
            looked << SystemNames::quoted(path);
        qCWarning(lcPlatform).noquote()
            << (missing
                    ? QStringLiteral("Sound: no General MIDI soundfont found (%1); notes stay silent")
                          .arg(looked.join(QStringLiteral(", ")))
                    : QStringLiteral("Sound: the soundfont %1 could not be read; notes stay silent")
                          .arg(SystemNames::quoted(*found)));
        // The synthesizer is kept so the destructor can silence it; NoSoundfont keeps ready()
        // false, so no note reaches it.
        fluid = std::move(f);
        state = Status::NoSoundfont;
        return;
    }
    f->soundfont = *found;

    if (options.dynamicSamples) {
        // The reader needs only one channel to select each preset; 16 voices without reverb or
        // chorus keep it small. If it cannot read the soundfont, it is dropped and loadProgram
        // selects presets on the sounding synthesizer alone.
        f->readerSettings = newSettings(true, 16);
        if (f->readerSettings) {
            fluid_settings_setint(f->readerSettings, "synth.polyphony", 16);
            fluid_settings_setint(f->readerSettings, "synth.reverb.active", 0);
            fluid_settings_setint(f->readerSettings, "synth.chorus.active", 0);
            f->reader = new_fluid_synth(f->readerSettings);
        }
        if (f->reader && fluid_synth_sfload(f->reader, QFile::encodeName(*found).constData(), 1) == FLUID_FAILED) {
            delete_fluid_synth(f->reader);
            f->reader = nullptr;
        }
    }

    if (options.output == Output::Audio) {
        // Chosen one by one: the library's own default may try JACK, whose start can hang.
        for (const char *name : {"pulseaudio", "pipewire", "alsa"}) {
            // A name the library rejects is skipped and the next one is tried; the first driver
            // that opens wins. Buffer output opens none, so audioDriver stays empty.
            if (fluid_settings_setstr(f->settings, "audio.driver", name) != FLUID_OK)
                continue;
            // ALSA prints its own lines for every missing card; with no sound card there is
            // nothing for it to open.
            if (qstrcmp(name, "alsa") == 0 && QDir(QStringLiteral("/dev/snd")).entryList({QStringLiteral("pcmC*")}, QDir::System).isEmpty())
                continue;
            if ((f->driver = new_fluid_audio_driver(f->settings, f->synth))) {
                f->driverName = QString::fromLatin1(name);
                break;
            }
        }
        if (!f->driver)
            qCWarning(lcPlatform) << "Sound: no audio output (PulseAudio, PipeWire, ALSA) could be opened; notes stay silent";
    }
    // fluid is set before state becomes Ready, so a thread that sees ready() also sees the
    // handles.
    fluid = std::move(f);

    // The instrument chosen so far is loaded before the first note is let through.
    int first = 0;
    {
        std::lock_guard guard(lock);
        // setInstrument before Ready only stores the number, so it is read here under the lock,
        // while its samples load without it.
        first = instrument;
    }
    loadProgram(first);

    std::unique_lock guard(lock);
    // If setInstrument changed the program during that load, say from 1 to 41 with 41 not loaded,
    // a Program event is queued so serve loads 41 before any note; Ready is set under the lock, so
    // no note gets in ahead of it.
    if (!loaded[instrument - 1])
        pending.push_back({Event::Program, instrument});
    state = Status::Ready;
    serve(guard);
}

void FluidEngine::serve(std::unique_lock<std::mutex> &guard)
{
    while (!stopping) {
        int program = 0;
        if (!pending.empty()) {
            const Event event = pending.front();
            // The Program event stays at the front while its samples load, so notes posted
            // meanwhile see a non-empty queue and wait behind it; on the next pass it is loaded,
            // then applied and popped.
            if (event.kind == Event::Program && !loaded[event.value - 1]) {
                program = event.value;
            } else {
                apply(event);
                pending.pop_front();
                continue;
            }
        } else if (!wanted.empty()) {
            // Preloads run only when no event waits; a program already loaded by an earlier
            // request is skipped.
            program = wanted.front();
            wanted.erase(wanted.begin());
            if (loaded[program - 1])
                continue;
        } else {
            // Reached only with both queues empty, which is what waitUntilIdle and render wait on.
            settled.notify_all();
            wake.wait(guard);
            continue;
        }
        loadingProgram = true;
        // The lock is dropped for the load so the GUI thread can keep posting; loadingProgram
        // keeps idle() false meanwhile.
        guard.unlock();
        loadProgram(program);
        guard.lock();
        loadingProgram = false;
    }
}

void FluidEngine::loadProgram(int program)
{
    // Only the worker sets loaded, so this check and the store below cannot race with another
    // load.
    if (loaded[program - 1])
        return;
    if (fluid->reader)
        fluid_synth_program_change(fluid->reader, 0, program - 1);
    // Taken from the cache now: the sounding synthesizer's lock is held only briefly.
    fluid_synth_program_change(fluid->synth, channelOf(program), program - 1);
    loaded[program - 1] = true;
}

void FluidEngine::apply(const Event &event)
{
    fluid_synth_t *synth = fluid->synth;
    switch (event.kind) {
    case Event::Program:
        // Only the channel for later notes changes, since the program's samples were loaded before
        // this event was applied.
        instrument = event.value;
        break;
    case Event::NoteOn: {
        const int channel = channelOf(instrument);
        // noteChannel holds channel + 1 so that 0 means the key is silent. Example: key 60 started
        // with program 1 holds 1; played again with program 41, it is ended on channel 0, started
        // on channel 40, and then holds 41.
        int &started = noteChannel[event.value];
        // One channel would end the key's earlier note itself; on another, it is ended here.
        if (started && started - 1 != channel)
            fluid_synth_noteoff(synth, started - 1, event.value);
        fluid_synth_noteon(synth, channel, event.value, event.velocity);
        started = channel + 1;
        break;
    }
    case Event::NoteOff:
        // A note ends on the channel it began on, whatever the instrument is now; a key with no
        // started note is ignored.
        if (int &started = noteChannel[event.value]) {
            fluid_synth_noteoff(synth, started - 1, event.value);
            started = 0;
        }
        break;
    case Event::AllOff:
        fluid_synth_all_notes_off(synth, -1);
        noteChannel.fill(0);
        break;
    }
}

void FluidEngine::post(const Event &event)
{
    // Anything already queued puts the new event behind it, keeping order; otherwise the event
    // reaches the synthesizer on the calling thread at once.
    const bool waits = !pending.empty() || (event.kind == Event::Program && !loaded[event.value - 1]);
    if (!waits) {
        apply(event);
        return;
    }
    pending.push_back(event);
    wake.notify_all();
}

QString FluidEngine::soundfont() const { return ready() ? fluid->soundfont : QString(); }

QString FluidEngine::audioDriver() const { return ready() ? fluid->driverName : QString(); }

int FluidEngine::bufferFrames() const
{
    if (!ready())
        return 0;
    int size = 0, count = 0;
    fluid_settings_getint(fluid->settings, "audio.period-size", &size);
    fluid_settings_getint(fluid->settings, "audio.periods", &count);
    // Period size times periods: 256 × 2 = 512 frames with the default options.
    return size * count;
}

double FluidEngine::sampleRate() const
{
    double rate = 0;
    if (ready())
        fluid_settings_getnum(fluid->settings, "synth.sample-rate", &rate);
    return rate;
}

void FluidEngine::setInstrument(int program)
{
    if (program < 1 || program > 128)
        return;
    std::lock_guard guard(lock);
    if (!ready()) {
        instrument = program;
        return;
    }
    // Nearly every note sets the instrument again; only a change reaches the queue.
    if (pending.empty() && program == instrument)
        return;
    post({Event::Program, program});
}

void FluidEngine::preloadInstrument(int program)
{
    // loaded is atomic, so this check needs no lock; a program asked twice before it loads sits
    // twice in wanted, and serve skips the second.
    if (program < 1 || program > 128 || loaded[program - 1])
        return;
    std::lock_guard guard(lock);
    wanted.push_back(program);
    wake.notify_all();
}

void FluidEngine::playNote(int note, int velocity)
{
    if (!ready() || note < 0 || note > 127)
        return;
    std::lock_guard guard(lock);
    // A velocity of 0 or less becomes a NoteOff, and 200 plays at 127.
    if (velocity <= 0)
        post({Event::NoteOff, note});
    else
        post({Event::NoteOn, note, std::min(velocity, 127)});
}

void FluidEngine::allNotesOff()
{
    if (!ready())
        return;
    std::lock_guard guard(lock);
    post({Event::AllOff});
}

QList<float> FluidEngine::render(int frames)
{
    // Two floats per frame; a negative count gives an empty list, and an engine that is not both
    // ready and in Buffer output gives silence.
    QList<float> samples(2 * qsizetype(std::max(frames, 0)), 0.0f);
    if (ready() && options.output == Output::Buffer && frames > 0) {
        {
            std::unique_lock guard(lock);
            // Waits until every queued event, including one behind a sample load, has been
            // applied.
            settled.wait(guard, [this] { return pending.empty() || stopping; });
        }
        // Left goes to even indices and right to odd ones of the same array: 3 frames give L0 R0
        // L1 R1 L2 R2.
        fluid_synth_write_float(fluid->synth, frames, samples.data(), 0, 2, samples.data(), 1, 2);
    }
    return samples;
}

// ---------------------------------------------------------------- FluidNotePlayer

FluidNotePlayer::FluidNotePlayer(FluidEngine &engine) : engine(engine) {}

// AllOff reaches every channel of the shared engine, so notes started through other players end
// too.
FluidNotePlayer::~FluidNotePlayer() { engine.allNotesOff(); }

void FluidNotePlayer::setInstrument(int instrument) { engine.setInstrument(instrument); }

void FluidNotePlayer::playNote(int note, int velocity) { engine.playNote(note, velocity); }

void FluidNotePlayer::allNotesOff() { engine.allNotesOff(); }

// start runs once per engine, so only the first player's load begins the worker.
void FluidNotePlayer::load() { engine.start(); }

void FluidNotePlayer::preloadInstrument(int instrument) { engine.preloadInstrument(instrument); }
