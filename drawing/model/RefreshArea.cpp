/*
 * Computes the box a refresh copies, from two points and the pen size, and cuts it to a picture.
 * Both steps work in 128 bits, so far-off points saturate or compare correctly instead of
 * wrapping.
 */
#include "drawing/model/RefreshArea.h"

#include <algorithm>
#include <limits>

namespace {

using Wide = __int128;

// Pins a 128-bit result to the 64-bit range, so a span that overflows qint64 becomes the largest
// width rather than a negative one.
qint64 saturate(Wide value)
{
    return qint64(std::clamp<Wide>(value, std::numeric_limits<qint64>::min(),
                                   std::numeric_limits<qint64>::max()));
}

} // namespace

RefreshArea RefreshArea::between(qint64 x1, qint64 y1, qint64 x2, qint64 y2, qint64 penSize)
{
    RefreshArea area;
    // The smaller coordinate becomes the edge, and equal points take the second. Example: x1 = 10,
    // x2 = 4, pen 3 gives left 4 and width 10 − 4 + 3 = 9.
    if (x2 > x1) {
        area.left = x1;
        area.width = saturate(Wide(x2) - x1 + penSize);
    } else {
        area.left = x2;
        area.width = saturate(Wide(x1) - x2 + penSize);
    }
    if (y2 > y1) {
        area.top = y1;
        area.height = saturate(Wide(y2) - y1 + penSize);
    } else {
        area.top = y2;
        area.height = saturate(Wide(y1) - y2 + penSize);
    }
    return area;
}

QRect RefreshArea::clippedTo(QSize picture) const
{
    // In 128 bits, so that no corner wraps before it is compared with the picture.
    const Wide x0 = std::max<Wide>(left, 0);
    const Wide y0 = std::max<Wide>(top, 0);
    const Wide x1 = std::min<Wide>(Wide(left) + width, picture.width());
    const Wide y1 = std::min<Wide>(Wide(top) + height, picture.height());
    // No overlap gives a null QRect. Otherwise the corners lie within the picture, so they fit in
    // int.
    if (x1 <= x0 || y1 <= y0)
        return QRect();
    return QRect(int(x0), int(y0), int(x1 - x0), int(y1 - y0));
}
