#include "card/PowerWindow.h"

#include "app/Menu.h"
#include "card/ExWindow.h"
#include "companions/Companions.h"

void PowerWindow::Layout() { applyDesign(PowerWindowDesign); }

void PowerWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<PowerWindow> rows[] = {
        {"MyTextColor", &PowerWindow::MyTextColor_Action},
        {"FontFontname", &PowerWindow::FontFontname_Action},
        {"Size", &PowerWindow::Size_Action},
        {"EditUndo", &PowerWindow::EditUndo_Action},
        {"ColorPicker", &PowerWindow::ColorPicker_Action},
        {"StyleBold", &PowerWindow::StyleBold_Action},
        {"StyleItalic", &PowerWindow::StyleItalic_Action},
        {"StyleUnderline", &PowerWindow::StyleUnderline_Action},
        {"StylePlainText", &PowerWindow::StylePlainText_Action},
    };
    menuHandlers().addAll(*this, rows);
}

void PowerWindow::Event_Open()
{
    setLeft(0);
    setTop(0);
    setWidth(800);
    setHeight(600);
    ExWindow::instance();
}

void PowerWindow::Event_Close()
{
    Companions::bringBack();
}

void PowerWindow::Event_EnableMenuItems() { enableFormatItems(); }
