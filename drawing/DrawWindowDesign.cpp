#include "drawing/DrawWindow.h"
#include "platform/model/DesignDefaults.h"

// The drawing window: white, 300 × 300, the shared bar above, one canvas over the content.
const WindowDesign DrawWindowDesign{
    windowProperties(Order::window, {{"Width", 300}, {"Height", 300}, {"Title", "Virid-Draw"},
                                     {"BackColor", Rgb(0xFFFFFF)}}),
    {
        controlDesign(Order::canvasB, {{"Name", "RealCanvas"}, {"Left", 0}, {"Top", 0},
                                       {"Width", 345}, {"Height", 330}, {"LockRight", true},
                                       {"LockBottom", true}}),
    },
};
