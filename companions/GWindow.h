#pragma once

#include "platform/Window.h"

// Stand-in until the real window is built: only what other windows rely on.
class GWindow : public WindowClass<GWindow>
{
    Q_OBJECT

public:
    void Layout() override;
};

extern const WindowDesign GWindowDesign;
