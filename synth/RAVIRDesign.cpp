#include "synth/RAVIR.h"

// Stand-in for the synthesizer window: the sound state its opening sets up.
const WindowDesign RAVIRDesign{
    {
        {"Width", 640},
        {"Height", 400},
        {"Title", "RAVIR VOVUR"},
    },
    {},
};
