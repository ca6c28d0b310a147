/*
 * Turns the palette's menu rows into tools, colours and sizes, and makes the random "Free" colours
 * and sizes from a RandomSource, each function taking its draws in a fixed order. A row outside a
 * table gives no value, which lets the caller test for the special rows next.
 */
#include "drawing/model/PaletteTables.h"

#include "platform/model/Colour.h"
#include "platform/model/Convert.h"
#include "platform/model/Random.h"

#include <algorithm>

namespace PaletteTables {

std::optional<DrawingTool> tool(std::int64_t row)
{
    using enum DrawingTool;
    // Row 2 is Circle and row 3 is Line, although their codes are 4 and 3.
    static const DrawingTool rows[] = {Pen, Rectangle, Circle, Line, FillRectangle, FillCircle};
    if (row < 0 || row >= std::int64_t(std::size(rows)))
        return std::nullopt;
    return rows[row];
}

std::optional<QColor> fixedColour(std::int64_t row)
{
    struct Rgb
    {
        int red, green, blue;
    };
    static const Rgb rows[] = {
        {0, 0, 0},       {256, 0, 0},    {0, 256, 0},     {0, 0, 256},
        {256, 256, 256}, {192, 64, 192}, {251, 255, 116}, {240, 24, 128},
    };
    if (row < 0 || row >= std::int64_t(std::size(rows)))
        return std::nullopt;
    return makeColour(rows[row].red, rows[row].green, rows[row].blue);
}

QColor freeColour(RandomSource &random)
{
    const double r = random.next();
    const double g = random.next();
    const double b = random.next();
    return makeColour(int(Convert::toInteger(r * 255)), int(Convert::toInteger(g * 255)),
                      int(Convert::toInteger(b * 255)));
}

std::int64_t freeSize(RandomSource &random) { return Convert::toInteger(random.next() * 10); }

QColor movingFreeColour(RandomSource &random)
{
    const double u1 = random.next();
    const double u2 = random.next();
    const double u3 = random.next();
    const std::int64_t red = Convert::toInteger(255 * u1);
    const std::int64_t green = Convert::toInteger(255 * u2);
    // Blue starts from red: red 200 and a draw of 0.5 give 200 + 127.5 before the conversion.
    const std::int64_t blue = Convert::toInteger(double(red) + 255 * u3);
    return makeColour(int(red), int(green), int(blue));
}

std::int64_t movingFreeSize(RandomSource &random) { return Convert::toInteger(5 * random.next() + 1); }

// A side of 10 becomes 64; 100000 becomes 8192.
std::int64_t clampSide(std::int64_t side) { return std::clamp(side, MinSide, MaxSide); }

} // namespace PaletteTables
