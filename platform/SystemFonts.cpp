#include "platform/SystemFonts.h"

#include "platform/model/FontFamilies.h"

#include <QFontDatabase>
#include <QGuiApplication>

SystemFonts::SystemFonts()
{
    // The font database needs the GUI application; without one there is nothing to list.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    QStringList all;
    for (const QString &family : QFontDatabase::families()) {
        if (!QFontDatabase::isPrivateFamily(family))
            all << family;
    }
    families = FontFamilies::plainNames(all);
}
