#pragma once

#include "platform/Canvas.h"
#include "platform/Label.h"
#include "platform/Shapes.h"
#include "platform/TextArea.h"
#include "platform/WindowTimer.h"
#include "platform/Window.h"

// The talking cat. Its face parts answer the mouse (the mouth speaks the answer, the eyes and
// the nose say their lines, the bell runs the entry as a command); every key typed into the
// entry runs one pass of the dialogue, which may open another tool window; the eye timer
// widens and narrows the eyes.
class CatWindow : public WindowClass<CatWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    Canvas &FaceCanvas() const { return control<Canvas>(QStringLiteral("FaceCanvas")); }
    Oval &Mouse() const { return control<Oval>(QStringLiteral("Mouse")); }
    Oval &BlackEyeL() const { return control<Oval>(QStringLiteral("BlackEyeL")); }
    Oval &BlackEyeR() const { return control<Oval>(QStringLiteral("BlackEyeR")); }
    Line &MayuL() const { return control<Line>(QStringLiteral("MayuL")); }
    Line &MayuR() const { return control<Line>(QStringLiteral("MayuR")); }
    Oval &Ring() const { return control<Oval>(QStringLiteral("Ring")); }
    Oval &Nose() const { return control<Oval>(QStringLiteral("Nose")); }
    TextArea &YourDialog() const { return control<TextArea>(QStringLiteral("YourDialog")); }
    TextArea &MyDialog() const { return control<TextArea>(QStringLiteral("MyDialog")); }
    TextArea &TalkArchive() const { return control<TextArea>(QStringLiteral("TalkArchive")); }
    Label &StaticText3() const { return control<Label>(QStringLiteral("StaticText3")); }
    Timer &MyTimer() const { return control<Timer>(QStringLiteral("MyTimer")); }

    bool Mouse_MouseDown(Oval &mouth, int x, int y);
    void Mouse_MouseUp(Oval &mouth, int x, int y);
    bool BlackEyeL_MouseDown(Oval &eye, int x, int y);
    bool BlackEyeR_MouseDown(Oval &eye, int x, int y);
    bool Ring_MouseDown(Oval &bell, int x, int y);
    bool Nose_MouseDown(Oval &nose, int x, int y);
    void YourDialog_Open(TextArea &entry);
    bool YourDialog_KeyDown(TextArea &entry, const QString &key);
    bool MyDialog_MouseDown(TextArea &answer, int x, int y);
    void MyDialog_MouseEnter(TextArea &answer);
    void MyDialog_Open(TextArea &answer);
    void MyTimer_Action(Timer &timer);
    void Event_Open() override;

    // Shows the cat again after another tool hid it; nothing while the program quits.
    static void showAgain();
};

extern const WindowDesign CatWindowDesign;
