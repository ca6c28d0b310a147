#include "editor/model/FormatTables.h"

#include "platform/model/Colour.h"

namespace {

constexpr int textSizes[FormatTables::TextSizeCount] = {9, 10, 12, 14, 18, 24, 36, 48, 72, 128};

struct Rgb
{
    int red, green, blue;
};

// Red, Green and Blue are written with 256; the colour function makes that full strength.
constexpr Rgb textColours[FormatTables::TextColourCount] = {
    {0, 0, 0},       // Black
    {256, 0, 0},     // Red
    {0, 256, 0},     // Green
    {0, 0, 256},     // Blue
    {192, 64, 192},  // Purple
    {240, 24, 128},  // Pink
};

} // namespace

namespace FormatTables {

int textSize(int index)
{
    if (index < 0 || index >= TextSizeCount)
        return 0;
    return textSizes[index];
}

QColor textColour(int index)
{
    if (index < 0 || index >= TextColourCount)
        return makeColour(0, 0, 0);
    const Rgb &c = textColours[index];
    return makeColour(c.red, c.green, c.blue);
}

} // namespace FormatTables
