#pragma once

#include <QRect>
#include <QString>

// The page a print run lays the text out for, in points: the page setup's page less 36 each
// way, or 540 × 648 when the window has no page setup. Every page prints one text block at
// 36, 36 from the paper's top-left corner, 48 points narrower and shorter than the page.
struct PrintPage
{
    int width = 540;
    int height = 648;

    // The page for a window's page setup text; the default page for an empty or unreadable one.
    static PrintPage forSetup(const QString &setupText);

    QRect block() const { return QRect(36, 36, width - 48, height - 48); }
};
