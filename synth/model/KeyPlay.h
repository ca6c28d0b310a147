#pragma once

#include "synth/model/NoteRule.h"

#include <QString>

#include <optional>
#include <span>

// Playing the synthesizer from the computer keyboard: 35 note keys, the space bar and the four
// arrows, each found by the character code of the typed key.
enum class KeyEffect { Silence, Note, PitchDown, PitchUp, Louder, Softer };

struct KeyEntry
{
    int code;
    const char *key;
    KeyEffect effect;
    int base = 0;
    bool instrument = false;          // the note applies MyInstrument first
    const char *keepCentre = nullptr; // centre pad the colour reset leaves alone
    const char *light = nullptr;      // pad lit

    // Held arrows repeat; a held note key or space strikes once.
    bool repeats() const { return effect != KeyEffect::Silence && effect != KeyEffect::Note; }
};

// The 40 entries in the order the handler tests them.
std::span<const KeyEntry> keyTable();

// The character code the handler reads from a key event: the arrows as 28 to 31, Return 13,
// Enter 3, otherwise the text's first character; none for a key without text (a lone Shift).
std::optional<int> keyCode(int qtKey, const QString &text);

// On Japanese keyboards the key right of "/" types a backslash, which the table lacks; by its
// X11 key code it plays the note of code 219, which no common Linux layout produces.
constexpr quint32 japaneseSlashNeighbourScanCode = 97;

// The entry a key plays, or none. Letters compare exactly, so capitals play nothing.
const KeyEntry *keyEntry(int code, quint32 nativeScanCode = 0);

// The rule's steps for a note key or the space bar.
NoteSteps noteSteps(const KeyEntry &entry);

// The slider an arrow moves and by how much; the slider's own handler then updates the state.
enum class KeySlider { None, Pitch, Velocity };
struct SliderMove
{
    KeySlider slider = KeySlider::None;
    int delta = 0;
};
SliderMove sliderMove(const KeyEntry &entry);

// Runs a note key or the space bar by the rule; arrows are the window's (sliderMove).
void pressKey(const KeyEntry &entry, SoundState &state, NoteTarget &target);
