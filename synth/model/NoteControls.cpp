/*
 * Holds the 70 pads and keys in creation order, each with its rectangle, base note and the steps a
 * press applies, built by one macro per kind. noteControlAt walks the table from the back, so
 * where controls overlap, the latest created one, which lies in front, takes the press. contains
 * decides the shape: a circle for pads, the rectangle for keys. designColour gives the fill
 * colours the window design uses.
 */
#include "synth/model/NoteControls.h"

#include <array>
#include <cstring>

namespace {

using K = NoteControlKind;

// Centre pads reset the centre pads and then light themselves; soundNote lights after the reset,
// so the pad's own highlight survives.
constexpr NoteSteps centre(int base, bool natural, const char *self)
{
    return {.base = base, .instrument = natural, .light = self};
}
// Applies the instrument by default and spares one centre pad in the reset.
constexpr NoteSteps outerNatural(int base, const char *keep, const char *self)
{
    return {.base = base, .keepCentre = keep, .light = self};
}
// Outer sharp pads never apply the instrument and are never lit; the lowest of each outer
// octave ends note 60 first.
constexpr NoteSteps outerSharp(int base, bool endSixty = false)
{
    return {.base = base, .instrument = false, .endSixty = endSixty};
}
// Keys apply the instrument but leave every pad's colour alone.
constexpr NoteSteps key(int base) { return {.base = base, .resetCentre = false}; }

// Fields follow NoteControl order: name, kind, creation, left, top, width, height, base, steps.
// Pads come out square, which contains relies on; the sharp macro passes endSixty only where it is
// given.
#define CENTRE(no, name, l, t, d, base, natural) {name, K::CentrePad, no, l, t, d, d, base, centre(base, natural, name)}
#define OUTER(no, name, l, t, base, keep) {name, K::OuterNaturalPad, no, l, t, 48, 48, base, outerNatural(base, keep, name)}
#define SHARP(no, name, l, t, base, ...) {name, K::OuterSharpPad, no, l, t, 30, 30, base, outerSharp(base, ##__VA_ARGS__)}
#define WHITE(no, name, l, w, base) {name, K::WhiteKey, no, l, 419, w, 76, base, key(base)}
#define BLACK(no, name, l, base) {name, K::BlackKey, no, l, 419, 30, 43, base, key(base)}

// Example: black key Rectangle9 (x 235 to 264) overlaps white keys Rectangle1 and Rectangle2, and
// because it is created later, a press at (240, 430) reaches it.
const std::array<NoteControl, 70> table{{
    WHITE(1, "Rectangle23", 723, 50, 79),
    CENTRE(4, "Oval1", 189, 299, 72, 60, true),
    CENTRE(5, "Oval3", 314, 323, 72, 64, true),
    CENTRE(6, "Oval4", 378, 276, 72, 65, true),
    CENTRE(7, "Oval5", 436, 323, 72, 67, true),
    CENTRE(8, "Oval6", 498, 270, 72, 69, true),
    CENTRE(9, "Oval7", 551, 323, 72, 71, true),
    CENTRE(10, "Oval8", 623, 299, 72, 72, true),
    CENTRE(11, "miniOval1", 219, 257, 42, 61, false),
    CENTRE(12, "miniOval2", 332, 257, 42, 63, false),
    CENTRE(13, "miniOval3", 425, 239, 42, 66, false),
    CENTRE(14, "miniOval4", 472, 239, 42, 68, false),
    CENTRE(15, "miniOval5", 569, 271, 42, 70, false),
    CENTRE(16, "Oval2", 259, 270, 72, 62, true),
    OUTER(19, "Oval9", 144, 276, 59, "Oval7"),
    OUTER(20, "Oval10", 108, 239, 57, "Oval7"),
    OUTER(21, "Oval11", 666, 259, 74, "Oval2"),
    OUTER(22, "Oval12", 715, 276, 76, "Oval4"),
    OUTER(23, "Oval13", 757, 248, 77, "Oval4"),
    OUTER(24, "Oval14", 57, 223, 55, "Oval4"),
    OUTER(25, "Oval15", 776, 199, 79, "Oval6"),
    OUTER(26, "Oval16", 25, 179, 53, "Oval4"),
    OUTER(27, "Oval17", 25, 129, 52, "Oval3"),
    OUTER(28, "Oval18", 15, 79, 50, "Oval2"),
    OUTER(29, "Oval19", 9, 28, 48, "Oval1"),
    OUTER(30, "Oval20", 786, 146, 81, "Oval7"),
    OUTER(31, "Oval21", 817, 104, 83, "Oval7"),
    OUTER(32, "Oval22", 817, 53, 84, "Oval8"),
    SHARP(33, "miniOval111", 57, 57, 49, true),
    SHARP(34, "miniOval21", 715, 248, 75),
    SHARP(35, "miniOval11", 635, 265, 73, true),
    SHARP(36, "miniOval211", 66, 97, 51),
    SHARP(37, "miniOval31", 742, 223, 78),
    SHARP(38, "miniOval311", 75, 155, 54),
    SHARP(39, "miniOval41", 757, 172, 80),
    SHARP(40, "miniOval411", 108, 199, 56),
    SHARP(41, "miniOval51", 786, 113, 82),
    SHARP(42, "miniOval511", 162, 239, 58),
    WHITE(46, "Rectangle1", 200, 50, 60),
    WHITE(47, "Rectangle2", 250, 49, 62),
    WHITE(48, "Rectangle3", 300, 50, 64),
    WHITE(49, "Rectangle4", 350, 50, 65),
    WHITE(50, "Rectangle5", 445, 49, 69),
    WHITE(51, "Rectangle6", 398, 49, 67),
    WHITE(52, "Rectangle7", 493, 49, 71),
    WHITE(53, "Rectangle8", 541, 49, 72),
    BLACK(54, "Rectangle10", 287, 63),
    BLACK(55, "Rectangle11", 384, 66),
    BLACK(56, "Rectangle12", 429, 68),
    WHITE(57, "Rectangle17", 678, 50, 77),
    BLACK(58, "Rectangle13", 481, 70),
    BLACK(59, "Rectangle9", 235, 61),
    WHITE(60, "Rectangle15", 585, 49, 74),
    WHITE(61, "Rectangle16", 632, 49, 76),
    BLACK(62, "Rectangle19", 627, 63),
    BLACK(63, "Rectangle20", 627, 61),
    BLACK(64, "Rectangle18", 578, 73),
    WHITE(65, "Rectangle24", 772, 49, 81),
    BLACK(66, "Rectangle25", 754, 80),
    WHITE(67, "Rectangle26", 817, 49, 83),
    WHITE(68, "Rectangle30", 0, 50, 53),
    WHITE(69, "Rectangle31", 100, 50, 57),
    WHITE(70, "Rectangle32", 50, 50, 55),
    WHITE(71, "Rectangle33", 150, 50, 59),
    BLACK(72, "Rectangle35", 33, 54),
    BLACK(73, "Rectangle36", 87, 56),
    BLACK(74, "Rectangle14", 139, 58),
    BLACK(75, "Rectangle38", 799, 82),
    BLACK(76, "Rectangle21", 623, 75),
    BLACK(77, "Rectangle39", 712, 78),
}};

#undef CENTRE
#undef OUTER
#undef SHARP
#undef WHITE
#undef BLACK

} // namespace

