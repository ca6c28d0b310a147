#pragma once

#include "platform/Services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

// One General MIDI synthesizer (FluidSynth, channel 0) shared by the whole program. The
// soundfont loads on a worker thread once asked; until it is ready every note is dropped, and
// no call from the GUI thread waits for the loader.
class FluidEngine
{
public:
    enum class Output { Audio, Buffer };
    enum class Status { Idle, Loading, Ready, NoSoundfont, Failed };

    struct Options
    {
        Output output = Output::Audio;
        QStringList soundfonts = defaultSoundfonts();   // the first one that exists is loaded
        // Samples load with the preset that uses them, not all at once.
        bool dynamicSamples = true;
        int periodSize = 256;
        int periods = 2;
    };

    explicit FluidEngine(Options options);
    FluidEngine();
    ~FluidEngine();
    FluidEngine(const FluidEngine &) = delete;
    FluidEngine &operator=(const FluidEngine &) = delete;

    // The program's engine, sounding through the audio device.
    static FluidEngine &shared();
    static QStringList defaultSoundfonts();

    // Starts loading on the worker thread; later calls do nothing.
    void start();
    // Waits for the loader (tests and benchmarks only); true when ready.
    bool waitUntilSettled(int timeoutMs = 30000) const;
    Status status() const { return state.load(); }
    bool ready() const { return state.load() == Status::Ready; }
    QString soundfont() const;     // the file loaded, once ready
    QString audioDriver() const;   // the driver in use; empty when silent or rendering
    // Frames the audio device buffers, and the sample rate, once ready.
    int bufferFrames() const;
    double sampleRate() const;

    // General MIDI program 1..128, kept for when the engine is ready; others are ignored.
    void setInstrument(int instrument);
    // Velocity above 127 plays at 127; 0 or less ends the note. Notes outside 0..127 are ignored.
    void playNote(int note, int velocity);
    void allNotesOff();

    // Buffer output only: the next frames as interleaved stereo samples (silence before ready).
    QList<float> render(int frames);

private:
    void load();

    struct Fluid;
    Options options;
    std::unique_ptr<Fluid> fluid;
    std::atomic<Status> state{Status::Idle};
    std::atomic<int> instrument{1};
    std::mutex programLock;   // orders program changes between the loader and callers
    std::thread worker;
    std::once_flag started;
};

// A window's note player on the shared engine. Its notes stop when it goes.
class FluidNotePlayer : public NotePlayer
{
public:
    explicit FluidNotePlayer(FluidEngine &engine = FluidEngine::shared());
    ~FluidNotePlayer() override;

    void setInstrument(int instrument) override;
    void playNote(int note, int velocity) override;
    void allNotesOff() override;

private:
    FluidEngine &engine;
};
