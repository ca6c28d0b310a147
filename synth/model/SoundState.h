#pragma once

#include <cstdint>

// The synthesizer's sound state. It lives as long as the run (Shared::sound) and outlives the window; the
// note rule reads it and writes LastPitch, the window's sliders and menu write the rest.
struct SoundState
{
    std::int64_t MyPitch = 0;       // semitones added to every base note
    std::int64_t MyVelocity = 0;    // velocity of every note switched on
    std::int64_t LastPitch = 0;     // the note last switched on, ended before the next
    std::int64_t MyInstrument = 0;  // General MIDI program the rule gives the player
};
