#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The web viewer: two web panes side by side, each with its own address field and "Go". Return
// presses the left "Go" from either field; the panes share the width on every resize.
class URLWindow : public WindowClass<URLWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    TextField &FindText() const { return control<TextField>(QStringLiteral("FindText")); }
    PushButton &BackButton() const { return control<PushButton>(QStringLiteral("BackButton")); }
    PushButton &URLButton() const { return control<PushButton>(QStringLiteral("URLButton")); }
    HTMLViewer &HTMLViewer1() const { return control<HTMLViewer>(QStringLiteral("HTMLViewer1")); }
    HTMLViewer &HTMLViewer2() const { return control<HTMLViewer>(QStringLiteral("HTMLViewer2")); }
    TextField &FindText2() const { return control<TextField>(QStringLiteral("FindText2")); }
    PushButton &URLButton1() const { return control<PushButton>(QStringLiteral("URLButton1")); }

    void URLButton_Action(PushButton &button);
    void URLButton1_Action(PushButton &button);
    void Event_Paint(QPainter &g) override;
    void Event_Resized() override;
};

extern const WindowDesign URLWindowDesign;
