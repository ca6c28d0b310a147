#include "synth/RAVIR.h"

#include "shared/Sound.h"
#include "shared/BundleResources.h"
#include "platform/model/Random.h"
#include "synth/model/KeyPlay.h"
#include "synth/model/NoteControls.h"
#include "synth/model/NoteRule.h"
#include "synth/model/RandamHit.h"

namespace {

// The rule's steps land on this window's note player and pads.
class WindowNotes : public NoteTarget
{
public:
    explicit WindowNotes(const RAVIR &window) : window(window) {}
    void setInstrument(std::int64_t instrument) override { window.NotePlayer1().setInstrument(instrument); }
    void playNote(std::int64_t note, std::int64_t velocity) override { window.NotePlayer1().PlayNote(note, velocity); }
    void setPadColour(const char *pad, QColor colour) override { window.pad(pad).setFillColor(colour); }

private:
    const RAVIR &window;
};

// The sound state is the run's and outlives the window.
SoundState &sound() { return Shared::sound(); }

} // namespace

void RAVIR::Layout() { applyDesign(RAVIRDesign); }

void RAVIR::CreateControls()
{
    // The design lists the controls in creation order: later ones lie in front.
    for (const ControlDesign &design : RAVIRDesign.controls) {
        const QString name = design.name.isEmpty() ? design.controlName() : design.name;
        if (const NoteControl *note = noteControl(name.toLatin1().constData())) {
            createNoteControl(*note);
            continue;
        }
        Control &made = createControl(design);
        if (name == QLatin1String("PitchSlider")) {
            static_cast<Slider &>(made).ValueChanged = [this](Slider &s) { PitchSlider_ValueChanged(s); };
        } else if (name == QLatin1String("VelocitySlider")) {
            auto &slider = static_cast<Slider &>(made);
            slider.Open = [this](Slider &s) { VelocitySlider_Open(s); };
            slider.ValueChanged = [this](Slider &s) { VelocitySlider_ValueChanged(s); };
        } else if (name == QLatin1String("MusicPopupMenu")) {
            auto &menu = static_cast<PopupMenu &>(made);
            menu.Change = [this](PopupMenu &m) { MusicPopupMenu_Change(m); };
            menu.Open = [this](PopupMenu &m) { MusicPopupMenu_Open(m); };
        } else if (name == QLatin1String("NotePlayer1")) {
            static_cast<NotePlayerControl &>(made).Open = [this](NotePlayerControl &p) { NotePlayer1_Open(p); };
        } else if (name == QLatin1String("PushButton1")) {
            static_cast<PushButton &>(made).Action = [this](PushButton &b) { PushButton1_Action(b); };
        } else if (name == QLatin1String("PushButton2")) {
            static_cast<PushButton &>(made).Action = [this](PushButton &b) { PushButton2_Action(b); };
        }
    }
}

void RAVIR::createNoteControl(const NoteControl &note)
{
    const ControlDesign &design = RAVIRDesign.control(QString::fromLatin1(note.name));
    if (note.isPad()) {
        auto &oval = createControl<Oval>(design);
        oval.MouseDown = [this, &note](Oval &, int x, int y) { return Note_MouseDown(note, x, y); };
    } else {
        auto &key = createControl<Rectangle>(design);
        key.MouseDown = [this, &note](Rectangle &, int x, int y) { return Note_MouseDown(note, x, y); };
    }
}

bool RAVIR::Note_MouseDown(const NoteControl &pressed, int x, int y)
{
    // The toolkit hands a press to the front square; the pad the user sees is the front circle
    // (or key) at that point, which may be another control or none.
    if (const NoteControl *reached = noteControlAt(QPoint(pressed.left + x, pressed.top + y)))
        playNoteControl(*reached);
    return false;
}

void RAVIR::playNoteControl(const NoteControl &control)
{
    WindowNotes notes(*this);
    soundNote(sound(), control.steps, notes);
}

void RAVIR::PitchSlider_ValueChanged(Slider &slider)
{
    sound().MyPitch = pitchForSlider(slider.Value(), sound().MyPitch);
}

void RAVIR::VelocitySlider_Open(Slider &) { sound().MyVelocity = openingVelocity; }

void RAVIR::VelocitySlider_ValueChanged(Slider &slider)
{
    sound().MyVelocity = velocityForSlider(slider.Value());
}

void RAVIR::MusicPopupMenu_Open(PopupMenu &menu) { takeInstrument(menu); }

void RAVIR::MusicPopupMenu_Change(PopupMenu &menu) { takeInstrument(menu); }

void RAVIR::takeInstrument(const PopupMenu &menu)
{
    // The player takes the instrument with the next note that applies it.
    NotePlayer1().PlayNote(sound().LastPitch, 0);
    sound().MyInstrument = menu.ListIndex() + 1;
    // Its samples load now, behind the scenes, for the key that applies it.
    NotePlayer1().PreloadInstrument(sound().MyInstrument);
}

void RAVIR::NotePlayer1_Open(NotePlayerControl &player) { player.setInstrument(sound().MyInstrument); }

void RAVIR::Event_Open()
{
    NotePlayer1().setInstrument(MusicPopupMenu().ListIndex() + 1);
    sound().MyInstrument = MusicPopupMenu().ListIndex() + 1;
}

void RAVIR::Event_Close()
{
    // Neither a sustained note nor a recording outlives the window.
    NotePlayer1().AllNotesOff();
    if (REC) {
        REC = false;
        OTOMAONE({});
    }
}

void RAVIR::PushButton1_Action(PushButton &)
{
    WindowNotes notes(*this);
    const RandamHitResult hit = pressRandamHit(sound(), Random::source(), notes);
    // The timer has no action: its period is kept, never run.
    for (int period : hit.periods)
        Mytimer().setPeriod(period);
}

void RAVIR::PushButton2_Action(PushButton &button)
{
    // The caption shows before the script, which may take a while, runs.
    button.setCaption(REC ? QStringLiteral("STOP") : QStringLiteral("REC"));
    button.RefreshNow();
    if (REC) {
        OTOMAONE({});
        REC = false;
    } else {
        OTOMATWO({});
        REC = true;
    }
}

bool RAVIR::Event_KeyDown(const QString &key)
{
    const int code = key.at(0).unicode();
    textfield().setText(QString::number(code));
    const KeyEntry *entry = keyEntry(code, keyScanCode());
    // A held note key strikes once; held arrows step on.
    if (!entry || (keyRepeats() && !entry->repeats()))
        return true;
    const SliderMove move = sliderMove(*entry);
    if (move.slider != KeySlider::None) {
        Slider &slider = move.slider == KeySlider::Pitch ? PitchSlider() : VelocitySlider();
        slider.setValue(slider.Value() + move.delta);
        return true;
    }
    WindowNotes notes(*this);
    pressKey(*entry, sound(), notes);
    return true;
}
