#include "card/PowerWindow.h"
#include "platform/model/DesignDefaults.h"

namespace {

// The five picture canvases share everything but their place.
ControlDesign canvas(const char *name, int left, int top, int width, int height, bool locksFar,
                     int tabIndex)
{
    return controlDesign(Order::canvas, {{"Name", name}, {"Left", left}, {"Top", top},
                                         {"Width", width}, {"Height", height},
                                         {"LockRight", locksFar}, {"LockBottom", locksFar},
                                         {"TabIndex", tabIndex}});
}

// The three texts: large Mincho, black. They paint no background of their own, so the pictures
// show around and behind the letters.
ControlDesign text(const char *name, int left, int top, int width, int height, bool locksFar,
                   int tabIndex, double points, const char *words)
{
    return controlDesign(Order::labelD, {{"Name", name}, {"Left", left}, {"Top", top},
                                         {"Width", width}, {"Height", height},
                                         {"LockRight", locksFar}, {"LockBottom", locksFar},
                                         {"TabIndex", tabIndex}, {"Text", words},
                                         {"TextFont", "平成明朝"}, {"TextSize", points},
                                         {"Multiline", true}, {"Transparent", true}});
}

} // namespace

// The one-slide card: a background, four quadrant pictures, a centre picture above them and three
// texts above all. Designed at 400 × 300; it opens at 800 × 600.
const WindowDesign PowerWindowDesign{
    windowProperties(Order::window, {{"Width", 400}, {"Height", 300}, {"Title", "Virid-Card"},
                                     {"Resizeable", true}, {"MaximizeButton", true},
                                     {"MinimizeButton", true}, {"LiveResize", true},
                                     {"HasBackColor", false}, {"BackColor", Rgb(0xFFFFFF)}}),
    {
        canvas("Canvas1", 0, 0, 200, 150, true, 0),
        canvas("Canvas2", 200, 0, 200, 150, true, 1),
        canvas("Canvas3", 0, 150, 200, 150, true, 2),
        canvas("Canvas4", 200, 150, 200, 150, true, 3),
        canvas("CenterCanvas", 100, 0, 200, 300, false, 4),
        text("TextMain", 105, 98, 233, 85, true, 5, 96.0, "MAIN TEXT"),
        text("TextTitle", 90, 30, 200, 61, false, 6, 72.0, "Title\r"),
        text("Textcredit", 90, 225, 248, 62, true, 7, 72.0, "CREDIT"),
    },
};
