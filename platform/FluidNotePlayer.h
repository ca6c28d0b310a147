#pragma once

#include "platform/Services.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// One General MIDI synthesizer (FluidSynth) shared by the whole program. The soundfont loads on
// a worker thread once asked; until it is ready every note is dropped. An instrument's samples
// load on that thread too, when it is chosen or first applied: each instrument keeps a channel
// of its own, so switching is a number, and notes asked while their instrument still loads wait
// in order behind it. No call from the GUI thread waits for a file.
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
    // Loads program 1..128's samples on the worker (after the soundfont when asked before).
    void preloadInstrument(int instrument);
    // Whether the program's samples are loaded (tests and benchmarks).
    bool instrumentLoaded(int instrument) const;
    // Waits until nothing is loading or waiting (tests and benchmarks only).
    bool waitUntilIdle(int timeoutMs = 30000);
    // Velocity above 127 plays at 127; 0 or less ends the note. Notes outside 0..127 are ignored.
    void playNote(int note, int velocity);
    void allNotesOff();

    // Buffer output only: the next frames as interleaved stereo samples (silence before ready),
    // after every note asked before has reached the synthesizer.
    QList<float> render(int frames);

private:
    struct Event
    {
        enum Kind { NoteOn, NoteOff, AllOff, Program } kind;
        int value = 0;      // note or program
        int velocity = 0;
    };

    void load();
    void serve(std::unique_lock<std::mutex> &lock);
    void loadProgram(int program);           // worker, without the lock
    void apply(const Event &event);          // with the lock
    void post(const Event &event);           // with the lock: now, or behind a load
    bool idle() const;                       // with the lock

    struct Fluid;
    Options options;
    std::unique_ptr<Fluid> fluid;
    std::atomic<Status> state{Status::Idle};
    std::array<std::atomic<bool>, 128> loaded{};

    mutable std::mutex lock;   // guards everything below and every note sent to the synthesizer
    std::condition_variable wake;
    std::condition_variable settled;
    int instrument = 1;        // the program notes sound with, once ready
    std::deque<Event> pending; // events behind a sample load, in order
    std::vector<int> wanted;   // programs to load ahead of use
    bool loadingProgram = false;
    bool stopping = false;
    std::array<int, 128> noteChannel{};   // channel + 1 each sounding note was started on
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
    void load() override;
    void preloadInstrument(int instrument) override;

private:
    FluidEngine &engine;
};
