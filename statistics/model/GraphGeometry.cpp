#include "statistics/model/GraphGeometry.h"

#include "platform/model/Convert.h"

#include <algorithm>
#include <cmath>

namespace GraphGeometry {

namespace {

// Beyond this a disc cannot show, and the box's far corner would not fit an int.
constexpr double farOut = 1.0e6;

constexpr double left = -LineMargin;
constexpr double top = -LineMargin;
constexpr double right = PlotWidth + LineMargin;
constexpr double bottom = PlotHeight + LineMargin;

bool inside(double x, double y)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}

QLine toPixels(double x1, double y1, double x2, double y2)
{
    return QLine(Convert::toInt32(x1), Convert::toInt32(y1), Convert::toInt32(x2),
                 Convert::toInt32(y2));
}

// Liang-Barsky: the part of the segment inside the widened plot, or none.
std::optional<QLine> clipSegment(double x1, double y1, double x2, double y2)
{
    const double dx = x2 - x1;
    const double dy = y2 - y1;
    double t0 = 0.0;
    double t1 = 1.0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - left, right - x1, y1 - top, bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            if (q[i] < 0.0)
                return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0.0) {
            if (t > t1)
                return std::nullopt;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return std::nullopt;
            if (t < t1)
                t1 = t;
        }
    }
    return toPixels(x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy);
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
    if (!std::isfinite(m) || !std::isfinite(c))
        return std::nullopt;
    const double a = 300 - (50 * c) / k;
    if (!std::isfinite(a))
        return std::nullopt;
    const double yLeft = 100 * m + a;
    const double yRight = a - 400 * m;
    if (std::isfinite(yLeft) && std::isfinite(yRight) && std::isfinite(yRight - yLeft)) {
        if (inside(0, yLeft) && inside(PlotWidth, yRight))
            return toPixels(0, yLeft, PlotWidth, yRight);
        return clipSegment(0, yLeft, PlotWidth, yRight);
    }
    // So steep that its ends overflow: take x from y instead, x = 100 + (a - y)/m.
    return clipSegment(100 + (a - top) / m, top, 100 + (a - bottom) / m, bottom);
}

} // namespace GraphGeometry
