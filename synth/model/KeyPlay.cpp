/*
 * Turns a key event into a table entry, and the entry into an action. keyCode reduces the event to
 * a character code, and keyEntry finds that code among the 40 entries by linear search. The window
 * then either moves a slider by sliderMove or passes a note or space entry to pressKey, which
 * hands its steps to soundNote.
 */
#include "synth/model/KeyPlay.h"

#include <Qt>

#include <array>

namespace {

using E = KeyEffect;

// Fills KeyEntry in declaration order. Only z, / and the key of code 219 name a centre pad for the
// reset to spare.
constexpr KeyEntry note(int code, const char *key, int base, bool instrument, const char *light,
                        const char *keep = nullptr)
{
    return {code, key, E::Note, base, instrument, keep, light};
}

// The codes are distinct, so the first match in byCode is the only one. Example: x has base 60, so
// with MyPitch 12 it sounds note 72.
const std::array<KeyEntry, 40> table{{
    {32, " ", E::Silence, 0, true},
    note(122, "z", 59, true, "Oval9", "Oval7"),
    note(120, "x", 60, true, "Oval1"),
    note(99, "c", 62, true, "Oval2"),
    note(118, "v", 64, false, "Oval3"),
    note(98, "b", 65, true, "Oval4"),
    note(110, "n", 67, true, "Oval5"),
    note(109, "m", 69, false, "Oval6"),
    note(44, ",", 71, true, "Oval7"),
    note(46, ".", 72, true, "Oval8"),
    note(47, "/", 74, true, "Oval11", "Oval2"),
    note(219, "(219)", 76, true, "Oval12", "Oval3"),
    note(100, "d", 61, false, "miniOval1"),
    note(102, "f", 63, false, "miniOval2"),
    note(104, "h", 66, false, "miniOval3"),
    note(106, "j", 68, false, "miniOval4"),
    note(107, "k", 70, false, "miniOval5"),
    note(59, ";", 73, false, "miniOval1"),
    note(93, "]", 75, false, "miniOval2"),
    note(113, "q", 72, true, "Oval1"),
    note(119, "w", 74, true, "Oval2"),
    note(101, "e", 76, false, "Oval3"),
    note(114, "r", 77, true, "Oval4"),
    note(116, "t", 79, true, "Oval5"),
    note(121, "y", 81, false, "Oval6"),
    note(117, "u", 83, true, "Oval7"),
    note(105, "i", 84, true, "Oval8"),
    note(111, "o", 86, true, "Oval2"),
    note(112, "p", 88, true, "Oval3"),
    note(50, "2", 73, false, "miniOval1"),
    note(51, "3", 75, false, "miniOval2"),
    note(53, "5", 78, false, "miniOval3"),
    note(54, "6", 80, false, "miniOval4"),
    note(55, "7", 82, false, "miniOval5"),
    note(57, "9", 85, false, "miniOval1"),
    note(48, "0", 87, false, "miniOval2"),
    {28, "left", E::PitchDown},
    {29, "right", E::PitchUp},
    {30, "up", E::Louder},
    {31, "down", E::Softer},
}};

const KeyEntry *byCode(int code)
{
    for (const KeyEntry &entry : table) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

} // namespace

std::span<const KeyEntry> keyTable() { return table; }

// Arrows are mapped before the text is read. Return and Enter get codes that no entry has, so they
// play nothing. Only the first UTF-16 unit of the text counts.
std::optional<int> keyCode(int qtKey, const QString &text)
{
    switch (qtKey) {
    case Qt::Key_Left: return 28;
    case Qt::Key_Right: return 29;
    case Qt::Key_Up: return 30;
    case Qt::Key_Down: return 31;
    case Qt::Key_Return: return 13;
    case Qt::Key_Enter: return 3;
    default: break;
    }
    if (text.isEmpty())
        return std::nullopt;
    return int(text.at(0).unicode());
}

const KeyEntry *keyEntry(int code, quint32 nativeScanCode)
{
    if (const KeyEntry *entry = byCode(code))
        return entry;
    // The default scan code of 0 never takes this path.
    if (nativeScanCode == japaneseSlashNeighbourScanCode && code == '\\')
        return byCode(219);
    return nullptr;
}

// endSixty and resetCentre keep their defaults, so every key resets the centre pads. The space bar
// (Silence) stops after ending LastPitch.
NoteSteps noteSteps(const KeyEntry &entry)
{
    NoteSteps steps;
    steps.base = entry.base;
    steps.instrument = entry.instrument;
    steps.keepCentre = entry.keepCentre;
    steps.light = entry.light;
    steps.sound = entry.effect == KeyEffect::Note;
    return steps;
}

SliderMove sliderMove(const KeyEntry &entry)
{
    switch (entry.effect) {
    case KeyEffect::PitchDown: return {KeySlider::Pitch, -1};
    case KeyEffect::PitchUp: return {KeySlider::Pitch, 1};
    // Louder lowers the slider because velocity is 160 − 6·value: a value of 8 gives 112, and 7
    // gives 118.
    case KeyEffect::Louder: return {KeySlider::Velocity, -1};
    case KeyEffect::Softer: return {KeySlider::Velocity, 1};
    default: return {};
    }
}

void pressKey(const KeyEntry &entry, SoundState &state, NoteTarget &target)
{
    // Arrow entries do nothing here.
    if (entry.effect == KeyEffect::Note || entry.effect == KeyEffect::Silence)
        soundNote(state, noteSteps(entry), target);
}
