#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The canvas size dialog: two fields that write the drawing's size into App as they are typed,
// and OK, which opens the palette and the drawing at that size.
class SizeWindow : public WindowClass<SizeWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void Event_Paint(QPainter &g) override;

    TextField &WidthField() const { return control<TextField>(QStringLiteral("WidthField")); }
    TextField &HeightField() const { return control<TextField>(QStringLiteral("HeightField")); }
    Label &StaticText1() const { return control<Label>(QStringLiteral("StaticText1")); }
    Label &StaticText2() const { return control<Label>(QStringLiteral("StaticText2")); }
    Label &StaticText3() const { return control<Label>(QStringLiteral("StaticText3")); }
    PushButton &PushButton1() const { return control<PushButton>(QStringLiteral("PushButton1")); }

    void WidthField_Close(TextField &field);
    void WidthField_TextChange(TextField &field);
    void HeightField_Close(TextField &field);
    void HeightField_TextChange(TextField &field);
    void PushButton1_Action(PushButton &button);

    bool WChange = false;
    bool HChange = false;
};

extern const WindowDesign SizeWindowDesign;
