/*
 * Wires the diff runner's shared two-field layout to its button, which hands both fields' text to
 * diff.
 */
#include "companions/Dwindow.h"

#include "companions/RunnerOutput.h"

void Dwindow::Layout() { applyDesign(DwindowDesign); }

void Dwindow::CreateControls() { CreateControls0(); }

void Dwindow::CreateControls0() { createRunnerControls(DwindowDesign); }

void Dwindow::PushButton1_Action(PushButton &)
{
    RunnerOutput::intoNewDocument(CommandLines::diff(TextField1().Text(), TextField2().Text()));
}
