#include "companions/URLWindow.h"

// Stand-in until the real window is built: only what other windows rely on.
const WindowDesign URLWindowDesign{
    {
        {"Width", 700},
        {"Height", 500},
        {"Title", "Virid-Browser"},
    },
    {},
};
