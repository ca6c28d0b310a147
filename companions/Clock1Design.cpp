#include "companions/Clock1.h"

// Stand-in for the analog clock: its flag in App and its opening place.
const WindowDesign Clock1Design{
    {
        {"Width", 167},
        {"Height", 145},
        {"Title", ""},
    },
    {},
};
