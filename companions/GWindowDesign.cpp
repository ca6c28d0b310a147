#include "companions/GWindow.h"

// Stand-in until the real window is built: only what other windows rely on.
const WindowDesign GWindowDesign{
    {
        {"Width", 400},
        {"Height", 120},
        {"Title", "GREP Window"},
    },
    {},
};
