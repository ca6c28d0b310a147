#include "drawing/ToolWindow.h"

#include "drawing/DrawingCommands.h"
#include "drawing/DrawingPalette.h"
#include "drawing/model/PaletteTables.h"
#include "platform/Services.h"
#include "platform/model/Random.h"
#include "platform/paintBackdrop.h"

using Reroll = DrawingCommands::Reroll;

void DrawingPalette::bringBack() { ToolWindow::instance(); }

void DrawingPalette::closeIfOpen() { ToolWindow::closeIfOpen(); }

void ToolWindow::Layout() { applyDesign(ToolWindowDesign); }

void ToolWindow::CreateControls() { CreateControls0(); }

void ToolWindow::CreateControls0()
{
    auto control = [](const char *name) { return ToolWindowDesign.control(QString::fromLatin1(name)); };
    auto &save = createControl<PushButton>(control("PushButton2"));
    save.Action = [this](PushButton &b) { PushButton2_Action(b); };
    // "Save TIFF" stays hidden and disabled: it has no command.
    createControl<PushButton>(control("PushButton3"));
    auto &colour = createControl<PopupMenu>(control("ColorMENU"));
    colour.Open = [this](PopupMenu &m) { ColorMENU_Open(m); };
    colour.Change = [this](PopupMenu &m) { ColorMENU_Change(m); };
    auto &tool = createControl<PopupMenu>(control("ToolMenu"));
    tool.Open = [this](PopupMenu &m) { ToolMenu_Open(m); };
    tool.Change = [this](PopupMenu &m) { ToolMenu_Change(m); };
    auto &size = createControl<PopupMenu>(control("SizeMenu"));
    size.Open = [this](PopupMenu &m) { SizeMenu_Open(m); };
    size.Change = [this](PopupMenu &m) { SizeMenu_Change(m); };
    auto &fill = createControl<PushButton>(control("Fill"));
    fill.Action = [this](PushButton &b) { Fill_Action(b); };
    auto &autoButton = createControl<PushButton>(control("Auto"));
    autoButton.Action = [this](PushButton &b) { Auto_Action(b); };
    auto &generator = createControl<PushButton>(control("Generator"));
    generator.Action = [this](PushButton &b) { Generator_Action(b); };
    auto &open = createControl<PushButton>(control("OpenPicture"));
    open.Action = [this](PushButton &b) { OpenPicture_Action(b); };
}

void ToolWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<ToolWindow> rows[] = {
        {"EditUndo", &ToolWindow::EditUndo_Action},
    };
    menuHandlers().addAll(*this, rows);
}

void ToolWindow::Event_Open()
{
    setLeft(400);
    setTop(50);
    // What the menus show is what draws: their first rows go to the drawing.
    ToolMenu_Change(ToolMenu());
    ColorMENU_Change(ColorMENU());
    SizeMenu_Change(SizeMenu());
    // The palette belongs to the drawing the menus just named, as the card's to the card: one
    // click on the drawing would cover it otherwise.
    if (Window *drawing = Drawing::openWindow())
        keepAbove(*drawing);
}

void ToolWindow::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void ToolWindow::ColorMENU_Open(PopupMenu &menu) { menu.setListIndex(0); }
void ToolWindow::ToolMenu_Open(PopupMenu &menu) { menu.setListIndex(0); }
void ToolWindow::SizeMenu_Open(PopupMenu &menu) { menu.setListIndex(0); }

void ToolWindow::ToolMenu_Change(PopupMenu &menu)
{
    if (const auto tool = PaletteTables::tool(menu.ListIndex()))
        Drawing::instance().setTool(*tool);
}

void ToolWindow::ColorMENU_Change(PopupMenu &menu)
{
    if (showingColourRow)
        return;
    const qint64 row = menu.ListIndex();
    if (const auto colour = PaletteTables::fixedColour(row)) {
        Drawing::instance().setColour(*colour, Reroll::Never);
    } else if (row == PaletteTables::FreeColourRow) {
        // The drawing opens before the draws.
        DrawingCommands &drawing = Drawing::instance();
        drawing.setColour(PaletteTables::freeColour(Random::source()), Reroll::OnEveryMove);
    } else if (row == PaletteTables::PickerColourRow) {
        // The picker starts at the colour that draws now; a cancel keeps it, "Free" included.
        // Only reading it opens no drawing: the drawing is named once a colour is chosen.
        const DrawingCommands *open = Drawing::findOpen();
        const QColor current = open ? open->colour() : QColor(0, 0, 0);
        const auto chosen = Services::dialogs().chooseColour(QStringLiteral("好きな色を選んでください"), current);
        if (!chosen) {
            // The menu goes back to the colour that still draws, without choosing it again.
            showingColourRow = true;
            menu.setListIndex(colourRow);
            showingColourRow = false;
            return;
        }
        Drawing::instance().setColour(*chosen, Reroll::Never);
    } else {
        return;
    }
    colourRow = row;
}

void ToolWindow::SizeMenu_Change(PopupMenu &menu)
{
    const qint64 row = menu.ListIndex();
    if (row >= 0 && row < PaletteTables::FreeSizeRow) {
        Drawing::instance().setPenSize(row + 1, Reroll::Never);
    } else if (row == PaletteTables::FreeSizeRow) {
        // The drawing opens before the draw.
        DrawingCommands &drawing = Drawing::instance();
        drawing.setPenSize(PaletteTables::freeSize(Random::source()), Reroll::OnEveryMove);
    }
}

void ToolWindow::PushButton2_Action(PushButton &) { Drawing::instance().saveJpeg(); }

void ToolWindow::Fill_Action(PushButton &) { Drawing::instance().fill(); }

void ToolWindow::OpenPicture_Action(PushButton &) { Drawing::instance().openPicture(); }

void ToolWindow::Auto_Action(PushButton &) { Drawing::instance().drawPattern(DrawingCommands::Pattern::Auto); }

void ToolWindow::Generator_Action(PushButton &)
{
    Drawing::instance().drawPattern(DrawingCommands::Pattern::Generator);
}
