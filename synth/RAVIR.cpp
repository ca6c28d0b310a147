#include "synth/RAVIR.h"

#include "app/App.h"

void RAVIR::Layout() { applyDesign(RAVIRDesign); }

void RAVIR::Event_Open()
{
    auto &app = App::instance();
    // The controls' open handlers: velocity slider, instrument menu, note player.
    app.MyVelocity = 64;
    notePlayer.PlayNote(int(app.LastPitch), 0);
    app.MyInstrument = instruments.ListIndex() + 1;
    notePlayer.setInstrument(int(app.MyInstrument));
    // The window's own open handler.
    notePlayer.setInstrument(instruments.ListIndex() + 1);
    app.MyInstrument = instruments.ListIndex() + 1;
}
