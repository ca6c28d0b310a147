#pragma once

#include "drawing/model/Gesture.h"

#include <QColor>
#include <QSize>

#include <cstdint>
#include <optional>

class RandomSource;

// The drawing palette's menus as tables, and the limits of a drawing's size.
namespace PaletteTables {

// The tool of a tool menu row (the rows' order differs from the tools' codes); none for an empty row.
std::optional<DrawingTool> tool(std::int64_t row);

// The colour of a fixed colour row (0 to 7), through the colour function: the full components
// are written 256 and clamped. None for other rows.
std::optional<QColor> fixedColour(std::int64_t row);
constexpr std::int64_t FreeColourRow = 8;
constexpr std::int64_t PickerColourRow = 9;
constexpr std::int64_t FreeSizeRow = 10;

// "Free" chosen in the palette: three draws, each component 0 to 254.
QColor freeColour(RandomSource &random);
// "Free" chosen in the palette: one draw, 0 to 9.
std::int64_t freeSize(RandomSource &random);
// The re-roll of each mouse move while "Free" stands: blue reaches 508 before the clamp.
QColor movingFreeColour(RandomSource &random);
// The re-roll of each mouse move while "Free" stands: 1 to 5.
std::int64_t movingFreeSize(RandomSource &random);

// A drawing's side is held to these, so a typed size can never ask for gigabytes.
constexpr std::int64_t MinSide = 64;
constexpr std::int64_t MaxSide = 8192;
std::int64_t clampSide(std::int64_t side);

} // namespace PaletteTables
