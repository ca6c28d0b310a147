#pragma once

#include <QColor>

// The values behind the Format menu's Size and Color lists, in item order.
namespace FormatTables {

constexpr int TextSizeCount = 10;
constexpr int TextColourCount = 6;

// Size of Size element i (9 to 128); 0 outside the list.
int textSize(int index);

// Colour of MyTextColor element i (Black, Red, Green, Blue, Purple, Pink) through the program's
// colour function; black outside the list.
QColor textColour(int index);

} // namespace FormatTables
