#include "companions/CatWindow.h"

// Stand-in for the talking cat: its face and its opening place.
const WindowDesign CatWindowDesign{
    {
        {"Width", 219},
        {"Height", 286},
        {"Title", ""},
    },
    {},
};
