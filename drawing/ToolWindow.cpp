#include "drawing/ToolWindow.h"

#include "drawing/DrawWindow.h"
#include "drawing/model/PaletteTables.h"
#include "drawing/model/PatternRecipes.h"
#include "platform/Services.h"
#include "platform/model/Random.h"
#include "platform/paintBackdrop.h"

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
    // What the menus show is what draws: Pen, Black and 1 go to the drawing.
    ToolMenu_Change(ToolMenu());
    ColorMENU_Change(ColorMENU());
    SizeMenu_Change(SizeMenu());
}

void ToolWindow::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void ToolWindow::ColorMENU_Open(PopupMenu &menu) { menu.setListIndex(0); }
void ToolWindow::ToolMenu_Open(PopupMenu &menu) { menu.setListIndex(0); }
void ToolWindow::SizeMenu_Open(PopupMenu &menu) { menu.setListIndex(0); }

void ToolWindow::ToolMenu_Change(PopupMenu &menu)
{
    if (const auto tool = PaletteTables::tool(menu.ListIndex()))
        DrawWindow::instance().setTool(*tool);
}

void ToolWindow::ColorMENU_Change(PopupMenu &menu)
{
    if (showingColourRow)
        return;
    const qint64 row = menu.ListIndex();
    if (const auto colour = PaletteTables::fixedColour(row)) {
        DrawWindow::instance().Dcolor = *colour;
    } else if (row == PaletteTables::FreeColourRow) {
        DrawWindow &drawing = DrawWindow::instance();
        drawing.Dcolor = PaletteTables::freeColour(Random::source());
    } else if (row == PaletteTables::PickerColourRow) {
        // The picker starts at the colour that draws now; a cancel keeps it. Only reading it
        // builds no drawing window: the window is named once a colour is chosen.
        const DrawWindow *open = DrawWindow::findOpen();
        const QColor current = open ? open->Dcolor : QColor(0, 0, 0);
        const auto chosen = Services::dialogs().chooseColour(QStringLiteral("好きな色を選んでください"), current);
        if (!chosen) {
            // The menu goes back to the colour that still draws, without choosing it again.
            showingColourRow = true;
            menu.setListIndex(colourRow);
            showingColourRow = false;
            return;
        }
        DrawWindow::instance().Dcolor = *chosen;
    } else {
        return;
    }
    colourRow = row;
}

void ToolWindow::SizeMenu_Change(PopupMenu &menu)
{
    const qint64 row = menu.ListIndex();
    if (row >= 0 && row < PaletteTables::FreeSizeRow) {
        DrawWindow::instance().DSize = row + 1;
    } else if (row == PaletteTables::FreeSizeRow) {
        DrawWindow &drawing = DrawWindow::instance();
        drawing.DSize = PaletteTables::freeSize(Random::source());
    }
}

void ToolWindow::PushButton2_Action(PushButton &) { DrawWindow::instance().saveJpeg(); }

void ToolWindow::Fill_Action(PushButton &) { DrawWindow::instance().fill(); }

void ToolWindow::OpenPicture_Action(PushButton &) { DrawWindow::instance().openPicture(); }

void ToolWindow::Auto_Action(PushButton &) { DrawWindow::instance().runPattern(&PatternRecipes::runAuto); }

void ToolWindow::Generator_Action(PushButton &)
{
    DrawWindow::instance().runPattern(&PatternRecipes::runGenerator);
}
