/*
 * Opens the tool window a launcher command names by switching on the Tool value and calling Show
 * on that window's single instance. Three cases also act on other windows: Clock toggles on
 * App::instance().ClkWin, Synthesizer closes the clock before showing, and Browser calls
 * Companions::putAway after showing.
 */
#include "app/ToolWindows.h"

#include "app/App.h"
#include "app/frmApple.h"
#include "calculator/CalcWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Companions.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "companions/URLWindow.h"
#include "drawing/SizeWindow.h"
#include "editor/FindWindow.h"
#include "statistics/C2Window.h"
#include "synth/RAVIR.h"

namespace ToolWindows {

void open(Tool tool)
{
    switch (tool) {
    case Tool::Find: FindWindow::instance().Show(); break;
    case Tool::About: frmApple::instance().Show(); break;
    case Tool::Clock:
        // A set ClkWin makes this command close the clock; an unset one shows it, so repeated
        // commands toggle the clock.
        if (App::instance().ClkWin)
            Clock1::closeIfOpen();
        else
            Clock1::instance().Show();
        break;
    case Tool::Statistics: C2Window::instance().Show(); break;
    case Tool::Drawing: SizeWindow::instance().Show(); break;
    case Tool::Synthesizer:
        // The clock is closed before the synthesizer is shown.
        Clock1::closeIfOpen();
        RAVIR::instance().Show();
        break;
    case Tool::Browser:
        URLWindow::instance().Show();
        // Runs after the browser window is shown.
        Companions::putAway();
        break;
    case Tool::Calculator: CalcWindow::instance().Show(); break;
    case Tool::Cat: CatWindow::instance().Show(); break;
    case Tool::Python: PWindow::instance().Show(); break;
    case Tool::Grep: GWindow::instance().Show(); break;
    case Tool::Diff: Dwindow::instance().Show(); break;
    }
}

} // namespace ToolWindows
