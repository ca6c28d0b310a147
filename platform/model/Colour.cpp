#include "platform/model/Colour.h"

#include <algorithm>

QColor makeColour(int red, int green, int blue, int alpha)
{
    const auto clamp = [](int v) { return std::clamp(v, 0, 255); };
    // The program's alpha counts transparency (0 opaque); Qt's counts opacity.
    return QColor(clamp(red), clamp(green), clamp(blue), 255 - clamp(alpha));
}

QColor colourFromRgb(unsigned rgb)
{
    return makeColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}
