#include "platform/NotePlayerControl.h"

#include "platform/ControlHelpers.h"
#include "platform/Services.h"
#include "platform/Window.h"

#include <QEvent>
#include <QTimer>

using namespace ControlHelpers;

NotePlayerControl::NotePlayerControl(::Window &window) : Control(window, Kind)
{
    window.installEventFilter(this);
}

bool NotePlayerControl::eventFilter(QObject *watched, QEvent *event)
{
    // The sound loads once the player's window stays on screen: start-up builds and closes the
    // synthesizer at once, and that must read nothing. The check waits for the event loop.
    if (event->type() == QEvent::Show && watched == window() && !loadAsked) {
        QTimer::singleShot(0, this, [this] {
            ::Window *shown = window();
            if (loadAsked || !shown || !shown->isOpen() || !shown->isVisible())
                return;
            loadAsked = true;
            player().load();
        });
    }
    return Control::eventFilter(watched, event);
}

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

void NotePlayerControl::PreloadInstrument(qint64 program)
{
    if (program >= 1 && program <= 128)
        player().preloadInstrument(int(program));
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
