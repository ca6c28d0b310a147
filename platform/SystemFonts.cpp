#include "platform/SystemFonts.h"

#include <QFontDatabase>
#include <QGuiApplication>

SystemFonts::SystemFonts()
{
    // The font database needs the GUI application; without one there is nothing to list.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            families << family;
    }
}
