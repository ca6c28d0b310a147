#pragma once

#include "synth/model/SoundState.h"

#include <QColor>

#include <array>
#include <cstdint>

// Where the rule's steps land: the window's note player and its colour pads.
class NoteTarget
{
public:
    virtual ~NoteTarget() = default;
    virtual void setInstrument(std::int64_t instrument) = 0;
    virtual void playNote(std::int64_t note, std::int64_t velocity) = 0;
    virtual void setPadColour(const char *pad, QColor colour) = 0;
};

// Which steps of the rule a caller applies. Colour steps may sit anywhere among the note
// messages (only the next repaint shows them), so one order serves every caller.
struct NoteSteps
{
    int base = 0;
    bool instrument = true;           // the player takes MyInstrument first
    bool endSixty = false;            // note 60 ended before anything else
    bool resetCentre = true;          // the 13 centre pads back to their design colours
    const char *keepCentre = nullptr; // the one centre pad that reset leaves alone
    bool sound = true;                // false: stop after ending the last note (the space bar)
    const char *light = nullptr;      // the pad lit in its pitch class's highlight colour
};

// Sounds one note: instrument, note-off of 60, centre reset, note-off of LastPitch, note-on of
// MyPitch + base at MyVelocity, LastPitch, lighting, each where the steps ask for it. Nothing
// bounds the note or the velocity here; the player ignores or clamps what it cannot play.
void soundNote(SoundState &state, const NoteSteps &steps, NoteTarget &target);

struct PadColours
{
    QColor design;
    QColor highlight;
};
// By pitch class 0..11; the five sharps share one pair.
PadColours pitchClassColours(int pitchClass);
int pitchClass(std::int64_t note);

struct CentrePad
{
    const char *name;
    int base;
};
// In the order the reset writes them.
const std::array<CentrePad, 13> &centrePads();

// The octave slider (1..9) to MyPitch; a value outside the table keeps the current one.
std::int64_t pitchForSlider(std::int64_t value, std::int64_t current);
// The velocity slider: the higher the value, the softer.
std::int64_t velocityForSlider(std::int64_t value);
// What the velocity slider's open handler sets, whatever the slider shows.
constexpr std::int64_t openingVelocity = 64;
