#include "companions/Dwindow.h"

#include "companions/ToolRun.h"

void Dwindow::Layout() { applyDesign(DwindowDesign); }

void Dwindow::CreateControls() { CreateControls0(); }

void Dwindow::CreateControls0()
{
    const auto design = [](const char *name) { return DwindowDesign.control(QString::fromLatin1(name)); };
    createControl<TextField>(design("TextField1"));
    createControl<Label>(design("Label1"));
    createControl<TextField>(design("TextField2"));
    createControl<Label>(design("Label2"));
    auto &run = createControl<PushButton>(design("PushButton1"));
    run.Action = [this](PushButton &button) { PushButton1_Action(button); };
}

void Dwindow::PushButton1_Action(PushButton &)
{
    ToolRun::intoNewDocument(ToolCommands::diff(TextField1().Text(), TextField2().Text()));
}
