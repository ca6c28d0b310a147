/*
 * Picks the drawing's size before it opens. Each edit in a field converts the text to an integer,
 * stores it in the shared drawing size and sets that field's flag, and closing the field clears
 * the flag. OK takes each edited side, or 300 for an unedited one, and clamps it. It then shows
 * the tool window and the drawing at that size, writes back the size the drawing really got, and
 * closes the dialog if it still exists.
 */
#include "drawing/SizeWindow.h"

#include "shared/DrawingSize.h"
#include "drawing/DrawWindow.h"
#include "drawing/ToolWindow.h"
#include "drawing/model/PaletteTables.h"
#include "platform/model/Convert.h"
#include "platform/paintBackdrop.h"

#include <QPointer>

void SizeWindow::Layout() { applyDesign(SizeWindowDesign); }

void SizeWindow::CreateControls() { CreateControls0(); }

void SizeWindow::CreateControls0()
{
    auto &width = createControl<TextField>(SizeWindowDesign.control(QStringLiteral("WidthField")));
    width.Close = [this](TextField &f) { WidthField_Close(f); };
    width.TextChange = [this](TextField &f) { WidthField_TextChange(f); };
    auto &height = createControl<TextField>(SizeWindowDesign.control(QStringLiteral("HeightField")));
    height.Close = [this](TextField &f) { HeightField_Close(f); };
    height.TextChange = [this](TextField &f) { HeightField_TextChange(f); };
    createControl<Label>(SizeWindowDesign.control(QStringLiteral("StaticText1")));
    createControl<Label>(SizeWindowDesign.control(QStringLiteral("StaticText2")));
    createControl<Label>(SizeWindowDesign.control(QStringLiteral("StaticText3")));
    auto &ok = createControl<PushButton>(SizeWindowDesign.control(QStringLiteral("PushButton1")));
    ok.Action = [this](PushButton &b) { PushButton1_Action(b); };
}

void SizeWindow::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

// Once the flag is cleared, OK falls back to 300 for this side.
void SizeWindow::WidthField_Close(TextField &) { WChange = false; }

void SizeWindow::WidthField_TextChange(TextField &field)
{
    Shared::drawingSize().DrawWidth = Convert::toInteger(Convert::toNumber(field.Text()));
    WChange = true;
}

void SizeWindow::HeightField_Close(TextField &) { HChange = false; }

void SizeWindow::HeightField_TextChange(TextField &field)
{
    Shared::drawingSize().DrawHeight = Convert::toInteger(Convert::toNumber(field.Text()));
    HChange = true;
}

void SizeWindow::PushButton1_Action(PushButton &)
{
    Shared::DrawingSize &size = Shared::drawingSize();
    // Each side is held to what a picture can be; the size applied is what is kept.
    const qint64 width = PaletteTables::clampSide(WChange ? size.DrawWidth : 300);
    const qint64 height = PaletteTables::clampSide(HChange ? size.DrawHeight : 300);
    QPointer<SizeWindow> self(this);
    ToolWindow::instance().Show();
    DrawWindow &drawing = DrawWindow::instance();
    drawing.Show();
    drawing.setWidth(int(width));
    drawing.setHeight(int(height));
    // A size that could not be had leaves the drawing as it was; the kept size says what it is.
    size.DrawWidth = drawing.Width();
    size.DrawHeight = drawing.Height();
    // Showing the windows may close this one, so Close runs only if it still exists.
    if (self)
        Close();
}
