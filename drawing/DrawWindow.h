#pragma once

#include "app/Menu.h"
#include "platform/Window.h"

// Stand-in for the drawing window: its flag, the cat and the palette, and Undo.
class DrawWindow : public WindowClass<DrawWindow>, public WindowMenuItems
{
    Q_OBJECT

public:
    void Layout() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;
    // Its Undo is reached only through the bar, so it shows a view of the shared one.
    bool showsMenuBar() const override { return true; }

    // Undo is the drawing's own; the stand-in has nothing to undo.
    bool EditUndo_Action() { return false; }
};

extern const WindowDesign DrawWindowDesign;
