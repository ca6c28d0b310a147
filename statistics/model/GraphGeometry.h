#pragma once

#include <QLine>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// Where the graph of a statistics run lies, in canvas pixels. The data origin is the pixel
// (100, 300) and a grid step of 50 pixels stands for k data units on both axes; the plot
// covers x 0 to 500 and y 0 to 400.
namespace GraphGeometry {

constexpr int PlotWidth = 500;
constexpr int PlotHeight = 400;
// How far beyond the plot the regression line is kept: more than its pen, so its ends never
// show inside the plot.
constexpr double LineMargin = 16.0;

// The scale items in list order and the k each selects.
struct ScaleItem
{
    const char16_t *text;
    double k;
};
const std::vector<ScaleItem> &scaleItems();

// The k of the item whose text equals the given one exactly; none when no item does.
std::optional<double> scaleFor(QStringView text);

// Nine vertical lines, then seven horizontal ones.
std::vector<QLine> gridLines();

struct Label
{
    QPoint at;  // the point handed to the drawing of the text
    QString text;
};
// The x labels k to 7k, then the y labels k to 6k.
std::vector<Label> axisLabels(double k);

// A data point mapped to pixels, products formed before the division: (X*50)/k + 100,
// (Y*(-50))/k + 300.
QPointF toPixel(double x, double y, double k);

// The 4 x 4 box whose inscribed disc marks a point (each corner coordinate truncated toward
// zero); none for a point that is not finite or lies so far out that it cannot show.
std::optional<QRect> discBox(QPointF pixel);

// The pixels of the disc inscribed in a box, one run per pixel row: those whose centres lie
// inside the oval. For the 4 x 4 box that is 2, 4, 4 and 2 pixels, centred.
std::vector<QRect> discRows(const QRect &box);

// The regression line y = m*x + c, from X = -2k to X = 8k, in pixels. Where it stays within
// LineMargin of the plot its ends are exactly (0, 100m + a) and (500, a - 400m) with
// a = 300 - (50c)/k, truncated; otherwise it is cut to x 0 to 500 and y within LineMargin of
// the plot, in doubles, before any end is truncated; a line too steep for x to change shows as
// a vertical segment. The left end comes first. None when m, c or k is not finite or k is 0,
// or when the line passes outside that area.
std::optional<QLine> regressionLine(double m, double c, double k);

} // namespace GraphGeometry
