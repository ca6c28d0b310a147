#include "drawing/SizeWindow.h"

#include "app/App.h"
#include "drawing/DrawWindow.h"
#include "drawing/ToolWindow.h"
#include "platform/Failure.h"
#include "platform/model/Convert.h"

#include <QLineEdit>
#include <QPushButton>

void SizeWindow::Layout()
{
    setTitle(QStringLiteral("Canvas size"));
    setWidth(240);
    setHeight(110);
}

void SizeWindow::CreateControls()
{
    widthField = new QLineEdit(QStringLiteral("400"), contentArea());
    widthField->setGeometry(20, 20, 80, 24);
    heightField = new QLineEdit(QStringLiteral("300"), contentArea());
    heightField->setGeometry(120, 20, 80, 24);
    auto *ok = new QPushButton(QStringLiteral("OK"), contentArea());
    ok->setGeometry(140, 70, 80, 24);
    connect(ok, &QPushButton::clicked, this, [this] { Dispatch::guarded([this] { PushButton1_Action(); }); });
}

void SizeWindow::PushButton1_Action()
{
    auto &app = App::instance();
    app.DrawWidth = Convert::toInteger(Convert::toNumber(widthField->text()));
    app.DrawHeight = Convert::toInteger(Convert::toNumber(heightField->text()));
    ToolWindow::instance().Show();
    auto &drawing = DrawWindow::instance();
    drawing.setWidth(Convert::toInt32(double(app.DrawWidth)));
    drawing.setHeight(Convert::toInt32(double(app.DrawHeight)));
    drawing.Show();
    Close();
}
