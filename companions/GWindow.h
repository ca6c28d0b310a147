#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The grep runner: "GREP!" runs grep on the pattern and the file typed into the two fields
// and opens its output as a new document; the window stays open with its fields as typed.
class GWindow : public WindowClass<GWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    TextField &TextField1() const { return control<TextField>(QStringLiteral("TextField1")); }
    Label &Label1() const { return control<Label>(QStringLiteral("Label1")); }
    TextField &TextField2() const { return control<TextField>(QStringLiteral("TextField2")); }
    Label &Label2() const { return control<Label>(QStringLiteral("Label2")); }
    PushButton &PushButton1() const { return control<PushButton>(QStringLiteral("PushButton1")); }

    void PushButton1_Action(PushButton &button);
};

extern const WindowDesign GWindowDesign;
