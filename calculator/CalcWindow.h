#pragma once

#include "platform/Window.h"

// Stand-in for the calculator: its flag in App and its menu wiring.
class CalcWindow : public WindowClass<CalcWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;
};
