#include "statistics/model/GraphGeometry.h"

#include "platform/model/Convert.h"

#include <algorithm>
#include <cmath>

namespace GraphGeometry {

namespace {

// Beyond this a disc cannot show, and the box's far corner would not fit an int.
constexpr double farOut = 1.0e6;

constexpr double top = -LineMargin;
constexpr double bottom = PlotHeight + LineMargin;

QLine toPixels(double x1, double y1, double x2, double y2)
{
    return QLine(Convert::toInt32(x1), Convert::toInt32(y1), Convert::toInt32(x2),
                 Convert::toInt32(y2));
}

// A segment from (s0, w0) to (s1, w1), s the coordinate it is followed along, w the other.
struct Segment
{
    double s0, w0, s1, w1;
};

// The part of the segment whose w lies within [lo, hi], or none. The segment is followed
// along the coordinate that changes faster, so w changes no faster than s, and an end moved to
// the band's edge is interpolated between the two ends, never taken from a large product that
// cancels.
std::optional<Segment> keepWithin(const Segment &line, double lo, double hi)
{
    if (std::isnan(line.w0) || std::isnan(line.w1) || std::max(line.w0, line.w1) < lo ||
        std::min(line.w0, line.w1) > hi)
        return std::nullopt;
    // An end outside the band means w changes along the segment: w1 - w0 is not 0 here.
    auto along = [&line](double w) {
        return line.s0 + (w - line.w0) / (line.w1 - line.w0) * (line.s1 - line.s0);
    };
    Segment part = line;
    if (const double edge = std::clamp(line.w0, lo, hi); edge != line.w0)
        part = {along(edge), edge, part.s1, part.w1};
    if (const double edge = std::clamp(line.w1, lo, hi); edge != line.w1)
        part = {part.s0, part.w0, along(edge), edge};
    return part;
}

} // namespace

const std::vector<ScaleItem> &scaleItems()
{
    static const std::vector<ScaleItem> items = {
        {u"x5", 1.0},       {u"x10", 2.0},       {u"x100", 20.0},
        {u"x1000", 200.0}, {u"x10000", 2000.0}, {u"x100000", 20000.0},
    };
    return items;
}

std::optional<double> scaleFor(QStringView text)
{
    for (const ScaleItem &item : scaleItems()) {
        if (text == QStringView(item.text))
            return item.k;
    }
    return std::nullopt;
}

std::vector<QLine> gridLines()
{
    std::vector<QLine> lines;
    for (int i = 1; i <= 9; ++i)
        lines.emplace_back(50 * i, 0, 50 * i, PlotHeight);
    for (int i = 1; i <= 7; ++i)
        lines.emplace_back(0, 50 * i, PlotWidth, 50 * i);
    return lines;
}

std::vector<Label> axisLabels(double k)
{
    std::vector<Label> labels;
    for (int i = 1; i <= 7; ++i)
        labels.push_back({QPoint(50 * i + 87, 315), Convert::toText(i * k)});
    for (int i = 1; i <= 6; ++i)
        labels.push_back({QPoint(84, 310 - 50 * i), Convert::toText(i * k)});
    return labels;
}

QPointF toPixel(double x, double y, double k)
{
    return QPointF(x * 50 / k + 100, y * (-50) / k + 300);
}

std::optional<QRect> discBox(QPointF pixel)
{
    const double x = pixel.x() - 2;
    const double y = pixel.y() - 2;
    if (!std::isfinite(x) || !std::isfinite(y) || std::abs(x) > farOut || std::abs(y) > farOut)
        return std::nullopt;
    return QRect(Convert::toInt32(x), Convert::toInt32(y), 4, 4);
}

std::vector<QRect> discRows(const QRect &box)
{
    std::vector<QRect> rows;
    const double rx = box.width() / 2.0;
    const double ry = box.height() / 2.0;
    for (int row = 0; row < box.height(); ++row) {
        const double dy = (row + 0.5 - ry) / ry;
        const double reach = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        // Columns whose centre c + 0.5 lies within reach of the middle.
        const int first = int(std::ceil(rx - reach - 0.5));
        const int last = int(std::floor(rx + reach - 0.5));
        if (first <= last)
            rows.emplace_back(box.left() + first, box.top() + row, last - first + 1, 1);
    }
    return rows;
}

std::optional<QLine> regressionLine(double m, double c, double k)
{
    if (!std::isfinite(m) || !std::isfinite(c) || !std::isfinite(k) || k == 0)
        return std::nullopt;
    // Pixels run at the same scale on both axes, so the line's pixel slope is -m.
    if (std::abs(m) <= 1) {
        // Followed along x: the written ends, y kept within the margin.
        const double a = 300 - (50 * c) / k;
        if (!std::isfinite(a))
            return std::nullopt;
        const auto part = keepWithin({0, 100 * m + a, PlotWidth, a - 400 * m}, top, bottom);
        if (!part)
            return std::nullopt;
        return toPixels(part->s0, part->w0, part->s1, part->w1);
    }
    // Followed along y, x = 100 + (300 - y)/m - 50(c/m)/k: dividing by m first keeps every
    // term small or, for a line too far off to show, infinite on both ends alike. A line so
    // steep that x barely changes comes out as a vertical segment across the plot.
    auto xAt = [&](double y) { return 100 + (300 - y) / m - (50 * (c / m)) / k; };
    // From the left end, as the written line runs: a rising line starts at the bottom.
    const double yFirst = m > 0 ? bottom : top;
    const double yLast = m > 0 ? top : bottom;
    const auto part = keepWithin({yFirst, xAt(yFirst), yLast, xAt(yLast)}, 0, PlotWidth);
    if (!part)
        return std::nullopt;
    return toPixels(part->w0, part->s0, part->w1, part->s1);
}

} // namespace GraphGeometry
