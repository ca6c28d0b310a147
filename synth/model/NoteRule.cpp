/*
 * Applies one press to the sound state through a NoteTarget, in one fixed order whose steps
 * NoteSteps switch on or off. soundNote reads the instrument, pitch and velocity and writes
 * LastPitch, so each press's note-off ends the note the previous press started.
 */
#include "synth/model/NoteRule.h"

#include <cstring>

void soundNote(SoundState &state, const NoteSteps &steps, NoteTarget &target)
{
    if (steps.instrument)
        target.setInstrument(state.MyInstrument);
    if (steps.endSixty)
        target.playNote(60, 0);
    if (steps.resetCentre) {
        for (const CentrePad &pad : centrePads()) {
            if (!steps.keepCentre || std::strcmp(steps.keepCentre, pad.name) != 0)
                target.setPadColour(pad.name, pitchClassColours(pitchClass(pad.base)).design);
        }
    }
    // Sent even when sound is false, which is how the space bar silences.
    target.playNote(state.LastPitch, 0);
    if (!steps.sound)
        return;
    // Example: slider 4 gives MyPitch −12, so base 60 sounds 48.
    const std::int64_t note = state.MyPitch + steps.base;
    target.playNote(note, state.MyVelocity);
    state.LastPitch = note;
    if (steps.light)
        target.setPadColour(steps.light, pitchClassColours(pitchClass(steps.base)).highlight);
}

// The extra + 12 keeps negatives in range: −1 gives 11.
int pitchClass(std::int64_t note) { return int(((note % 12) + 12) % 12); }

PadColours pitchClassColours(int pitchClass)
{
    switch (pitchClass) {
    case 0: return {QColor(255, 128, 128), QColor(255, 0, 0)};
    case 2: return {QColor(255, 192, 255), QColor(255, 128, 192)};
    case 4: return {QColor(128, 0, 255), QColor(160, 32, 255)};
    case 5: return {QColor(0, 128, 128), QColor(0, 192, 192)};
    case 7: return {QColor(128, 128, 255), QColor(192, 192, 255)};
    case 9: return {QColor(0, 64, 128), QColor(0, 96, 160)};
    case 11: return {QColor(0, 0, 128), QColor(0, 0, 255)};
    default: return {QColor(255, 255, 128), QColor(255, 255, 64)};
    }
}

const std::array<CentrePad, 13> &centrePads()
{
    static const std::array<CentrePad, 13> pads{{
        {"Oval1", 60}, {"Oval2", 62}, {"Oval3", 64}, {"Oval4", 65}, {"Oval5", 67}, {"Oval6", 69},
        {"Oval7", 71}, {"Oval8", 72}, {"miniOval1", 61}, {"miniOval2", 63}, {"miniOval3", 66},
        {"miniOval4", 68}, {"miniOval5", 70},
    }};
    return pads;
}

std::int64_t pitchForSlider(std::int64_t value, std::int64_t current)
{
    // Value 1 gives −48, and 9 gives 48.
    return value >= 1 && value <= 9 ? (value - 5) * 12 : current;
}

// Value 1 gives 154, and 20 gives 40.
std::int64_t velocityForSlider(std::int64_t value) { return 160 - 6 * value; }
