#include "statistics/C2Window.h"

// Stand-in for the statistics window: it hides the companions while it is open.
const WindowDesign C2WindowDesign{
    {
        {"Width", 600},
        {"Height", 500},
        {"Title", "Virid-Statistics"},
    },
    {},
};
