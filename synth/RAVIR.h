#pragma once

#include "platform/Services.h"
#include "platform/Window.h"

#include <memory>

// Stand-in for the synthesizer window: the sound state its opening sets up.
class RAVIR : public WindowClass<RAVIR>
{
    Q_OBJECT

public:
    class NotePlayerControl
    {
    public:
        NotePlayerControl() : player(Services::makeNotePlayer()) {}
        void PlayNote(int note, int velocity) { player->playNote(note, velocity); }
        void setInstrument(int instrument) { player->setInstrument(instrument); }

    private:
        std::unique_ptr<NotePlayer> player;
    };

    class InstrumentList
    {
    public:
        int ListIndex() const { return listIndex; }

    private:
        int listIndex = 0; // the first instrument is selected in the design
    };

    void Layout() override;
    void Event_Open() override;

    NotePlayerControl &NotePlayer1() { return notePlayer; }
    InstrumentList &MusicPopupMenu() { return instruments; }

private:
    NotePlayerControl notePlayer;
    InstrumentList instruments;
};

extern const WindowDesign RAVIRDesign;
