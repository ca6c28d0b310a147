#include "card/ExWindow.h"

#include "app/App.h"
#include "card/PowerWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "platform/Failure.h"

#include <QPushButton>

void ExWindow::Layout()
{
    setTitle(QStringLiteral("ExTools"));
    setWidth(190);
    setHeight(300);
}

void ExWindow::CreateControls()
{
    auto *exit = new QPushButton(QStringLiteral("Exit Virid-Card"), contentArea());
    exit->setGeometry(20, 250, 150, 24);
    connect(exit, &QPushButton::clicked, this, [this] { Dispatch::guarded([this] { ExitButton_Action(); }); });
}

void ExWindow::Event_Open()
{
    setLeft(600);
    setTop(45);
}

void ExWindow::ExitButton_Action()
{
    PowerWindow::closeIfOpen();
    Close();
    App::instance().PowerWin = false;
    Clock1::showAgain();
    CatWindow::showAgain();
}
