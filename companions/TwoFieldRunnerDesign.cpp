/*
 * Builds the one window design that both two-field runners use. Only the title, the two label
 * texts and the button caption differ between them.
 */
#include "companions/TwoFieldRunner.h"
#include "platform/model/DesignDefaults.h"

// Every size and position is fixed, so the grep and diff windows open with the same 592 by 246
// layout.
WindowDesign twoFieldRunnerDesign(const char *title, const char *firstLabel,
                                  const char *secondLabel, const char *caption)
{
    // Each label sits above its field: Label1 at top 7 over TextField1 at 39, and Label2 at 93
    // over TextField2 at 125. The button follows at 170. The tab order runs 1 to 4 through label,
    // field, label and button, and TextField1 has no explicit TabIndex. The button is marked
    // Default, as the browser's left Go is, so Return presses it.
    return {
        windowProperties(Order::windowB, {{"Width", 592}, {"Height", 246}, {"Title", title},
                                          {"Resizeable", true}, {"MaximizeButton", true},
                                          {"MinimizeButton", true}, {"LiveResize", true},
                                          {"HasBackColor", false}}),
        {
            controlDesign(Order::textFieldB, {{"Name", "TextField1"}, {"Left", 75}, {"Top", 39},
                                              {"Width", 197}, {"Height", 42}}),
            controlDesign(Order::label, {{"Name", "Label1"}, {"Left", 20}, {"Top", 7},
                                         {"Width", 116}, {"Height", 20}, {"TabIndex", 1},
                                         {"Text", firstLabel}, {"Transparent", true}}),
            controlDesign(Order::textFieldB, {{"Name", "TextField2"}, {"Left", 75}, {"Top", 125},
                                              {"Width", 197}, {"Height", 42}, {"TabIndex", 2}}),
            controlDesign(Order::label, {{"Name", "Label2"}, {"Left", 20}, {"Top", 93},
                                         {"Width", 154}, {"Height", 20}, {"TabIndex", 3},
                                         {"Text", secondLabel}, {"Transparent", true}}),
            controlDesign(Order::pushButtonB, {{"Name", "PushButton1"}, {"Left", 75},
                                               {"Top", 170}, {"Width", 127}, {"Height", 39},
                                               {"TabIndex", 4}, {"Caption", caption},
                                               {"Default", true}}),
        },
    };
}
