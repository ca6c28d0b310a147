#pragma once

#include <QList>

namespace SoundAnalysis {

// Root mean square of interleaved stereo samples over the frames [from, to); to -1: the end.
double level(const QList<float> &stereo, int from = 0, int to = -1);

// The MIDI note nearest the fundamental of interleaved stereo samples over [from, to), found by
// autocorrelation between 50 Hz and 2 kHz; -1 when nothing periodic sounds.
int heardNote(const QList<float> &stereo, int sampleRate, int from, int to);

} // namespace SoundAnalysis
