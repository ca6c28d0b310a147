/*
 * Measures test audio given as interleaved stereo floats, left then right for each frame. level
 * returns the root mean square over a range of frames. heardNote mixes the range to mono, finds
 * its period by normalised autocorrelation, and converts that period to the nearest MIDI note.
 */
#include "support/SoundAnalysis.h"

#include <cmath>
#include <vector>

namespace SoundAnalysis {

double level(const QList<float> &samples, int from, int to)
{
    const int frames = int(samples.size() / 2);
    // Example: 1000 samples are 500 frames, so to -1 becomes 500 and to 800 is clamped to 500.
    // Both channels count, hence 2*(to-from) values in the mean.
    to = to < 0 ? frames : std::min(to, frames);
    double sum = 0;
    for (int i = 2 * from; i < 2 * to; ++i)
        sum += double(samples[i]) * samples[i];
    return to > from ? std::sqrt(sum / (2.0 * (to - from))) : 0.0;
}

int heardNote(const QList<float> &stereo, int sampleRate, int from, int to)
{
    std::vector<double> mono;
    for (int i = from; i < to && 2 * i + 1 < stereo.size(); ++i)
        mono.push_back(0.5 * (stereo[2 * i] + stereo[2 * i + 1]));
    // At 44100 Hz the lags run from 22 to 882 samples. At least 2*maxLag frames are needed, so
    // every lag compares n = size - maxLag pairs.
    const int minLag = sampleRate / 2000, maxLag = sampleRate / 50;
    if (int(mono.size()) < 2 * maxLag)
        return -1;
    const int n = int(mono.size()) - maxLag;
    auto correlation = [&](int lag) {
        double xy = 0, xx = 0, yy = 0;
        for (int i = 0; i < n; ++i) {
            xy += mono[i] * mono[i + lag];
            xx += mono[i] * mono[i];
            yy += mono[i + lag] * mono[i + lag];
        }
        return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0.0;
    };
    std::vector<double> r(maxLag + 1, 0.0);
    double best = 0;
    for (int lag = minLag; lag <= maxLag; ++lag)
        best = std::max(best, r[lag] = correlation(lag));
    // A best correlation under 0.5 is taken as no clear periodicity.
    if (best < 0.5)
        return -1;
    // The first peak close to the best one is the period; later ones are its multiples.
    for (int lag = minLag + 1; lag < maxLag; ++lag) {
        if (r[lag] >= 0.9 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1]) {
            // Parabolic refinement between the neighbouring lags.
            const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
            const double denominator = a - 2 * b + c;
            // The parabola through (lag-1, a), (lag, b) and (lag+1, c) peaks at offset
            // 0.5(a-c)/(a-2b+c) from lag.
            const double period = lag + (denominator != 0 ? 0.5 * (a - c) / denominator : 0.0);
            const double hz = sampleRate / period;
            // Example: a period of about 100.23 samples at 44100 Hz gives 440 Hz, which is note
            // 69.
            return int(std::lround(69 + 12 * std::log2(hz / 440.0)));
        }
    }
    return -1;
}

} // namespace SoundAnalysis
