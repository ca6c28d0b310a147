#include "drawing/ToolWindow.h"

// Stand-in for the drawing tool palette.
const WindowDesign ToolWindowDesign{
    {
        {"Width", 120},
        {"Height", 300},
        {"Title", "Tools"},
    },
    {},
};
