#pragma once

#include "platform/Window.h"

// Stand-in for the analog clock: its flag in App and its opening place.
class Clock1 : public WindowClass<Clock1>
{
    Q_OBJECT

public:
    void Layout() override;
    void Event_Open() override;
    void Event_Close() override;

    // Shows the clock again after another tool hid it; nothing while the program quits.
    static void showAgain();
};

extern const WindowDesign Clock1Design;
