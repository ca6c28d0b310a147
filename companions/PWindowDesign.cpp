#include "companions/PWindow.h"
#include "platform/model/DesignDefaults.h"

// The python runner: a script file typed into a one-line field, "COMPILE PYTHONFILE!" runs python on it.
const WindowDesign PWindowDesign{
    windowProperties(Order::windowB, {{"Width", 592}, {"Height", 246}, {"Title", "PYTHON Window"},
                                      {"Resizeable", true}, {"MaximizeButton", true},
                                      {"MinimizeButton", true}, {"LiveResize", true},
                                      {"HasBackColor", false}}),
    {
        controlDesign(Order::textFieldB, {{"Name", "TextField1"}, {"Left", 75}, {"Top", 39},
                                          {"Width", 197}, {"Height", 42}}),
        controlDesign(Order::label, {{"Name", "Label1"}, {"Left", 20}, {"Top", 7}, {"Width", 182},
                                     {"Height", 20}, {"TabIndex", 1},
                                     {"Text", "PYTHON:FILENAME.py"}, {"Transparent", true}}),
        controlDesign(Order::pushButtonB, {{"Name", "PushButton1"}, {"Left", 63}, {"Top", 100},
                                           {"Width", 228}, {"Height", 43}, {"TabIndex", 2},
                                           {"Caption", "COMPILE PYTHONFILE!"}, {"Default", true}}),
    },
};
