#include "calculator/CalcWindow.h"

#include "app/App.h"

void CalcWindow::Layout()
{
    setTitle(QStringLiteral("Virid-Calculator"));
    setWidth(300);
    setHeight(360);
}

void CalcWindow::AddMenuHandlers()
{
    menuHandlers().add(QStringLiteral("FileQuit"), [] {
        App::instance().Quit();
        return false;
    });
    menuHandlers().add(QStringLiteral("EditCut"), [] { return false; });
    menuHandlers().add(QStringLiteral("EditCopy"), [] { return false; });
    menuHandlers().add(QStringLiteral("EditPaste"), [] { return false; });
}

void CalcWindow::Event_Open() { App::instance().CalcWin = true; }

void CalcWindow::Event_Close() { App::instance().CalcWin = false; }

void CalcWindow::Event_EnableMenuItems()
{
    EditCopy()->setEnabled(true);
    EditCut()->setEnabled(true);
}
