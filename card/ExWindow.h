#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// Stand-in for the card's palette: its place and its exit button.
class ExWindow : public WindowClass<ExWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

    void ExitButton_Action(PushButton &button);
};

extern const WindowDesign ExWindowDesign;
