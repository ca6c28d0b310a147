#pragma once

#include <QRect>
#include <QSize>
#include <QtGlobal>

// The box that a refresh copies from the drawing onto the canvas: spanned by two points in
// either order and widened by the pen size to the right and downward only, which is where the
// pen hangs.
struct RefreshArea
{
    qint64 left = 0;
    qint64 top = 0;
    qint64 width = 0;   // 0 or less copies nothing
    qint64 height = 0;

    static RefreshArea between(qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 penSize);

    // The part that lies inside a picture of the given size; empty when none.
    QRect clippedTo(QSize picture) const;
};
