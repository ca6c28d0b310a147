/*
 * Builds the save-changes prompt from its design and turns each button press into a recorded
 * answer. Each button stores its text in ButtonPressed and hides the prompt. answer() maps that
 * text back to a SaveAnswer and gives none while no button has been pressed. Opening settles the
 * launcher unless the application is quitting. A close coming from the window system while the
 * prompt is open is turned into a press of Cancel.
 */
#include "editor/SaveChanges.h"

#include "shared/Application.h"
#include "shared/Launch.h"
#include "platform/Toolkit.h"
#include "platform/paintBackdrop.h"

#include <QCloseEvent>

void SaveChanges::Layout() { applyDesign(SaveChangesDesign); }

void SaveChanges::CreateControls() { CreateControls0(); }

void SaveChanges::CreateControls0()
{
    auto &icon = createControl<Canvas>(SaveChangesDesign.control(QStringLiteral("Canvas1")));
    icon.Paint = [this](Canvas &canvas, QPainter &g) { Canvas1_Paint(canvas, g); };
    createControl<Label>(SaveChangesDesign.control(QStringLiteral("StaticText1")));
    auto &dontSave = createControl<PushButton>(SaveChangesDesign.control(QStringLiteral("PushButton1")));
    dontSave.Action = [this](PushButton &button) { PushButton1_Action(button); };
    auto &cancel = createControl<PushButton>(SaveChangesDesign.control(QStringLiteral("PushButton2")));
    cancel.Action = [this](PushButton &button) { PushButton2_Action(button); };
    auto &save = createControl<PushButton>(SaveChangesDesign.control(QStringLiteral("PushButton3")));
    save.Action = [this](PushButton &button) { PushButton3_Action(button); };
}

void SaveChanges::Canvas1_Paint(Canvas &, QPainter &g)
{
    // Drawn at the canvas's top-left corner at the pixmap's own size, without scaling it to the
    // canvas.
    g.drawPixmap(0, 0, Toolkit::warningIcon());
}

void SaveChanges::PushButton1_Action(PushButton &)
{
    // These strings must match those that answer() compares, so changing one means changing the
    // other.
    ButtonPressed = QStringLiteral("Don't Save");
    Hide();
}

void SaveChanges::PushButton2_Action(PushButton &)
{
    ButtonPressed = QStringLiteral("Cancel");
    Hide();
}

void SaveChanges::PushButton3_Action(PushButton &)
{
    ButtonPressed = QStringLiteral("Save");
    Hide();
}

std::optional<SaveAnswer> SaveChanges::answer() const
{
    // Exact comparisons: any other text, including the empty starting value, gives no answer.
    if (ButtonPressed == QLatin1String("Save"))
        return SaveAnswer::Save;
    if (ButtonPressed == QLatin1String("Don't Save"))
        return SaveAnswer::DontSave;
    if (ButtonPressed == QLatin1String("Cancel"))
        return SaveAnswer::Cancel;
    return std::nullopt;
}

void SaveChanges::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void SaveChanges::Event_Open()
{
    // A quit asks before any window goes: a "Cancel" must find the clock and the cat still up.
    if (!Application::isQuitting())
        Launch::settle(Launch::Launcher::SavePrompt);
}

void SaveChanges::closeEvent(QCloseEvent *event)
{
    // spontaneous() is true for a close made by the window system, not by the program. Such a
    // close is ignored and pressed as Cancel, so the close check still finds an answer. Closes
    // made by the program, and closes once isOpen is false, go to the base handling.
    if (event->spontaneous() && isOpen()) {
        event->ignore();
        PushButton2().Push();
        return;
    }
    WindowClass<SaveChanges>::closeEvent(event);
}
