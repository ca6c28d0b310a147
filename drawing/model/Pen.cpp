#include "drawing/model/Pen.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

using Wide = __int128;

// Columns [first, last] of row `row` (0-based within the box) whose pixel centres lie in the
// ellipse inscribed in a width x height box; first > last when none. Mirrored from the left
// edge so that the oval is exactly symmetric.
void ellipseSpan(qint64 width, qint64 height, qint64 row, qint64 &first, qint64 &last)
{
    const double rx = width / 2.0;
    const double ry = height / 2.0;
    const double dy = (row + 0.5 - ry) / ry;
    const double rest = 1.0 - dy * dy;
    if (rest < 0.0) {
        first = 1;
        last = 0;
        return;
    }
    const double half = rx * std::sqrt(rest);
    first = qint64(std::ceil(rx - half - 0.5));
    first = std::max<qint64>(first, 0);
    last = width - 1 - first;
}

} // namespace

Pen::Pen(QPainter &painter, const QColor &colour, qint64 size)
    : painter(painter), colour(colour), size(std::min<qint64>(size, qint64(1) << 30))
{
    // A pen wider than any picture draws as one that is just as wide; the cap keeps the
    // doubled sizes below from overflowing.
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QPaintDevice *target = painter.device();
    device = target ? QRect(0, 0, target->width(), target->height()) : QRect();
}

Pen::Box Pen::normalised(qint64 x, qint64 y, qint64 width, qint64 height)
{
    // Written for any signed width: the box's far side stays within the 64-bit range here
    // because points are pixel coordinates.
    Box box{x, y, width, height};
    if (width < 0) {
        box.left = x + width;
        box.width = -width;
    }
    if (height < 0) {
        box.top = y + height;
        box.height = -height;
    }
    return box;
}

void Pen::fill(qint64 left, qint64 top, qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return;
    const Wide x0 = std::max<Wide>(left, device.left());
    const Wide y0 = std::max<Wide>(top, device.top());
    const Wide x1 = std::min<Wide>(Wide(left) + width, Wide(device.left()) + device.width());
    const Wide y1 = std::min<Wide>(Wide(top) + height, Wide(device.top()) + device.height());
    if (x1 <= x0 || y1 <= y0)
        return;
    painter.fillRect(QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0)), colour);
}

void Pen::line(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    if (size <= 0)
        return;
    // A path far beyond the picture is first cut to the picture widened by the pen, so the
    // walk below stays short.
    constexpr qint64 longest = 1 << 16;
    if (std::llabs(x2 - x1) > longest || std::llabs(y2 - y1) > longest) {
        const double margin = double(size) + 1;
        const double left = device.left() - margin, right = device.right() + margin;
        const double top = device.top() - margin, bottom = device.bottom() + margin;
        const double dx = double(x2) - double(x1), dy = double(y2) - double(y1);
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {double(x1) - left, right - double(x1), double(y1) - top,
                             bottom - double(y1)};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0)
                    return;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
        }
        if (t0 > t1)
            return;
        const double sx = double(x1), sy = double(y1);
        x1 = qint64(std::llround(sx + t0 * dx));
        y1 = qint64(std::llround(sy + t0 * dy));
        x2 = qint64(std::llround(sx + t1 * dx));
        y2 = qint64(std::llround(sy + t1 * dy));
    }

    // Bresenham's walk; each step stamps the pen, and runs along the main direction are
    // stamped as one box.
    const qint64 dx = std::llabs(x2 - x1), dy = std::llabs(y2 - y1);
    const qint64 stepX = x1 < x2 ? 1 : -1, stepY = y1 < y2 ? 1 : -1;
    const bool flat = dx >= dy;
    qint64 x = x1, y = y1;
    qint64 runStartX = x, runStartY = y;
    qint64 error = dx - dy;
    auto flush = [&](qint64 endX, qint64 endY) {
        const qint64 left = std::min(runStartX, endX), top = std::min(runStartY, endY);
        fill(left, top, std::llabs(endX - runStartX) + size, std::llabs(endY - runStartY) + size);
    };
    while (true) {
        if (x == x2 && y == y2) {
            flush(x, y);
            return;
        }
        const qint64 doubled = 2 * error;
        qint64 nextX = x, nextY = y;
        if (doubled > -dy) {
            error -= dy;
            nextX += stepX;
        }
        if (doubled < dx) {
            error += dx;
            nextY += stepY;
        }
        // The run ends where the walk leaves its row (flat lines) or its column (steep ones).
        if ((flat && nextY != y) || (!flat && nextX != x)) {
            flush(x, y);
            runStartX = nextX;
            runStartY = nextY;
        }
        x = nextX;
        y = nextY;
    }
}

void Pen::rectangle(qint64 x, qint64 y, qint64 width, qint64 height)
{
    if (size <= 0)
        return;
    const Box b = normalised(x, y, width, height);
    if (b.width == 0 || b.height == 0)
        return;
    if (2 * size >= b.width || 2 * size >= b.height) {
        fill(b.left, b.top, b.width, b.height);
        return;
    }
    fill(b.left, b.top, b.width, size);
    fill(b.left, b.top + b.height - size, b.width, size);
    fill(b.left, b.top + size, size, b.height - 2 * size);
    fill(b.left + b.width - size, b.top + size, size, b.height - 2 * size);
}

void Pen::fillRectangle(qint64 x, qint64 y, qint64 width, qint64 height)
{
    const Box b = normalised(x, y, width, height);
    fill(b.left, b.top, b.width, b.height);
}

void Pen::oval(qint64 x, qint64 y, qint64 width, qint64 height)
{
    if (size <= 0)
        return;
    ovalRows(normalised(x, y, width, height), true);
}

void Pen::fillOval(qint64 x, qint64 y, qint64 width, qint64 height)
{
    ovalRows(normalised(x, y, width, height), false);
}

void Pen::ovalRows(const Box &b, bool outlineOnly)
{
    if (b.width == 0 || b.height == 0)
        return;
    // The outline is what lies in the oval and not in the oval inscribed in the box shrunk
    // by the pen on every side.
    const qint64 innerWidth = b.width - 2 * size;
    const qint64 innerHeight = b.height - 2 * size;
    const bool hasInner = outlineOnly && innerWidth > 0 && innerHeight > 0;

    // Only the rows that can show.
    const qint64 firstRow = std::max<qint64>(0, qint64(device.top()) - b.top);
    const qint64 lastRow = std::min<qint64>(b.height - 1, qint64(device.bottom()) - b.top);
    for (qint64 row = firstRow; row <= lastRow; ++row) {
        qint64 first, last;
        ellipseSpan(b.width, b.height, row, first, last);
        if (first > last)
            continue;
        const qint64 top = b.top + row;
        const qint64 innerRow = row - size;
        qint64 innerFirst = 1, innerLast = 0;
        if (hasInner && innerRow >= 0 && innerRow < innerHeight) {
            ellipseSpan(innerWidth, innerHeight, innerRow, innerFirst, innerLast);
            innerFirst += size;
            innerLast += size;
        }
        if (innerFirst > innerLast) {
            fill(b.left + first, top, last - first + 1, 1);
        } else {
            fill(b.left + first, top, innerFirst - first, 1);
            fill(b.left + innerLast + 1, top, last - innerLast, 1);
        }
    }
}
