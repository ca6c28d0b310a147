#include "drawing/SaveDrawing.h"
#include "platform/model/DesignDefaults.h"

// The prompt before a changed drawing closes: black, 329 × 132, a modal dialog.
const WindowDesign SaveDrawingDesign{
    windowProperties(Order::window, {{"Width", 329}, {"Height", 132}, {"Frame", 1}, {"Title", ""},
                                     {"CloseButton", false}}),
    {
        controlDesign(Order::canvasB, {{"Name", "Canvas1"}, {"Left", 13}, {"Top", 13},
                                       {"Width", 46}, {"Height", 46}}),
        controlDesign(Order::label, {{"Name", "StaticText1"}, {"Left", 72}, {"Top", 13},
                                     {"Width", 184}, {"Height", 28}, {"TabIndex", 1},
                                     {"Text", "絵を保存しますか？"}, {"TextColor", Rgb(0xFF8040)},
                                     {"Multiline", true}, {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonB, {{"Name", "DontSaveButton"}, {"Left", 13}, {"Top", 93},
                                           {"Width", 86}, {"Height", 20}, {"TabIndex", 2},
                                           {"Caption", "保存しない"}, {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonD, {{"Name", "CancelButton"}, {"Left", 123}, {"Top", 93},
                                           {"Width", 86}, {"Height", 20}, {"TabIndex", 3},
                                           {"Caption", "キャンセル"}, {"Cancel", true},
                                           {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonD, {{"Name", "SaveButton"}, {"Left", 223}, {"Top", 93},
                                           {"Width", 90}, {"Height", 20}, {"TabIndex", 4},
                                           {"Caption", "Save JPEG"}, {"Default", true},
                                           {"TextSize", 12.0}}),
    },
};
