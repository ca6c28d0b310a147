#pragma once

#include <QColor>

// The one colour function: components clamped to 0..255; alpha 0 as the program writes it
// means opaque.
QColor makeColour(int red, int green, int blue, int alpha = 0);

// &cRRGGBB as written in designs.
QColor colourFromRgb(unsigned rgb);
