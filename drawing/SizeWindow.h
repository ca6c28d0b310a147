#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// Stand-in for the canvas size dialog: OK opens the palette and a drawing of the typed size.
class SizeWindow : public WindowClass<SizeWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;

    void PushButton1_Action(PushButton &button);

    TextField &WidthField() const { return control<TextField>(QStringLiteral("WidthField")); }
    TextField &HeightField() const { return control<TextField>(QStringLiteral("HeightField")); }
};

extern const WindowDesign SizeWindowDesign;
