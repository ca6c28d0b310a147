#include "statistics/GraphWin.h"

namespace {

// Text 12 high, the origin's 14.
constexpr double TextSize = 12;

// The labels, fields and scale list lie on the canvas; their places are window coordinates.
PropertyList onCanvas(const char *name, int left, int top, int width, int height, int tabIndex,
                      double size)
{
    return {
        {"Name", name},
        {"Index", NoIndex},
        {"Left", left},
        {"Top", top},
        {"Width", width},
        {"Height", height},
        {"LockLeft", true},
        {"LockTop", true},
        {"LockRight", false},
        {"LockBottom", false},
        {"TabPanelIndex", 0},
        {"TabIndex", tabIndex},
        {"Visible", true},
        {"Enabled", true},
        {"HelpTag", ""},
        {"AutoDeactivate", true},
        {"InitialParent", "Canvas1"},
        {"TextFont", "System"},
        {"TextSize", size},
        {"TextUnit", 0},
        {"Italic", false},
        {"Underline", false},
    };
}

ControlDesign label(const char *name, int left, int top, int width, int height, int tabIndex,
                    double size, bool bold, const char *text)
{
    PropertyList p = onCanvas(name, left, top, width, height, tabIndex, size);
    p.insert(p.end(), {{"Bold", bold}, {"Text", text}, {"TextAlign", 0}, {"TextColor", Rgb(0x000000)},
                       {"Multiline", false}, {"Selectable", false}, {"Transparent", false},
                       {"DataSource", ""}, {"DataField", ""}});
    return {DesignKind::Label, std::move(p)};
}

ControlDesign field(const char *name, int left, int top, int width, int tabIndex)
{
    PropertyList p = onCanvas(name, left, top, width, 21, tabIndex, TextSize);
    p.insert(p.end(), {{"Bold", false}, {"Text", ""}, {"TextColor", Rgb(0x000000)},
                       {"BackColor", Rgb(0xFFFFFF)}, {"Border", true}, {"UseFocusRing", true},
                       {"ReadOnly", false}, {"Password", false}, {"LimitText", 0}, {"Mask", ""},
                       {"Format", ""}, {"CueText", ""}, {"AcceptTabs", false}, {"Alignment", 0},
                       {"AutomaticallyCheckSpelling", false}, {"DataSource", ""}, {"DataField", ""}});
    return {DesignKind::TextField, std::move(p)};
}

ControlDesign axis(const char *name, int x1, int y1, int x2, int y2, int tabIndex)
{
    return {DesignKind::Line,
            {{"Name", name}, {"Index", NoIndex}, {"X1", x1}, {"Y1", y1}, {"X2", x2}, {"Y2", y2},
             {"BorderWidth", 2}, {"LineColor", Rgb(0x000000)}, {"TabIndex", tabIndex},
             {"TabPanelIndex", 0}, {"Visible", true}, {"InitialParent", ""}}};
}

} // namespace

// The graph: a fixed plot of 500 x 400 on a canvas covering the window.
const WindowDesign GraphWinDesign{
    {
        {"Width", 511},
        {"Height", 407},
        {"MinWidth", 500},
        {"MinHeight", 400},
        {"MaxWidth", 500},
        {"MaxHeight", 400},
        {"Frame", 0},
        {"Title", ""},
        {"CloseButton", true},
        {"Resizeable", false},
        {"MaximizeButton", false},
        {"MinimizeButton", false},
        {"FullScreenButton", false},
        {"Composite", true},
        {"MacProcID", 0},
        {"Placement", 0},
        {"Visible", true},
        {"LiveResize", false},
        {"FullScreen", false},
        {"MenuBarVisible", true},
        {"HasBackColor", false},
        {"BackColor", Rgb(0xFFFFFF)},
    },
    {
        {DesignKind::Canvas,
         {
             {"Name", "Canvas1"},
             {"Index", NoIndex},
             {"Left", 0},
             {"Top", 0},
             {"Width", 511},
             {"Height", 407},
             {"LockLeft", true},
             {"LockTop", true},
             {"LockRight", true},
             {"LockBottom", true},
             {"TabPanelIndex", 0},
             {"TabIndex", 0},
             {"TabStop", true},
             {"Visible", true},
             {"Enabled", true},
             {"HelpTag", ""},
             {"AutoDeactivate", true},
             {"UseFocusRing", false},
             {"AcceptFocus", false},
             {"AcceptTabs", false},
             {"Transparent", true},
             {"DoubleBuffer", false},
             {"EraseBackground", false},
             {"InitialParent", ""},
         }},
        // The origin's "0" is 14 pixels high: its label is as high as the text, not 10.
        label("StaticText0", 83, 312, 17, 17, 0, 14, false, "0"),
        label("StaticText7", 222, 341, 56, 21, 1, TextSize, false, "回帰直線"),
        label("StaticText8", 242, 371, 21, 12, 2, TextSize, true, "Y="),
        label("StaticText9", 343, 371, 21, 12, 3, TextSize, true, "X+"),
        label("StaticText10", 105, 335, 56, 16, 4, TextSize, false, "相関係数"),
        field("EditField0", 105, 358, 46, 5),
        field("EditField1", 260, 366, 79, 6),
        field("EditField2", 359, 365, 83, 7),
        {DesignKind::ComboBox,
         [] {
             PropertyList p = onCanvas("PopupMenu1", 417, 331, 83, 20, 8, TextSize);
             p.insert(p.end(), {{"Bold", false}, {"TabStop", false}, {"UseFocusRing", true},
                                {"InitialValue", "x5\rx10\rx100\rx1000\rx10000\rx100000"},
                                {"ListIndex", 0}, {"AutoComplete", false}, {"DataSource", ""},
                                {"DataField", ""}});
             return p;
         }()},
        axis("Xaxis", 0, 300, 500, 300, 1),
        axis("Yaxis", 100, 0, 100, 400, 2),
    },
};
