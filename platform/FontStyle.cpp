/*
 * Each setter stores one setting and then calls applyFont, so the kind's applyFont can rebuild the
 * whole QFont from font(), which passes all five settings to FontMap::designFont.
 */
#include "platform/FontStyle.h"

#include "platform/FontMap.h"

QFont FontStyle::font() const { return FontMap::designFont(family, size, bold, italic, underline); }

void FontStyle::setTextFont(const QString &value)
{
    family = value;
    applyFont();
}

void FontStyle::setTextSize(double points)
{
    size = points;
    applyFont();
}

void FontStyle::setBold(bool on)
{
    bold = on;
    applyFont();
}

void FontStyle::setItalic(bool on)
{
    italic = on;
    applyFont();
}

void FontStyle::setUnderline(bool on)
{
    underline = on;
    applyFont();
}
