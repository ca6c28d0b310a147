#pragma once

#include <QFont>
#include <QString>

namespace FontMap {

// Maps the design fonts that Linux lacks ("Osaka", "平成明朝", "平成角ゴシック", "Geneva",
// "Sand") to installed ones; run once at start, after the QApplication exists.
void installSubstitutions();

// Text sizes: a size N, from a design or a Size menu, draws N logical pixels high on the
// screen (the designs were laid out for a screen where pixels and points are the same) and N
// points on paper. The pixels for a size.
int screenPixels(double size);

// The font a design names, sized for the screen. "System" and an empty name give the desktop's
// default family; a size of 0 keeps the family's default size.
QFont designFont(const QString &family, double size = 0, bool bold = false,
                 bool italic = false, bool underline = false);

// A face without a bold face of its own is emboldened as its glyphs are rendered into the glyph
// cache; text of 64 pixels or more is filled from outlines and would show no
// bold. The pixels of extra stroke such a bold font needs; 0 where the toolkit emboldens it or
// the face has a bold face.
int syntheticBoldWidth(const QFont &font);

} // namespace FontMap
