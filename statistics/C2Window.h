#pragma once

#include "platform/Window.h"

// Stand-in for the statistics window: it hides the companions while it is open.
class C2Window : public WindowClass<C2Window>
{
    Q_OBJECT

public:
    void Layout() override;
    void Event_Open() override;
    void Event_Close() override;
};

extern const WindowDesign C2WindowDesign;
