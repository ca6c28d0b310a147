#pragma once

#include <QPageLayout>
#include <QSizeF>
#include <QString>

// The page setup as a text a window keeps and hands back, e.g.
// "paper=Letter size=612x792 orientation=portrait margins=18,18,18,18": points (72 per inch),
// the size being the paper's upright size; a standard paper is named, a custom one only sized.
namespace PageSetupText {

QString fromLayout(const QPageLayout &layout);

// An invalid layout when the text is not a page setup.
QPageLayout toLayout(const QString &text);

// The page's width and height in points as oriented; empty for an unreadable text.
QSizeF pageSize(const QString &text);

} // namespace PageSetupText
