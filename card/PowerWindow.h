#pragma once

#include "platform/Window.h"

// Stand-in for the presentation card: its place, its palette and the companions.
class PowerWindow : public WindowClass<PowerWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;
    void Event_EnableMenuItems() override;
    bool showsMenuBar() const override { return true; }
};
