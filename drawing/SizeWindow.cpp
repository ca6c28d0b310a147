#include "drawing/SizeWindow.h"

#include "app/App.h"
#include "drawing/DrawWindow.h"
#include "drawing/ToolWindow.h"
#include "platform/model/Convert.h"

void SizeWindow::Layout() { applyDesign(SizeWindowDesign); }

void SizeWindow::CreateControls()
{
    createControl<TextField>(SizeWindowDesign.control(QStringLiteral("WidthField")));
    createControl<TextField>(SizeWindowDesign.control(QStringLiteral("HeightField")));
    auto &ok = createControl<PushButton>(SizeWindowDesign.control(QStringLiteral("PushButton1")));
    ok.Action = [this](PushButton &button) { PushButton1_Action(button); };
}

void SizeWindow::PushButton1_Action(PushButton &)
{
    auto &app = App::instance();
    app.DrawWidth = Convert::toInteger(Convert::toNumber(WidthField().Text()));
    app.DrawHeight = Convert::toInteger(Convert::toNumber(HeightField().Text()));
    ToolWindow::instance().Show();
    auto &drawing = DrawWindow::instance();
    drawing.setWidth(Convert::toInt32(double(app.DrawWidth)));
    drawing.setHeight(Convert::toInt32(double(app.DrawHeight)));
    drawing.Show();
    Close();
}
