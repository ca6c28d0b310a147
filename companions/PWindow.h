#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The python runner: "COMPILE PYTHONFILE!" runs the script typed into the field with python
// (the first of python, python3) and opens its output as a new document; the window stays
// open with its field as typed.
class PWindow : public WindowClass<PWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    TextField &TextField1() const { return control<TextField>(QStringLiteral("TextField1")); }
    Label &Label1() const { return control<Label>(QStringLiteral("Label1")); }
    PushButton &PushButton1() const { return control<PushButton>(QStringLiteral("PushButton1")); }

    bool TextField1_KeyDown(TextField &field, const QString &key);
    void PushButton1_Action(PushButton &button);
};

extern const WindowDesign PWindowDesign;
