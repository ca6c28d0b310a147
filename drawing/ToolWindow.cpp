#include "drawing/ToolWindow.h"

void ToolWindow::Layout()
{
    setTitle(QStringLiteral("Tools"));
    setWidth(120);
    setHeight(300);
}

void ToolWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<ToolWindow> rows[] = {
        {"EditUndo", &ToolWindow::EditUndo_Action},
    };
    menuHandlers().addAll(*this, rows);
}
