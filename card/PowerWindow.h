#pragma once

#include "app/Menu.h"
#include "platform/Window.h"

// Stand-in for the presentation card: its place, its palette and the companions.
class PowerWindow : public WindowClass<PowerWindow>, public WindowMenuItems
{
    Q_OBJECT

public:
    void Layout() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;
    bool showsMenuBar() const override { return true; }

    // The card's format commands: the stand-in takes them and changes nothing.
    bool MyTextColor_Action(int) { return false; }
    bool FontFontname_Action(int) { return false; }
    bool Size_Action(int) { return false; }
    bool EditUndo_Action() { return false; }
    bool ColorPicker_Action() { return false; }
    bool StyleBold_Action() { return false; }
    bool StyleItalic_Action() { return false; }
    bool StyleUnderline_Action() { return false; }
    bool StylePlainText_Action() { return false; }
};

extern const WindowDesign PowerWindowDesign;
