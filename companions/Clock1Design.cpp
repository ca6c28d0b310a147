#include "companions/Clock1.h"
#include "platform/model/DesignDefaults.h"

// The analog clock: a small floating window on near-black brown, repainted by its timer.
const WindowDesign Clock1Design{
    windowProperties(Order::window, {{"Width", 167}, {"Height", 145}, {"Frame", 3},
                                     {"Title", "Virid-Clock"}, {"BackColor", Rgb(0x1A1708)}}),
    {
        controlDesign(Order::timer, {}, "Timer1"),
    },
};
