#include "calculator/CalcWindow.h"

// Stand-in for the calculator: its flag in App and its menu wiring.
// Like the document window, it reaches the bar's items through the window item accessors.
const WindowDesign CalcWindowDesign{
    {
        {"Width", 300},
        {"Height", 360},
        {"Title", "Virid-Calculator"},
    },
    {},
};
