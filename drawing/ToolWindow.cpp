#include "drawing/ToolWindow.h"

void ToolWindow::Layout() { applyDesign(ToolWindowDesign); }

void ToolWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<ToolWindow> rows[] = {
        {"EditUndo", &ToolWindow::EditUndo_Action},
    };
    menuHandlers().addAll(*this, rows);
}
