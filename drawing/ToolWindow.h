#pragma once

#include "platform/Window.h"

// Stand-in for the drawing tool palette.
class ToolWindow : public WindowClass<ToolWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void AddMenuHandlers() override;

    bool EditUndo_Action() { return false; }
};

extern const WindowDesign ToolWindowDesign;
