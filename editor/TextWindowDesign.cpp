#include "editor/TextWindow.h"
#include "platform/model/DesignDefaults.h"

// The document window: a styled text area in "Osaka" 14 pt filling the window, above a
// hidden, disabled one-line field.
const WindowDesign TextWindowDesign{
    windowProperties(Order::window, {{"Width", 516}, {"Height", 555}, {"Title", "Untitled"},
                                     {"Resizeable", true}, {"HasBackColor", false},
                                     {"BackColor", Rgb(0xFFFFFF)}}),
    {
        controlDesign(Order::textAreaB, {{"Name", "TextField"}, {"Left", 1}, {"Top", 0},
                                         {"Width", 514}, {"Height", 553}, {"LockRight", true},
                                         {"LockBottom", true}, {"Multiline", true},
                                         {"TextFont", "Osaka"}, {"TextSize", 14.0}}),
        controlDesign(Order::textFieldB, {{"Name", "MessageField"}, {"Left", 1}, {"Top", 552},
                                          {"Width", 514}, {"Height", 1}, {"LockRight", true},
                                          {"LockBottom", true}, {"TabIndex", 1}, {"Enabled", false},
                                          {"Visible", false}, {"TextSize", 12.0}}),
    },
};
