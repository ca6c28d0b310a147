#pragma once

#include "app/Menu.h"
#include "platform/Window.h"

// Stand-in for the calculator: its flag in App and its menu wiring.
// Like the document window, it reaches the bar's items through the window item accessors.
class CalcWindow : public WindowClass<CalcWindow>, public WindowMenuItems
{
    Q_OBJECT

public:
    void Layout() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;

    bool FileQuit_Action();
    // Cut, copy and paste are left to the focused field's own editing.
    bool EditCut_Action() { return false; }
    bool EditCopy_Action() { return false; }
    bool EditPaste_Action() { return false; }
};

extern const WindowDesign CalcWindowDesign;
