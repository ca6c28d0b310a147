#pragma once

#include <QFont>
#include <QString>

namespace FontMap {

// Maps the design fonts that Linux lacks ("Osaka", "平成明朝", "平成角ゴシック", "Geneva",
// "Sand") to installed ones; run once at start, after the QApplication exists.
void installSubstitutions();

// The font a design names. "System" and an empty name give the desktop's default family;
// a size of 0 keeps the family's default size.
QFont designFont(const QString &family, double pointSize = 0, bool bold = false,
                 bool italic = false, bool underline = false);

} // namespace FontMap
