#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The find and replace window: a find field and a replace field on dark navy, with "Cancel",
// "Find" and "Replace". Both searching buttons first take their launcher's steps (Find brings the
// clock back, Replace the clock and the cat; both close the drawing and the statistics window),
// then search the front document window and close the window.
class FindWindow : public WindowClass<FindWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    TextField &FindText() const { return control<TextField>(QStringLiteral("FindText")); }
    PushButton &CancelButton() const { return control<PushButton>(QStringLiteral("CancelButton")); }
    PushButton &FindButton() const { return control<PushButton>(QStringLiteral("FindButton")); }
    TextField &ReplaceText() const { return control<TextField>(QStringLiteral("ReplaceText")); }
    Label &StaticText1() const { return control<Label>(QStringLiteral("StaticText1")); }
    Label &StaticText2() const { return control<Label>(QStringLiteral("StaticText2")); }
    PushButton &ReplaceButton() const { return control<PushButton>(QStringLiteral("ReplaceButton")); }

    void FindText_TextChange(TextField &field);
    void CancelButton_Action(PushButton &button);
    void FindButton_Action(PushButton &button);
    void ReplaceText_TextChange(TextField &field);
    void ReplaceButton_Action(PushButton &button);
    void Event_Paint(QPainter &g) override;
    void Event_Open() override;
};

extern const WindowDesign FindWindowDesign;
