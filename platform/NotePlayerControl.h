#pragma once

// The General MIDI note player control.

#include "platform/Control.h"

#include <memory>
#include <functional>

class NotePlayer;

// A General MIDI note player living among a window's controls. Notes stop when it goes.
class NotePlayerControl : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::NotePlayer;
    explicit NotePlayerControl(::Window &window);
    ~NotePlayerControl() override;

    // General MIDI program 1 to 128, for notes switched on afterwards.
    qint64 Instrument() const { return instrument; }
    void setInstrument(qint64 program);
    // Loads program 1 to 128's samples behind the scenes for the notes to come.
    void PreloadInstrument(qint64 program);
    // Velocity 0 ends the note.
    void PlayNote(qint64 note, qint64 velocity);
    // Ends every note the player sounds.
    void AllNotesOff();

    std::function<void(NotePlayerControl &)> Open;

protected:
    void raiseOpen() override { fire(Open, *this); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    NotePlayer &player();
    std::unique_ptr<NotePlayer> engine;
    qint64 instrument = 1;
    bool loadAsked = false;
};
