#include "platform/NotePlayerControl.h"

#include "platform/ControlHelpers.h"
#include "platform/Services.h"

using namespace ControlHelpers;

NotePlayerControl::NotePlayerControl(::Window &window) : Control(window, Kind) {}

NotePlayerControl::~NotePlayerControl() = default;

NotePlayer &NotePlayerControl::player()
{
    if (!engine) {
        engine = Services::makeNotePlayer();
        engine->setInstrument(int(instrument));
    }
    return *engine;
}

void NotePlayerControl::setInstrument(qint64 program)
{
    instrument = program;
    if (program >= 1 && program <= 128)
        player().setInstrument(int(program));
}

void NotePlayerControl::PlayNote(qint64 note, qint64 velocity)
{
    // Out-of-range values are the player's to ignore; only keep them from wrapping.
    player().playNote(int(std::clamp<qint64>(note, -1, 1000)), int(std::clamp<qint64>(velocity, -1, 1000)));
}

void NotePlayerControl::AllNotesOff()
{
    // A player never asked for a note has nothing sounding: none is made for this.
    if (engine)
        engine->allNotesOff();
}
