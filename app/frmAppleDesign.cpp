#include "app/frmApple.h"
#include "platform/model/DesignDefaults.h"

// The about box: black, 293 × 187, a plain box centred on the main screen.
const WindowDesign frmAppleDesign{
    windowProperties(Order::window, {{"Width", 293}, {"Height", 187}, {"Frame", 4},
                                     {"Title", "名称未設定"}, {"Resizeable", true},
                                     {"MaximizeButton", true}, {"MinimizeButton", true},
                                     {"Placement", 2}}),
    {
        controlDesign(Order::label, {{"Name", "StaticText1"}, {"Left", 28}, {"Top", 44},
                                     {"Width", 245}, {"Height", 60},
                                     {"Text", "Virid-TEXT VEDE\r\r"}, {"TextAlign", 1},
                                     {"TextColor", Rgb(0xC1AB5E)}, {"Multiline", true},
                                     {"Selectable", true}, {"Transparent", true},
                                     {"TextFont", "Sand"}, {"TextSize", 24.0}, {"Bold", true},
                                     {"Italic", true}}),
        controlDesign(Order::label, {{"Name", "StaticText2"}, {"Left", 117}, {"Top", 98},
                                     {"Width", 123}, {"Height", 19}, {"TabIndex", 1},
                                     {"Text", "version 7.0"}, {"TextColor", Rgb(0xFFE476)},
                                     {"TextFont", "Sand"}, {"TextSize", 12.0}, {"Bold", true},
                                     {"Italic", true}}),
        controlDesign(Order::pushButtonB, {{"Name", "PushButton1"}, {"Left", 210}, {"Top", 148},
                                           {"Width", 70}, {"Height", 20}, {"TabIndex", 2},
                                           {"Caption", "Close"}, {"Default", true},
                                           {"TextFont", "Sand"}, {"TextSize", 12.0}}),
        // The rights line; its first line stays empty so the text starts below the version.
        controlDesign(Order::label, {{"Name", "StaticText3"}, {"Left", 20}, {"Top", 108},
                                     {"Width", 178}, {"Height", 71}, {"TabIndex", 3},
                                     {"Text", "\r© the Virid-TEXT VEDE authors.\rAll rights reserved."},
                                     {"TextColor", Rgb(0xB8B8B8)}, {"Multiline", true},
                                     {"Transparent", true}, {"TextFont", "Sand"},
                                     {"TextSize", 10.0}, {"Italic", true}}),
    },
};
