#include "companions/PWindow.h"

// Stand-in until the real window is built: only what other windows rely on.
const WindowDesign PWindowDesign{
    {
        {"Width", 400},
        {"Height", 120},
        {"Title", "PYTHON Window"},
    },
    {},
};
