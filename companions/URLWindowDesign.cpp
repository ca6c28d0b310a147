#include "companions/URLWindow.h"
#include "platform/model/DesignDefaults.h"

// The web viewer: two address fields with their "Go" buttons over two panes side by side on
// black; "Back" is never enabled.
const WindowDesign URLWindowDesign{
    windowProperties(Order::windowC, {{"Width", 913}, {"Height", 583}, {"Frame", 9},
                                      {"Title", "Virid-Browser"}, {"Resizeable", true},
                                      {"MaximizeButton", true}, {"MinimizeButton", true},
                                      {"Composite", true}, {"Placement", 3}, {"LiveResize", true}}),
    {
        controlDesign(Order::textFieldB, {{"Name", "FindText"}, {"Left", 66}, {"Top", 12},
                                          {"Width", 296}, {"Height", 22}, {"TextSize", 12.0},
                                          {"Text", "https://duckduckgo.com/"}}),
        controlDesign(Order::pushButtonB, {{"Name", "BackButton"}, {"Left", 773}, {"Top", 10},
                                           {"Width", 71}, {"Height", 22}, {"TabIndex", 1},
                                           {"Caption", "Back"}, {"Cancel", true},
                                           {"Enabled", false}, {"TextSize", 12.0}}),
        controlDesign(Order::pushButtonB, {{"Name", "URLButton"}, {"Left", 672}, {"Top", 10},
                                           {"Width", 60}, {"Height", 21}, {"TabIndex", 2},
                                           {"Caption", "Go"}, {"Default", true}, {"TextSize", 12.0},
                                           {"Bold", true}}),
        controlDesign(Order::htmlViewer, {{"Name", "HTMLViewer1"}, {"Left", 0}, {"Top", 80},
                                          {"Width", 513}, {"Height", 497}}),
        controlDesign(Order::htmlViewer, {{"Name", "HTMLViewer2"}, {"Left", 514}, {"Top", 80},
                                          {"Width", 399}, {"Height", 497}}),
        controlDesign(Order::textFieldB, {{"Name", "FindText2"}, {"Left", 66}, {"Top", 44},
                                          {"Width", 296}, {"Height", 22}, {"TabIndex", 3},
                                          {"TextSize", 12.0}, {"Text", "https://www.bing.com/"}}),
        controlDesign(Order::pushButtonB, {{"Name", "URLButton1"}, {"Left", 672}, {"Top", 45},
                                           {"Width", 60}, {"Height", 21}, {"TabIndex", 4},
                                           {"Caption", "Go"}, {"TextSize", 12.0}, {"Bold", true}}),
    },
};
