#include "calculator/CalcWindow.h"

#include "app/App.h"

void CalcWindow::Layout() { applyDesign(CalcWindowDesign); }

void CalcWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<CalcWindow> rows[] = {
        {"FileQuit", &CalcWindow::FileQuit_Action},
        {"EditCut", &CalcWindow::EditCut_Action},
        {"EditCopy", &CalcWindow::EditCopy_Action},
        {"EditPaste", &CalcWindow::EditPaste_Action},
    };
    menuHandlers().addAll(*this, rows);
}

bool CalcWindow::FileQuit_Action()
{
    App::instance().Quit();
    return false;
}

void CalcWindow::Event_Open() { App::instance().CalcWin = true; }

void CalcWindow::Event_Close() { App::instance().CalcWin = false; }

void CalcWindow::Event_EnableMenuItems()
{
    EditCopy()->setEnabled(true);
    EditCut()->setEnabled(true);
}
