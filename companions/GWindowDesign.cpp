#include "companions/GWindow.h"
#include "platform/model/DesignDefaults.h"

// The grep runner: a pattern and a file typed into one-line fields, "GREP!" runs grep on them.
const WindowDesign GWindowDesign{
    windowProperties(Order::windowB, {{"Width", 592}, {"Height", 246}, {"Title", "GREP Window"},
                                      {"Resizeable", true}, {"MaximizeButton", true},
                                      {"MinimizeButton", true}, {"LiveResize", true},
                                      {"HasBackColor", false}}),
    {
        controlDesign(Order::textFieldB, {{"Name", "TextField1"}, {"Left", 75}, {"Top", 39},
                                          {"Width", 197}, {"Height", 42}}),
        controlDesign(Order::label, {{"Name", "Label1"}, {"Left", 20}, {"Top", 7}, {"Width", 116},
                                     {"Height", 20}, {"TabIndex", 1}, {"Text", "Grep:KEYWORDS"},
                                     {"Transparent", true}}),
        controlDesign(Order::textFieldB, {{"Name", "TextField2"}, {"Left", 75}, {"Top", 125},
                                          {"Width", 197}, {"Height", 42}, {"TabIndex", 2}}),
        controlDesign(Order::label, {{"Name", "Label2"}, {"Left", 20}, {"Top", 93}, {"Width", 154},
                                     {"Height", 20}, {"TabIndex", 3},
                                     {"Text", "Grep:TEXT FILENAME"}, {"Transparent", true}}),
        controlDesign(Order::pushButtonB, {{"Name", "PushButton1"}, {"Left", 75}, {"Top", 170},
                                           {"Width", 127}, {"Height", 39}, {"TabIndex", 4},
                                           {"Caption", "GREP!"}, {"Default", true}}),
    },
};
