#include "card/ExWindow.h"
#include "platform/model/DesignDefaults.h"

namespace {

// Every push button of the palette: bold "System" 10, locked to the top left.
ControlDesign button(const char *name, const char *caption, int left, int top, int width, int height,
                     int tabIndex, bool isDefault)
{
    return controlDesign(Order::pushButtonC,
                         {{"Name", name}, {"Left", left}, {"Top", top}, {"Width", width},
                          {"Height", height}, {"TabIndex", tabIndex}, {"Caption", caption},
                          {"Default", isDefault}, {"TextSize", 10.0}, {"Bold", true}});
}

// The three text fields: plain Mincho 12, black on white.
ControlDesign field(const char *name, const char *text, int top, int tabIndex)
{
    return controlDesign(Order::textFieldC,
                         {{"Name", name}, {"Left", 0}, {"Top", top}, {"Width", 106}, {"Height", 22},
                          {"TabIndex", tabIndex}, {"TextFont", "平成明朝"}, {"TextSize", 12.0},
                          {"Text", text}});
}

} // namespace

// The card's palette "ExTools": picture and reset buttons, the three texts, the exit button. Fixed
// at 115 × 405; three buttons carry the default flag and the first of them, "BackDrop Picture",
// answers Return.
const WindowDesign ExWindowDesign{
    windowProperties(Order::window, {{"Width", 115}, {"Height", 405}, {"Title", "ExTools"},
                                     {"MaximizeButton", true}, {"MinimizeButton", true},
                                     {"HasBackColor", false}, {"BackColor", Rgb(0xA228FF)}}),
    {
        button("BDButton", "BackDrop Picture", 3, 55, 100, 20, 0, true),
        button("C1Button", "C1", 3, 8, 50, 23, 1, false),
        button("C2Button", "C2", 53, 8, 50, 23, 2, false),
        button("C3Button", "C3", 3, 30, 50, 23, 3, false),
        button("C4Button", "C4", 53, 30, 50, 23, 4, false),
        button("PushButton1", "reset1", 3, 89, 50, 20, 5, false),
        button("PushButton2", "reset2", 53, 89, 50, 20, 6, false),
        button("PushButton3", "reset3", 3, 107, 50, 20, 7, false),
        button("PushButton4", "reset4", 53, 107, 50, 20, 8, false),
        button("PushButton5", "BackDrop Reset", 5, 128, 100, 20, 9, false),
        field("TitleField", "Title", 158, 10),
        field("MainField", "Main Text", 194, 11),
        field("CreditField", "Credit", 228, 12),
        button("CenterButton", "Center Picture", 0, 259, 100, 20, 13, true),
        button("PushButton7", "Center Reset", 0, 278, 100, 20, 14, false),
        button("ExitButton", "Exit Virid-Card", 6, 344, 100, 20, 15, true),
    },
};
