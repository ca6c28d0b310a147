/*
 * Turns six random draws into one Randam Hit press: an octave shift, then one black-key semitone
 * or a three-note C major triad in one of six member orders. Each note is sounded through
 * soundNote, and its note number and timer period are recorded. Onpu gives each triad member's
 * semitone.
 */
#include "synth/model/RandamHit.h"

#include "platform/model/Random.h"

#include <array>

namespace {

int degreeSemitone(int degree)
{
    static constexpr std::array<int, 7> scale{0, 2, 4, 5, 7, 9, 11};
    // Degrees of 7 and above fall back to 0 rather than wrapping; for example root 6 with offset 4
    // gives degree 10.
    return degree >= 0 && degree < 7 ? scale[degree] : 0;
}

// Truncation of a draw scaled into a small non-negative range.
int draw(RandomSource &random, double scale) { return int(random.next() * scale); }

} // namespace

int Onpu(int root, int order, int member)
{
    // Degree offsets above the root of each member, by order.
    static constexpr std::array<std::array<int, 3>, 6> orders{{
        {0, 2, 4}, {0, 4, 2}, {2, 0, 4}, {2, 4, 0}, {4, 2, 0}, {4, 0, 2},
    }};
    if (order < 0 || order > 5 || member < 0 || member > 2)
        return degreeSemitone(0);
    return degreeSemitone(root + orders[order][member]);
}

RandamHitResult pressRandamHit(SoundState &state, RandomSource &random, NoteTarget &target)
{
    target.setInstrument(state.MyInstrument);

    RandamHitResult r;
    r.root = draw(random, 7);
    r.order = draw(random, 6);
    r.accent = draw(random, 3);
    r.pick = draw(random, 12);
    r.octave = draw(random, 5);
    // Truncation makes length 1 only when the draw reaches 2/3, since (x*3+1)/3 reaches 1 exactly
    // then.
    r.length = int((random.next() * 3 + 1) / 3);

    state.MyPitch = r.octave == 0 ? 12 : r.octave == 1 ? -12 : 0;

    static constexpr std::array<int, 5> blackKeys{1, 3, 6, 8, 10};
    if (r.pick < 5) {
        r.semitones = {blackKeys[r.pick]};
    } else {
        for (int member = 0; member < 3; ++member)
            r.semitones << Onpu(r.root, r.order, member);
    }

    for (int member = 0; member < r.semitones.size(); ++member) {
        NoteSteps steps;
        steps.base = 60 + r.semitones[member];
        steps.instrument = false;
        steps.resetCentre = false;
        soundNote(state, steps, target);
        r.notes << state.LastPitch;
        // One note (member accent - 1, taken cyclically) holds twice as long as the others.
        const bool accented = member == (r.accent + 2) % 3;
        // With accent 0 the third note (index 2) gets 1000 times length; a lone black-key note is
        // accented only when accent is 1.
        r.periods << (accented ? 1000 : 500) * r.length;
    }
    return r;
}
