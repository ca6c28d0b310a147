/*
 * Wires the grep runner's shared layout to its button, which hands the pattern, then the file, to
 * grep.
 */
#include "companions/GWindow.h"

#include "companions/RunnerOutput.h"

void GWindow::Layout() { applyDesign(GWindowDesign); }

void GWindow::CreateControls() { CreateControls0(); }

void GWindow::CreateControls0() { createRunnerControls(GWindowDesign); }

void GWindow::PushButton1_Action(PushButton &)
{
    RunnerOutput::intoNewDocument(CommandLines::grep(TextField1().Text(), TextField2().Text()));
}
