#include "companions/Clock1.h"

// The analog clock: a small floating window on near-black brown, repainted by its timer.
const WindowDesign Clock1Design{
    {
        {"Width", 167},
        {"Height", 145},
        {"MinWidth", 64},
        {"MinHeight", 64},
        {"MaxWidth", 32000},
        {"MaxHeight", 32000},
        {"Frame", 3},
        {"Title", "Virid-Clock"},
        {"CloseButton", true},
        {"Resizeable", false},
        {"MaximizeButton", false},
        {"MinimizeButton", false},
        {"FullScreenButton", false},
        {"Composite", false},
        {"MacProcID", 0},
        {"Placement", 0},
        {"Visible", true},
        {"LiveResize", false},
        {"FullScreen", false},
        {"MenuBarVisible", true},
        {"HasBackColor", true},
        {"BackColor", Rgb(0x1A1708)},
    },
    {
        {DesignKind::Timer, {{"Mode", 2}, {"Period", 1000}}, "Timer1"},
    },
};
