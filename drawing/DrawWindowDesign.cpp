#include "drawing/DrawWindow.h"

// Stand-in for the drawing window: its flag, the cat and the palette, and Undo.
const WindowDesign DrawWindowDesign{
    {
        {"Width", 400},
        {"Height", 300},
        {"Title", "Virid-Draw"},
    },
    {},
};
