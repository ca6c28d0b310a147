#pragma once

#include "synth/model/NoteRule.h"

#include <QList>

class RandomSource;

// What one press of "Randam Hit" drew and played.
struct RandamHitResult
{
    // The six draws, made on every press in this order.
    int root = 0;     // 0..6, the triad's degree on the C major scale
    int order = 0;    // 0..5, the order of the triad's members
    int accent = 0;   // 0..2, which note gets the longer timer period
    int pick = 0;     // 0..11: below 5 one black-key note, else a triad
    int octave = 0;   // 0..4: 0 up an octave, 1 down, else none
    int length = 0;   // 0 or 1, multiplies the timer periods

    QList<int> semitones;           // above C of each note sounded
    QList<std::int64_t> notes;      // note numbers switched on
    QList<int> periods;             // the timer period written after each note, in ms
};

// Applies MyInstrument once, sets MyPitch from the octave draw (the slider is left alone) and
// sounds one note or three by the rule, with no colour step.
RandamHitResult pressRandamHit(SoundState &state, RandomSource &random, NoteTarget &target);

// The semitone (0..11) of a triad member; degrees past 7 fall back to C of the same octave.
int Onpu(int root, int order, int member);
