#include "drawing/DrawWindow.h"

#include "app/App.h"
#include "app/Menu.h"
#include "companions/CatWindow.h"
#include "drawing/ToolWindow.h"

void DrawWindow::Layout()
{
    // Its Undo is reached only through the bar, so it shows a view of the shared one.
    setTitle(QStringLiteral("Virid-Draw"));
    setWidth(400);
    setHeight(300);
}

void DrawWindow::AddMenuHandlers()
{
    menuHandlers().add(QStringLiteral("EditUndo"), [] { return false; });
}

void DrawWindow::Event_Open()
{
    CatWindow::closeIfOpen();
    App::instance().DrawWin = true;
}

void DrawWindow::Event_Close()
{
    ToolWindow::closeIfOpen();
    CatWindow::showAgain();
    App::instance().DrawWin = false;
}

void DrawWindow::Event_EnableMenuItems()
{
    MenuItems::EditUndo()->setEnabled(true);
}
