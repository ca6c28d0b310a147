#include "drawing/DrawWindow.h"

#include "app/App.h"
#include "app/Menu.h"
#include "companions/CatWindow.h"
#include "drawing/ToolWindow.h"

void DrawWindow::Layout() { applyDesign(DrawWindowDesign); }

void DrawWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<DrawWindow> rows[] = {
        {"EditUndo", &DrawWindow::EditUndo_Action},
    };
    menuHandlers().addAll(*this, rows);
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
    EditUndo()->setEnabled(true);
}
