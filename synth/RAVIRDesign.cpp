#include "synth/RAVIR.h"

#include "synth/model/Instruments.h"
#include "synth/model/NoteControls.h"

#include <algorithm>

namespace {

// Every control the user could tab to would take the keys the window plays with, so none
// takes part in the focus order.
PropertyList placed(const char *name, int left, int top, int width, int height, int tabIndex)
{
    return {
        {"Name", name},          {"Index", NoIndex},       {"Left", left},
        {"Top", top},            {"Width", width},         {"Height", height},
        {"LockLeft", true},      {"LockTop", true},        {"LockRight", false},
        {"LockBottom", false},   {"TabIndex", tabIndex},   {"TabStop", false},
        {"TabPanelIndex", 0},    {"Visible", true},        {"Enabled", true},
        {"AutoDeactivate", true}, {"HelpTag", ""},
    };
}

PropertyList with(PropertyList list, PropertyList more)
{
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

PropertyList systemText(double size, bool bold)
{
    return {{"TextFont", "System"}, {"TextSize", size}, {"TextUnit", 0}, {"Bold", bold},
            {"Italic", false},     {"Underline", false}};
}

// The design's tab places of the pads and keys, by creation place (they order nothing here).
int tabIndexOf(const NoteControl &note)
{
    static const int tabs[79] = {
        0,  62, 0,  0,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 0,  0,  17,
        18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37,
        38, 39, 40, 0,  0,  0,  41, 42, 43, 44, 45, 46, 47, 48, 50, 51, 52, 57, 53, 49,
        55, 56, 58, 0,  59, 63, 64, 65, 69, 70, 71, 72, 76, 75, 74, 77, 78, 79, 0,
    };
    return tabs[note.creation];
}

ControlDesign noteDesign(const NoteControl &note)
{
    PropertyList list = placed(note.name, note.left, note.top, note.width, note.height, tabIndexOf(note));
    if (note.isPad())
        return {DesignKind::Oval,
                with(list, {{"FillColor", Rgb(note.designColour().rgb() & 0xFFFFFF)},
                            {"BorderColor", Rgb(0x000000)},
                            {"BorderWidth", 1}})};
    if (QLatin1String(note.name) == QLatin1String("Rectangle20"))
        list.push_back({"InitialParent", "Rectangle19"});
    return {DesignKind::Rectangle,
            with(list, {{"FillColor", Rgb(note.designColour().rgb() & 0xFFFFFF)},
                        {"TopLeftColor", Rgb(0x000000)},
                        {"BottomRightColor", Rgb(0x000000)},
                        {"BorderWidth", 1}})};
}

QString instrumentRows() { return instrumentItems().join(QLatin1Char('\r')); }

std::vector<ControlDesign> controlDesigns()
{
    struct Placed
    {
        int creation;
        ControlDesign design;
    };
    std::vector<Placed> all;
    for (const NoteControl &note : noteControls())
        all.push_back({note.creation, noteDesign(note)});

    const PropertyList slider{{"Minimum", 1}, {"LineStep", 1}, {"LiveScroll", false}, {"TickStyle", 0}};
    all.push_back({2, {DesignKind::Slider, with(with(placed("PitchSlider", 734, 343, 100, 16, 1), slider),
                                                 {{"Maximum", 9}, {"Value", 5}, {"PageStep", 20}})}});
    all.push_back({3, {DesignKind::Slider, with(with(placed("VelocitySlider", 15, 290, 16, 100, 2), slider),
                                                 {{"Maximum", 20}, {"Value", 8}, {"PageStep", 10}})}});
    PropertyList field = with(placed("textfield", 493, 19, 80, 22, 17), systemText(12, false));
    std::erase_if(field, [](const DesignProperty &p) { return p.name == "Visible"; });
    all.push_back({17, {DesignKind::TextField,
                        with(field, {{"Visible", false}, {"Text", ""}, {"CueText", ""}, {"ReadOnly", false},
                                     {"Password", false}, {"LimitText", 0}, {"Alignment", 0},
                                     {"Border", true}, {"UseFocusRing", true},
                                     {"TextColor", Rgb(0x000000)}, {"BackColor", Rgb(0xFFFFFF)}})}});
    all.push_back({18, {DesignKind::PopupMenu,
                        with(with(placed("MusicPopupMenu", 533, 53, 204, 34, 16), systemText(12, false)),
                             {{"InitialValue", instrumentRows()}, {"ListIndex", 0}})}});
    all.push_back({43, {DesignKind::NotePlayer,
                        {{"Name", "NotePlayer1"}, {"Index", NoIndex}, {"Instrument", 1}, {"_mName", ""},
                         {"_mInitialParent", ""}, {"_mIndex", 0}, {"_mPanelIndex", 0}, {"PanelIndex", 0},
                         {"TabPanelIndex", 0}}}});
    all.push_back({44, {DesignKind::PushButton,
                        with(with(placed("PushButton1", 340, 53, 119, 33, 18), systemText(10, true)),
                             {{"Caption", "Randam Hit"}, {"Default", false}, {"Cancel", false}, {"ButtonStyle", 0}})}});
    all.push_back({45, {DesignKind::Timer, {{"Period", 1000}, {"Mode", 2}}, QStringLiteral("Mytimer")}});
    all.push_back({78, {DesignKind::PushButton,
                        with(with(placed("PushButton2", 181, 53, 97, 39, 80), systemText(0, false)),
                             {{"Caption", "REC"}, {"Default", true}, {"Cancel", false}, {"ButtonStyle", 0}})}});

    std::sort(all.begin(), all.end(), [](const Placed &a, const Placed &b) { return a.creation < b.creation; });
    std::vector<ControlDesign> designs;
    for (Placed &one : all)
        designs.push_back(std::move(one.design));
    return designs;
}

} // namespace

const WindowDesign RAVIRDesign{
    {
        {"Width", 866},
        {"Height", 495},
        {"MinWidth", 64},
        {"MinHeight", 64},
        {"MaxWidth", 32000},
        {"MaxHeight", 32000},
        {"Frame", 9},
        {"Title", "RAVIR VOVUR"},
        {"CloseButton", true},
        {"Resizeable", false},
        {"LiveResize", false},
        {"MaximizeButton", false},
        {"MinimizeButton", false},
        {"FullScreenButton", false},
        {"FullScreen", false},
        {"Composite", false},
        {"MacProcID", 0},
        {"Placement", 0},
        {"Visible", true},
        {"MenuBarVisible", true},
        {"HasBackColor", true},
        {"BackColor", Rgb(0x000000)},
    },
    controlDesigns(),
};
