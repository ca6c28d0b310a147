#include "drawing/SizeWindow.h"

// Stand-in for the canvas size dialog: two size fields and OK.
const WindowDesign SizeWindowDesign{
    {
        {"Width", 240},
        {"Height", 110},
        {"Title", "Canvas size"},
    },
    {
        {DesignKind::TextField,
         {
             {"Name", "WidthField"},
             {"Index", NoIndex},
             {"Left", 20},
             {"Top", 20},
             {"Width", 80},
             {"Height", 24},
             {"Text", "400"},
             {"TabIndex", 0},
         }},
        {DesignKind::TextField,
         {
             {"Name", "HeightField"},
             {"Index", NoIndex},
             {"Left", 120},
             {"Top", 20},
             {"Width", 80},
             {"Height", 24},
             {"Text", "300"},
             {"TabIndex", 1},
         }},
        {DesignKind::PushButton,
         {
             {"Name", "PushButton1"},
             {"Index", NoIndex},
             {"Left", 140},
             {"Top", 70},
             {"Width", 80},
             {"Height", 24},
             {"Caption", "OK"},
             {"TabIndex", 2},
         }},
    },
};
