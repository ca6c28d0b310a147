#include "card/PowerWindow.h"

// Stand-in for the presentation card: its place, its palette and the companions.
const WindowDesign PowerWindowDesign{
    {
        {"Width", 800},
        {"Height", 600},
        {"Title", "Virid-Card"},
    },
    {},
};
