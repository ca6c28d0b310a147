#include "companions/CatWindow.h"

#include "shared/Application.h"
#include "shared/BundleResources.h"
#include "shared/Launch.h"
#include "companions/model/CatDialogue.h"
#include "companions/model/CatEyes.h"
#include "platform/Services.h"
#include "platform/model/Random.h"

#include <QTextCursor>

namespace {

constexpr int mouthPressedHeight = 8;
constexpr int mouthReleasedHeight = 13;

// The key text of Enter, which talks to the cat as Return does.
constexpr QStringView enterKey = u"\x03";

} // namespace

void CatWindow::Layout()
{
    if (const QImage *face = deraziv())
        setBackdrop(*face);
    applyDesign(CatWindowDesign);
}

void CatWindow::CreateControls() { CreateControls0(); }

void CatWindow::CreateControls0()
{
    const auto design = [](const char *name) -> const ControlDesign & {
        return CatWindowDesign.control(QString::fromLatin1(name));
    };
    createControl<Canvas>(design("FaceCanvas"));
    auto &mouth = createControl<Oval>(design("Mouse"));
    mouth.MouseDown = [this](Oval &o, int x, int y) { return Mouse_MouseDown(o, x, y); };
    mouth.MouseUp = [this](Oval &o, int x, int y) { Mouse_MouseUp(o, x, y); };
    auto &leftEye = createControl<Oval>(design("BlackEyeL"));
    leftEye.MouseDown = [this](Oval &o, int x, int y) { return BlackEyeL_MouseDown(o, x, y); };
    auto &rightEye = createControl<Oval>(design("BlackEyeR"));
    rightEye.MouseDown = [this](Oval &o, int x, int y) { return BlackEyeR_MouseDown(o, x, y); };
    createControl<Line>(design("MayuL"));
    createControl<Line>(design("MayuR"));
    auto &bell = createControl<Oval>(design("Ring"));
    bell.MouseDown = [this](Oval &o, int x, int y) { return Ring_MouseDown(o, x, y); };
    auto &nose = createControl<Oval>(design("Nose"));
    nose.MouseDown = [this](Oval &o, int x, int y) { return Nose_MouseDown(o, x, y); };
    auto &entry = createControl<TextArea>(design("YourDialog"));
    entry.Open = [this](TextArea &t) { YourDialog_Open(t); };
    entry.KeyDown = [this](TextArea &t, const QString &key) { return YourDialog_KeyDown(t, key); };
    auto &answer = createControl<TextArea>(design("MyDialog"));
    answer.MouseDown = [this](TextArea &t, int x, int y) { return MyDialog_MouseDown(t, x, y); };
    answer.MouseEnter = [this](TextArea &t) { MyDialog_MouseEnter(t); };
    answer.Open = [this](TextArea &t) { MyDialog_Open(t); };
    createControl<TextArea>(design("TalkArchive"));
    createControl<Label>(design("StaticText3"));
    auto &timer = createControl<Timer>(design("MyTimer"));
    timer.Action = [this](Timer &t) { MyTimer_Action(t); };
}

bool CatWindow::Mouse_MouseDown(Oval &mouth, int, int)
{
    mouth.setHeight(mouthPressedHeight);
    // Spoken as text, never as part of a command line.
    Services::speech().speak(MyDialog().Text(), Voice::Japanese);
    return true;   // the release comes back here
}

void CatWindow::Mouse_MouseUp(Oval &mouth, int, int) { mouth.setHeight(mouthReleasedHeight); }

bool CatWindow::BlackEyeL_MouseDown(Oval &, int, int)
{
    MyDialog().setText(CatDialogue::leftEyeLine.toString());
    return false;
}

bool CatWindow::BlackEyeR_MouseDown(Oval &, int, int)
{
    MyDialog().setText(CatDialogue::rightEyeLine.toString());
    return false;
}

bool CatWindow::Ring_MouseDown(Oval &, int, int)
{
    // The entry is the command: running it is the bell's job. Its output is not wanted.
    Services::shell().runDiscardingOutput(YourDialog().Text());
    return false;
}

bool CatWindow::Nose_MouseDown(Oval &, int, int)
{
    const CommandResult listing = Services::shell().run(QStringLiteral("ls"));
    Services::dialogs().message(listing.output);
    MyDialog().setText(CatDialogue::noseLine.toString());
    return false;
}

void CatWindow::YourDialog_Open(TextArea &entry) { entry.setText(CatDialogue::entryAtOpen.toString()); }

bool CatWindow::YourDialog_KeyDown(TextArea &entry, const QString &key)
{
    const QStringView typed = key == enterKey ? CatDialogue::returnKey : QStringView(key);
    const CatDialogue::Reply reply = CatDialogue::reply(entry.Text(), typed, MyDialog().Text());
    MyDialog().setText(reply.answer);
    if (reply.tool)
        Launch::open(Launch::Launcher::Cat, *reply.tool);
    // The statistics window puts the cat away as it opens: this pass ends with the window.
    if (!isOpen())
        return false;

    const CatDialogue::Overlay overlay =
        CatDialogue::overlay(entry.Text(), MyDialog().Text(), Random::source());
    MyDialog().setText(overlay.answer);
    MayuL().setY1(MayuL().Y1() + overlay.whiskerStep);
    MayuR().setY1(MayuR().Y1() + overlay.whiskerStep);

    // Appended at the end, so a long archive costs a key press no more than a short one.
    QTextCursor end(TalkArchive().document());
    end.movePosition(QTextCursor::End);
    end.insertText(overlay.archiveAddition);
    return false;
}

bool CatWindow::MyDialog_MouseDown(TextArea &answer, int, int)
{
    answer.setText(CatDialogue::answerPressedLine.toString());
    return false;
}

void CatWindow::MyDialog_MouseEnter(TextArea &answer)
{
    answer.setText(CatDialogue::answerEnteredLine.toString());
}

void CatWindow::MyDialog_Open(TextArea &answer) { answer.setText(CatDialogue::answerAtOpen.toString()); }

void CatWindow::MyTimer_Action(Timer &)
{
    // A tick may widen an eye and narrow it back at once; only a width that ends up changed
    // reaches the eye, so the rest of the minute repaints nothing.
    const int second = Services::clock().now().local.time().second();
    int right = BlackEyeR().Width(), left = BlackEyeL().Width();
    for (const CatEyes::WidthChange &change : CatEyes::tick(second))
        (change.eye == CatEyes::Eye::Right ? right : left) = change.width;
    if (BlackEyeR().Width() != right)
        BlackEyeR().setWidth(right);
    if (BlackEyeL().Width() != left)
        BlackEyeL().setWidth(left);
}

void CatWindow::Event_Open()
{
    setTop(245);
    setLeft(640);
}

void CatWindow::showAgain()
{
    if (!Application::isQuitting())
        instance().Show();
}
