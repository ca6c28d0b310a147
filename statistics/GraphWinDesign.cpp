/*
 * Describes the graph window as data: its window properties, a canvas that fills it, and the
 * labels, fields, scale list and two axis lines placed over that canvas. The helpers onCanvas,
 * label and field build the property lists, so every canvas child carries its name, place, size,
 * tab index, text size and Canvas1 as its parent. label and field then add their own properties
 * and pick a control order. The scale list's items must match the texts that
 * GraphGeometry::scaleFor knows, or choosing one leaves the scale as it is.
 */
#include "statistics/GraphWin.h"
#include "platform/model/DesignDefaults.h"

namespace {

// Text 12 high, the origin's 14.
constexpr double TextSize = 12;

// The labels, fields and scale list lie on the canvas; their places are window coordinates.
PropertyList onCanvas(const char *name, int left, int top, int width, int height, int tabIndex,
                      double size)
{
    return {{"Name", name},         {"Left", left},         {"Top", top},
            {"Width", width},       {"Height", height},     {"TabIndex", tabIndex},
            {"InitialParent", "Canvas1"},                   {"TextSize", size}};
}

ControlDesign label(const char *name, int left, int top, int width, int height, int tabIndex,
                    double size, bool bold, const char *text)
{
    PropertyList p = onCanvas(name, left, top, width, height, tabIndex, size);
    // Labels add boldness and text; only "Y=" and "X+" are built bold.
    p.insert(p.end(), {{"Bold", bold}, {"Text", text}});
    return controlDesign(Order::labelC, p);
}

ControlDesign field(const char *name, int left, int top, int width, int tabIndex)
{
    // Every field here is 21 high and takes the common text size.
    return controlDesign(Order::textFieldD,
                         onCanvas(name, left, top, width, 21, tabIndex, TextSize));
}

ControlDesign axis(const char *name, int x1, int y1, int x2, int y2, int tabIndex)
{
    // Axis lines carry no parent and no text size; they meet at the pixel (100, 300), the data
    // origin of the plot.
    return controlDesign(Order::lineB, {{"Name", name}, {"X1", x1}, {"Y1", y1}, {"X2", x2},
                                        {"Y2", y2}, {"BorderWidth", 2}, {"TabIndex", tabIndex}});
}

} // namespace

// The graph: a fixed plot of 500 x 400 on a canvas covering the window.
const WindowDesign GraphWinDesign{
    windowProperties(Order::window, {{"Width", 511}, {"Height", 407}, {"MinWidth", 500},
                                     {"MinHeight", 400}, {"MaxWidth", 500}, {"MaxHeight", 400},
                                     {"Title", ""}, {"Composite", true}, {"HasBackColor", false},
                                     {"BackColor", Rgb(0xFFFFFF)}}),
    {
        controlDesign(Order::canvasB, {{"Name", "Canvas1"}, {"Left", 0}, {"Top", 0}, {"Width", 511},
                                       {"Height", 407}, {"LockRight", true}, {"LockBottom", true},
                                       {"UseFocusRing", false}, {"EraseBackground", false}}),
        // The origin's "0" is 14 pixels high: its label is as high as the text, not 10.
        label("StaticText0", 83, 312, 17, 17, 0, 14, false, "0"),
        label("StaticText7", 222, 341, 56, 21, 1, TextSize, false, "回帰直線"),
        label("StaticText8", 242, 371, 21, 12, 2, TextSize, true, "Y="),
        label("StaticText9", 343, 371, 21, 12, 3, TextSize, true, "X+"),
        label("StaticText10", 105, 335, 56, 16, 4, TextSize, false, "相関係数"),
        field("EditField0", 105, 358, 46, 5),
        field("EditField1", 260, 366, 79, 6),
        field("EditField2", 359, 365, 83, 7),
        [] {
            PropertyList p = onCanvas("PopupMenu1", 417, 331, 83, 20, 8, TextSize);
            // Six items split by carriage returns, in the order of scaleItems, so choosing "x100",
            // for example, makes scaleFor give a k of 20.
            p.push_back({"InitialValue", "x5\rx10\rx100\rx1000\rx10000\rx100000"});
            return controlDesign(Order::comboBox, p);
        }(),
        axis("Xaxis", 0, 300, 500, 300, 1),
        axis("Yaxis", 100, 0, 100, 400, 2),
    },
};
