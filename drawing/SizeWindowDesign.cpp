#include "drawing/SizeWindow.h"
#include "platform/model/DesignDefaults.h"

// The canvas size dialog: black, 284 × 97, two size fields and OK. The labels are wide enough
// for their text at the desktop's point size.
const WindowDesign SizeWindowDesign{
    windowProperties(Order::window, {{"Width", 284}, {"Height", 97}, {"Title", ""}}),
    {
        controlDesign(Order::textFieldB, {{"Name", "WidthField"}, {"Left", 97}, {"Top", 31},
                                          {"Width", 92}, {"Height", 21}, {"TextSize", 12.0},
                                          {"Text", "300"}}),
        controlDesign(Order::textFieldB, {{"Name", "HeightField"}, {"Left", 97}, {"Top", 59},
                                          {"Width", 92}, {"Height", 21}, {"TabIndex", 1},
                                          {"TextSize", 12.0}, {"Text", "300"}}),
        controlDesign(Order::label, {{"Name", "StaticText1"}, {"Left", 13}, {"Top", 33},
                                     {"Width", 80}, {"Height", 21}, {"TabIndex", 2},
                                     {"Text", "横サイズ"}, {"TextColor", Rgb(0xFF0000)},
                                     {"TextFont", "平成明朝"}, {"TextSize", 12.0}, {"Bold", true}}),
        controlDesign(Order::label, {{"Name", "StaticText2"}, {"Left", 13}, {"Top", 61},
                                     {"Width", 80}, {"Height", 21}, {"TabIndex", 3},
                                     {"Text", "縦サイズ"}, {"TextColor", Rgb(0xFF0000)},
                                     {"TextFont", "平成明朝"}, {"TextSize", 12.0}, {"Bold", true}}),
        controlDesign(Order::label, {{"Name", "StaticText3"}, {"Left", 4}, {"Top", 5},
                                     {"Width", 280}, {"Height", 21}, {"TabIndex", 4},
                                     {"Text", "ウィンドウサイズを指定してください"}, {"TextColor", Rgb(0xFFAF18)},
                                     {"TextFont", "平成明朝"}, {"TextSize", 12.0}, {"Bold", true}}),
        controlDesign(Order::pushButtonB, {{"Name", "PushButton1"}, {"Left", 201}, {"Top", 61},
                                           {"Width", 64}, {"Height", 19}, {"TabIndex", 5},
                                           {"Caption", "OK"}, {"Default", true},
                                           {"TextSize", 12.0}}),
    },
};
