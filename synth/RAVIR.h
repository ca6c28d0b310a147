#pragma once

#include "platform/Controls.h"
#include "platform/Shapes.h"
#include "platform/Window.h"
#include "platform/WindowTimer.h"

struct NoteControl;
struct SoundState;

// The synthesizer: colour pads, piano keys and the computer keyboard sound notes through its
// note player by the one note rule; the sound state lives in App and outlives the window.
class RAVIR : public WindowClass<RAVIR>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;
    bool Event_KeyDown(const QString &key) override;

    // Recording the sound output: switched by REC/STOP.
    bool REC = false;

    Slider &PitchSlider() const { return control<Slider>(QStringLiteral("PitchSlider")); }
    Slider &VelocitySlider() const { return control<Slider>(QStringLiteral("VelocitySlider")); }
    PopupMenu &MusicPopupMenu() const { return control<PopupMenu>(QStringLiteral("MusicPopupMenu")); }
    NotePlayerControl &NotePlayer1() const { return control<NotePlayerControl>(QStringLiteral("NotePlayer1")); }
    PushButton &PushButton1() const { return control<PushButton>(QStringLiteral("PushButton1")); }
    PushButton &PushButton2() const { return control<PushButton>(QStringLiteral("PushButton2")); }
    TextField &textfield() const { return control<TextField>(QStringLiteral("textfield")); }
    Timer &Mytimer() const { return control<Timer>(QStringLiteral("Mytimer")); }
    Oval &pad(const char *name) const { return control<Oval>(QString::fromLatin1(name)); }

    void PitchSlider_ValueChanged(Slider &slider);
    void VelocitySlider_Open(Slider &slider);
    void VelocitySlider_ValueChanged(Slider &slider);
    void MusicPopupMenu_Change(PopupMenu &menu);
    void MusicPopupMenu_Open(PopupMenu &menu);
    void NotePlayer1_Open(NotePlayerControl &player);
    void PushButton1_Action(PushButton &button);
    void PushButton2_Action(PushButton &button);
    // The 70 pads and keys: a press at (x, y) of the control the toolkit gave it to.
    bool Note_MouseDown(const NoteControl &pressed, int x, int y);
    // Sounds the note control's note by the rule, as its own press does.
    void playNoteControl(const NoteControl &control);

    // The last note ends and the instrument the menu shows becomes the sound state's, its
    // samples loading (start-up takes this step on the window it has just built).
    void takeChosenInstrument() { takeInstrument(MusicPopupMenu()); }

private:
    void createNoteControl(const NoteControl &note);
    void takeInstrument(const PopupMenu &menu);
};

extern const WindowDesign RAVIRDesign;
