#include "card/PowerWindow.h"

#include "app/Menu.h"
#include "card/ExWindow.h"
#include "companions/Companions.h"
#include "platform/Services.h"

void PowerWindow::Layout()
{
    setTitle(QStringLiteral("Virid-Card"));
    setWidth(800);
    setHeight(600);
}

void PowerWindow::AddMenuHandlers()
{
    for (const char *name : {"MyTextColor", "FontFontname", "Size"})
        menuHandlers().addIndexed(QString::fromLatin1(name), [](int) { return false; });
    for (const char *name : {"EditUndo", "ColorPicker", "StyleBold", "StyleItalic", "StyleUnderline",
                             "StylePlainText"})
        menuHandlers().add(QString::fromLatin1(name), [] { return false; });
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

void PowerWindow::Event_EnableMenuItems()
{
    MenuItems::ColorPicker()->setEnabled(true);
    MenuItems::menuTextSize()->setEnabled(true);
    MenuItems::Style()->setEnabled(true);
    MenuItems::StylePlainText()->setEnabled(true);
    MenuItems::StyleBold()->setEnabled(true);
    MenuItems::StyleItalic()->setEnabled(true);
    MenuItems::StyleUnderline()->setEnabled(true);
    MenuItems::MySize()->setEnabled(true);
    for (int i = 0; i <= 9; ++i)
        MenuItems::Size(i)->setEnabled(true);
    for (int i = 0; i < Services::fonts().count(); ++i)
        MenuItems::FontFontname(i)->setEnabled(true);
    MenuItems::MyColor()->setEnabled(true);
    for (int i = 0; i <= 5; ++i)
        MenuItems::MyTextColor(i)->setEnabled(true);
}