bool NoteControl::contains(QPoint p) const
{
    // QRect counts width pixels from left, so a key 50 wide at 200 takes x 200 to 249.
    if (!isPad())
        return rect().contains(p);
    // Pixel centres against the circle drawn in the pad's square, in doubled units to stay whole.
    const qint64 dx = 2 * qint64(p.x()) + 1 - (2 * qint64(left) + width);
    const qint64 dy = 2 * qint64(p.y()) + 1 - (2 * qint64(top) + height);
    return dx * dx + dy * dy <= qint64(width) * width;
}

QColor NoteControl::designColour() const
{
    switch (kind) {
    case NoteControlKind::WhiteKey: return QColor(255, 255, 255);
    case NoteControlKind::BlackKey: return QColor(0, 0, 0);
    // Oval1, base 60, is pitch class 0 and gets (255, 128, 128).
    default: return pitchClassColours(pitchClass(base)).design;
    }
}

std::span<const NoteControl> noteControls() { return table; }

const NoteControl *noteControl(const char *name)
{
    // Exact, case-sensitive name match; null when there is none.
    for (const NoteControl &control : table) {
        if (std::strcmp(control.name, name) == 0)
            return &control;
    }
    return nullptr;
}

const NoteControl *noteControlAt(QPoint point)
{
    // From the back: the latest created control at the point lies in front.
    for (auto it = table.rbegin(); it != table.rend(); ++it) {
        if (it->contains(point))
            return &*it;
    }
    return nullptr;
}
