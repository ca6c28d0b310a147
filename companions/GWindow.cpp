#include "companions/GWindow.h"

#include "companions/ToolRun.h"

void GWindow::Layout() { applyDesign(GWindowDesign); }

void GWindow::CreateControls() { CreateControls0(); }

void GWindow::CreateControls0()
{
    const auto design = [](const char *name) { return GWindowDesign.control(QString::fromLatin1(name)); };
    createControl<TextField>(design("TextField1"));
    createControl<Label>(design("Label1"));
    createControl<TextField>(design("TextField2"));
    createControl<Label>(design("Label2"));
    auto &run = createControl<PushButton>(design("PushButton1"));
    run.Action = [this](PushButton &button) { PushButton1_Action(button); };
}

void GWindow::PushButton1_Action(PushButton &)
{
    ToolRun::intoNewDocument(ToolCommands::grep(TextField1().Text(), TextField2().Text()));
}
