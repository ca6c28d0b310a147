/*
 * Builds the window's design: its properties and the control list the window creates in order, so
 * later controls lie in front. Each pad and key of the note-control table gives one design, and
 * eight other controls are placed by hand. Every design carries its creation place, and sorting by
 * that place interleaves the two sets.
 */
#include "synth/RAVIR.h"
#include "platform/model/DesignDefaults.h"

#include "synth/model/Instruments.h"
#include "synth/model/NoteControls.h"

#include <algorithm>

namespace {

// Every control the user could tab to would take the keys the window plays with, so none
// takes part in the focus order.
PropertyList placed(const char *name, int left, int top, int width, int height, int tabIndex)
{
    return {{"Name", name},     {"Left", left},     {"Top", top},          {"Width", width},
            {"Height", height}, {"TabIndex", tabIndex}, {"TabStop", false}};
}

// Takes the list by value and appends more at its end without merging, so a key given in both
// lists appears twice.
PropertyList with(PropertyList list, PropertyList more)
{
    list.insert(list.end(), more.begin(), more.end());
    return list;
}

// The design's tab places of the pads and keys, by creation place (they order nothing here).
int tabIndexOf(const NoteControl &note)
{
    // Indexed directly by creation place: Oval1, created at place 4, reads tabs[4] = 2.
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
    // FillColor drops the alpha byte of QColor::rgb(), so a white key's 0xFFFFFFFF becomes
    // 0xFFFFFF.
    const PropertyList list =
        with(placed(note.name, note.left, note.top, note.width, note.height, tabIndexOf(note)),
             {{"FillColor", Rgb(note.designColour().rgb() & 0xFFFFFF)}});
    if (note.isPad())
        return controlDesign(Order::oval, list);
    // Only Rectangle20 gets this order kind and is parented to Rectangle19, which has the same
    // left edge and is created just before it.
    if (QLatin1String(note.name) == QLatin1String("Rectangle20"))
        return controlDesign(Order::rectangleB, with(list, {{"InitialParent", "Rectangle19"}}));
    return controlDesign(Order::rectangle, list);
}

// Rows are separated by carriage returns, and the menu handlers take row i as instrument i + 1.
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

    // Value 5 makes pitchForSlider give MyPitch 0, the middle of its range of −48 to 48.
    all.push_back({2, controlDesign(Order::slider, with(placed("PitchSlider", 734, 343, 100, 16, 1),
                                                        {{"Minimum", 1}, {"Maximum", 9}, {"Value", 5}}))});
    // The opening handler sets MyVelocity to openingVelocity, not the 160 − 6·8 = 112 this value
    // would give, until the slider moves.
    all.push_back({3, controlDesign(Order::slider,
                                    with(placed("VelocitySlider", 15, 290, 16, 100, 2),
                                         {{"Minimum", 1}, {"Maximum", 20}, {"Value", 8}, {"PageStep", 10}}))});
    // Hidden; Event_KeyDown writes each key's character code into it.
    all.push_back({17, controlDesign(Order::textFieldF, with(placed("textfield", 493, 19, 80, 22, 17),
                                                             {{"TextSize", 12.0}, {"Visible", false}}))});
    all.push_back({18, controlDesign(Order::popupMenuB,
                                     with(placed("MusicPopupMenu", 533, 53, 204, 34, 16),
                                          {{"TextSize", 12.0}, {"InitialValue", instrumentRows()}}))});
    all.push_back({43, controlDesign(Order::notePlayer, {{"Name", "NotePlayer1"}})});
    all.push_back({44, controlDesign(Order::pushButtonF,
                                     with(placed("PushButton1", 340, 53, 119, 33, 18),
                                          {{"TextSize", 10.0}, {"Bold", true}, {"Caption", "Randam Hit"}}))});
    all.push_back({45, controlDesign(Order::timerB, {}, QStringLiteral("Mytimer"))});
    all.push_back({78, controlDesign(Order::pushButtonF, with(placed("PushButton2", 181, 53, 97, 39, 80),
                                                              {{"Caption", "REC"}, {"Default", true}}))});

    // Creation places are all distinct, so the unstable sort still yields one order.
    std::sort(all.begin(), all.end(), [](const Placed &a, const Placed &b) { return a.creation < b.creation; });
    std::vector<ControlDesign> designs;
    for (Placed &one : all)
        designs.push_back(std::move(one.design));
    return designs;
}

} // namespace

const WindowDesign RAVIRDesign{
    windowProperties(Order::windowD, {{"Width", 866}, {"Height", 495}, {"Frame", 9},
                                      {"Title", "RAVIR VOVUR"}}),
    controlDesigns(),
};
