#pragma once

#include "platform/Controls.h"
#include "platform/Window.h"

// The about box: the product name and version on black; speaks the product name when it
// opens and a credit sentence when the rights line is clicked; "Close" (or Return) closes it.
class frmApple : public WindowClass<frmApple>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    Label &StaticText1() { return control<Label>(QStringLiteral("StaticText1")); }
    Label &StaticText2() { return control<Label>(QStringLiteral("StaticText2")); }
    PushButton &PushButton1() { return control<PushButton>(QStringLiteral("PushButton1")); }
    Label &StaticText3() { return control<Label>(QStringLiteral("StaticText3")); }

    bool StaticText1_KeyDown(Label &label, const QString &key);
    void PushButton1_Action(PushButton &button);
    bool StaticText3_MouseDown(Label &label, int x, int y);
    void Event_Open() override;

    // What the box says: the product name when it opens, the credit when the rights line is
    // clicked.
    static QString productLine();
    static QString creditSentence();
};

extern const WindowDesign frmAppleDesign;
