/*
 * Builds the python runner's three controls from its design by name, and binds the field's key
 * handler and the button's action to this window's own methods.
 */
#include "companions/PWindow.h"

#include "companions/RunnerOutput.h"

void PWindow::Layout() { applyDesign(PWindowDesign); }

void PWindow::CreateControls() { CreateControls0(); }

void PWindow::CreateControls0()
{
    // Each control is looked up in the design by its name, so these names must match the header's
    // accessors.
    const auto design = [](const char *name) { return PWindowDesign.control(QString::fromLatin1(name)); };
    auto &script = createControl<TextField>(design("TextField1"));
    script.KeyDown = [this](TextField &field, const QString &key) { return TextField1_KeyDown(field, key); };
    createControl<Label>(design("Label1"));
    auto &run = createControl<PushButton>(design("PushButton1"));
    run.Action = [this](PushButton &button) { PushButton1_Action(button); };
}

// Every key goes on to the field as usual.
bool PWindow::TextField1_KeyDown(TextField &, const QString &) { return false; }

void PWindow::PushButton1_Action(PushButton &)
{
    // Only the one field's text reaches the command line.
    RunnerOutput::intoNewDocument(CommandLines::python(TextField1().Text()));
}
