#include "companions/Dwindow.h"

// Stand-in until the real window is built: only what other windows rely on.
const WindowDesign DwindowDesign{
    {
        {"Width", 400},
        {"Height", 120},
        {"Title", "DIFF Window"},
    },
    {},
};
