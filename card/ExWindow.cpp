#include "card/ExWindow.h"

#include "app/App.h"
#include "card/PowerWindow.h"
#include "companions/Companions.h"

void ExWindow::Layout() { applyDesign(ExWindowDesign); }

void ExWindow::CreateControls()
{
    auto &exit = createControl<PushButton>(ExWindowDesign.control(QStringLiteral("ExitButton")));
    exit.Action = [this](PushButton &button) { ExitButton_Action(button); };
}

void ExWindow::Event_Open()
{
    setLeft(600);
    setTop(45);
}

void ExWindow::ExitButton_Action(PushButton &)
{
    PowerWindow::closeIfOpen();
    Close();
    App::instance().PowerWin = false;
    Companions::bringBack();
}
