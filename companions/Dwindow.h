#pragma once

#include "platform/Window.h"

// Stand-in until the real window is built: only what other windows rely on.
class Dwindow : public WindowClass<Dwindow>
{
    Q_OBJECT

public:
    void Layout() override;
};

extern const WindowDesign DwindowDesign;
