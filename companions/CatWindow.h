#pragma once

#include "platform/Window.h"

// Stand-in for the talking cat: its face and its opening place.
class CatWindow : public WindowClass<CatWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void Event_Open() override;

    // Shows the cat again after another tool hid it; nothing while the program quits.
    static void showAgain();
};

extern const WindowDesign CatWindowDesign;
