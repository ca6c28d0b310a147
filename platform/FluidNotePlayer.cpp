#include "platform/FluidNotePlayer.h"

#include "platform/PlatformLog.h"

#include <QDir>
#include <QFileInfo>

#include <fluidsynth.h>

#include <algorithm>
#include <chrono>

namespace {

constexpr int channel = 0;

// FluidSynth reports every failed driver and missing file on stderr itself; the engine says
// once what it could not do, so the library's own lines are dropped.
void quietFluidLog(int, const char *, void *) {}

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
    QString soundfont;
    QString driverName;

    ~Fluid()
    {
        if (driver)
            delete_fluid_audio_driver(driver);
        if (synth)
            delete_fluid_synth(synth);
        if (settings)
            delete_fluid_settings(settings);
    }
};

FluidEngine::FluidEngine(Options options) : options(std::move(options)) {}

FluidEngine::FluidEngine() : FluidEngine(Options{}) {}

FluidEngine::~FluidEngine()
{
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
    std::call_once(started, [this] {
        state = Status::Loading;
        worker = std::thread([this] { load(); });
    });
}

bool FluidEngine::waitUntilSettled(int timeoutMs) const
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (state.load() == Status::Loading && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return ready();
}

void FluidEngine::load()
{
    silenceFluidLog();
    auto f = std::make_unique<Fluid>();
    f->settings = new_fluid_settings();
    if (!f->settings) {
        qCWarning(lcPlatform) << "Sound: FluidSynth could not start; notes stay silent";
        state = Status::Failed;
        return;
    }
    fluid_settings_setint(f->settings, "synth.dynamic-sample-loading", options.dynamicSamples ? 1 : 0);
    fluid_settings_setint(f->settings, "audio.period-size", options.periodSize);
    fluid_settings_setint(f->settings, "audio.periods", options.periods);
    f->synth = new_fluid_synth(f->settings);
    if (!f->synth) {
        qCWarning(lcPlatform) << "Sound: FluidSynth could not start; notes stay silent";
        state = Status::Failed;
        return;
    }

    const auto found = std::find_if(options.soundfonts.cbegin(), options.soundfonts.cend(),
                                    [](const QString &path) { return QFileInfo(path).isFile(); });
    if (found == options.soundfonts.cend()
        || fluid_synth_sfload(f->synth, QFile::encodeName(*found).constData(), 1) == FLUID_FAILED) {
        qCWarning(lcPlatform).noquote()
            << (found == options.soundfonts.cend()
                    ? QStringLiteral("Sound: no General MIDI soundfont found (%1); notes stay silent")
                          .arg(options.soundfonts.join(QStringLiteral(", ")))
                    : QStringLiteral("Sound: the soundfont %1 could not be read; notes stay silent").arg(*found));
        fluid = std::move(f);
        state = Status::NoSoundfont;
        return;
    }
    f->soundfont = *found;

    if (options.output == Output::Audio) {
        // Chosen one by one: the library's own default may try JACK, whose start can hang.
        for (const char *name : {"pulseaudio", "pipewire", "alsa"}) {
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

    fluid = std::move(f);
    std::lock_guard lock(programLock);
    fluid_synth_program_change(fluid->synth, channel, instrument.load() - 1);
    state = Status::Ready;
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
    std::lock_guard lock(programLock);
    // Nearly every note sets the instrument again; with samples loaded per preset a real
    // change costs milliseconds, so only a new program reaches the synthesizer.
    if (program == instrument.exchange(program) && ready())
        return;
    if (ready())
        fluid_synth_program_change(fluid->synth, channel, program - 1);
}

void FluidEngine::playNote(int note, int velocity)
{
    if (!ready() || note < 0 || note > 127)
        return;
    if (velocity <= 0)
        fluid_synth_noteoff(fluid->synth, channel, note);
    else
        fluid_synth_noteon(fluid->synth, channel, note, std::min(velocity, 127));
}

void FluidEngine::allNotesOff()
{
    if (ready())
        fluid_synth_all_notes_off(fluid->synth, channel);
}

QList<float> FluidEngine::render(int frames)
{
    QList<float> samples(2 * qsizetype(std::max(frames, 0)), 0.0f);
    if (ready() && options.output == Output::Buffer && frames > 0)
        fluid_synth_write_float(fluid->synth, frames, samples.data(), 0, 2, samples.data(), 1, 2);
    return samples;
}

// ---------------------------------------------------------------- FluidNotePlayer

FluidNotePlayer::FluidNotePlayer(FluidEngine &engine) : engine(engine) {}

FluidNotePlayer::~FluidNotePlayer() { engine.allNotesOff(); }

void FluidNotePlayer::setInstrument(int instrument) { engine.setInstrument(instrument); }

void FluidNotePlayer::playNote(int note, int velocity) { engine.playNote(note, velocity); }

void FluidNotePlayer::allNotesOff() { engine.allNotesOff(); }
