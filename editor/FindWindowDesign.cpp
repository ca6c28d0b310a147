#include "editor/FindWindow.h"
#include "platform/model/DesignDefaults.h"

// The find window: 311 × 130 on dark navy, the two fields beside their yellow and orange labels,
// "Find" and "Replace" disabled until their fields hold text.
const WindowDesign FindWindowDesign{
    windowProperties(Order::window, {{"Width", 311}, {"Height", 130}, {"Title", ""},
                                     {"BackColor", Rgb(0x000040)}}),
    {
        controlDesign(Order::textFieldB, {{"Name", "FindText"}, {"Left", 87}, {"Top", 13},
                                          {"Width", 211}, {"Height", 22}, {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonB, {{"Name", "CancelButton"}, {"Left", 19}, {"Top", 85},
                                           {"Width", 82}, {"Height", 20}, {"TabIndex", 1},
                                           {"Caption", "Cancel"}, {"Cancel", true},
                                           {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonB, {{"Name", "FindButton"}, {"Left", 121}, {"Top", 85},
                                           {"Width", 67}, {"Height", 20}, {"TabIndex", 2},
                                           {"Caption", "Find"}, {"Default", true},
                                           {"Enabled", false}, {"TextSize", 12.0}}),
        controlDesign(Order::textFieldB, {{"Name", "ReplaceText"}, {"Left", 87}, {"Top", 48},
                                          {"Width", 211}, {"Height", 22}, {"TabIndex", 3},
                                          {"TextSize", 12.0}}),
        controlDesign(Order::label, {{"Name", "StaticText1"}, {"Left", 4}, {"Top", 14},
                                     {"Width", 76}, {"Height", 21}, {"TabIndex", 4},
                                     {"Text", "Find："}, {"TextColor", Rgb(0xFFFF00)},
                                     {"TextFont", "平成角ゴシック"}, {"TextSize", 14.0}}),
        controlDesign(Order::label, {{"Name", "StaticText2"}, {"Left", 4}, {"Top", 49},
                                     {"Width", 76}, {"Height", 21}, {"TabIndex", 5},
                                     {"Text", "Replace："}, {"TextColor", Rgb(0xFF8040)},
                                     {"TextFont", "平成角ゴシック"}, {"TextSize", 14.0}}),
        // Carries the cancel flag as well; Escape still presses "Cancel", which loses nothing.
        controlDesign(Order::pushButtonB, {{"Name", "ReplaceButton"}, {"Left", 216}, {"Top", 85},
                                           {"Width", 82}, {"Height", 20}, {"TabIndex", 6},
                                           {"Caption", "Replace"}, {"Cancel", true},
                                           {"Enabled", false}, {"TextSize", 12.0}}),
    },
};
