#include "card/PowerWindow.h"

namespace {

// The five picture canvases share everything but their place.
ControlDesign canvas(const char *name, int left, int top, int width, int height, bool locksFar,
                     int tabIndex)
{
    return {DesignKind::Canvas,
            {
                {"Name", name},
                {"Index", NoIndex},
                {"Left", left},
                {"Top", top},
                {"Width", width},
                {"Height", height},
                {"LockLeft", true},
                {"LockTop", true},
                {"LockRight", locksFar},
                {"LockBottom", locksFar},
                {"TabPanelIndex", 0},
                {"TabIndex", tabIndex},
                {"TabStop", true},
                {"Transparent", true},
                {"EraseBackground", true},
                {"DoubleBuffer", false},
                {"AcceptFocus", false},
                {"AcceptTabs", false},
                {"UseFocusRing", true},
                {"Enabled", true},
                {"Visible", true},
                {"AutoDeactivate", true},
                {"HelpTag", ""},
                {"InitialParent", ""},
            }};
}

// The three texts: large Mincho, black. They paint no background of their own, so the pictures
// show around and behind the letters.
ControlDesign text(const char *name, int left, int top, int width, int height, bool locksFar,
                   int tabIndex, double points, const char *words)
{
    return {DesignKind::Label,
            {
                {"Name", name},
                {"Index", NoIndex},
                {"Left", left},
                {"Top", top},
                {"Width", width},
                {"Height", height},
                {"LockLeft", true},
                {"LockTop", true},
                {"LockRight", locksFar},
                {"LockBottom", locksFar},
                {"TabPanelIndex", 0},
                {"TabIndex", tabIndex},
                {"TabStop", true},
                {"Text", words},
                {"TextAlign", 0},
                {"TextColor", Rgb(0x000000)},
                {"TextFont", "平成明朝"},
                {"TextSize", points},
                {"TextUnit", 0},
                {"Bold", false},
                {"Italic", false},
                {"Underline", false},
                {"Multiline", true},
                {"Selectable", false},
                {"Transparent", true},
                {"Enabled", true},
                {"Visible", true},
                {"AutoDeactivate", true},
                {"HelpTag", ""},
                {"DataSource", ""},
                {"DataField", ""},
                {"InitialParent", ""},
            }};
}

} // namespace

// The one-slide card: a background, four quadrant pictures, a centre picture above them and three
// texts above all. Designed at 400 × 300; it opens at 800 × 600.
const WindowDesign PowerWindowDesign{
    {
        {"Width", 400},
        {"Height", 300},
        {"MinWidth", 64},
        {"MinHeight", 64},
        {"MaxWidth", 32000},
        {"MaxHeight", 32000},
        {"Frame", 0},
        {"Title", "Virid-Card"},
        {"CloseButton", true},
        {"Resizeable", true},
        {"MaximizeButton", true},
        {"MinimizeButton", true},
        {"FullScreenButton", false},
        {"Composite", false},
        {"MacProcID", 0},
        {"Placement", 0},
        {"Visible", true},
        {"LiveResize", true},
        {"FullScreen", false},
        {"MenuBarVisible", true},
        {"HasBackColor", false},
        {"BackColor", Rgb(0xFFFFFF)},
    },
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
