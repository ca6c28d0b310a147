#pragma once

#include "platform/Services.h"

#include <QStringList>

// The installed font families, taken once when the service is made (at start) and used
// for the font menu and the font commands alike.
class SystemFonts : public Fonts
{
public:
    SystemFonts();
    int count() const override { return int(families.size()); }
    QString name(int index) const override { return families.value(index); }

private:
    QStringList families;
};
