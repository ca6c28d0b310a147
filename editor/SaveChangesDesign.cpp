#include "editor/SaveChanges.h"
#include "platform/model/DesignDefaults.h"

// The save-changes prompt: black, 329 × 132, a modal dialog without close box or resizing.
const WindowDesign SaveChangesDesign{
    windowProperties(Order::window, {{"Width", 329}, {"Height", 132}, {"Frame", 1}, {"Title", ""},
                                     {"CloseButton", false}}),
    {
        controlDesign(Order::canvasB, {{"Name", "Canvas1"}, {"Left", 13}, {"Top", 13},
                                       {"Width", 46}, {"Height", 46}}),
        controlDesign(Order::label, {{"Name", "StaticText1"}, {"Left", 72}, {"Top", 13},
                                     {"Width", 184}, {"Height", 28}, {"TabIndex", 1},
                                     {"Text", "Save File"}, {"TextColor", Rgb(0xFF8040)},
                                     {"Multiline", true}, {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonB, {{"Name", "PushButton1"}, {"Left", 13}, {"Top", 93},
                                           {"Width", 78}, {"Height", 20}, {"TabIndex", 2},
                                           {"Caption", "Don't"}, {"Cancel", true},
                                           {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonD, {{"Name", "PushButton2"}, {"Left", 123}, {"Top", 93},
                                           {"Width", 86}, {"Height", 20}, {"TabIndex", 3},
                                           {"Caption", "Cancel"}, {"Cancel", true},
                                           {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonD, {{"Name", "PushButton3"}, {"Left", 246}, {"Top", 93},
                                           {"Width", 60}, {"Height", 20}, {"TabIndex", 4},
                                           {"Caption", "Save"}, {"Default", true},
                                           {"TextSize", 12.0}}),
    },
};
