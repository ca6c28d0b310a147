#include "drawing/ToolWindow.h"

void ToolWindow::Layout()
{
    setTitle(QStringLiteral("Tools"));
    setWidth(120);
    setHeight(300);
}

void ToolWindow::AddMenuHandlers()
{
    menuHandlers().add(QStringLiteral("EditUndo"), [] { return false; });
}
