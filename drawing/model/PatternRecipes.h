#pragma once

#include "drawing/model/PatternTarget.h"

#include <cstdint>

class RandomSource;

// The drawing palette's two pattern commands. Each takes the undo copy first, then runs the
// recipe that the pen size names (1 to 10); any other pen size draws nothing.
namespace PatternRecipes {

// Auto: undo copy, start point and base colour (five draws), then the recipe.
void runAuto(PatternTarget &target, std::int64_t penSize, RandomSource &random);

// Generator: undo copy, then the recipe; no draw before it.
void runGenerator(PatternTarget &target, std::int64_t penSize, RandomSource &random);

// A real to a whole number for the recipes: truncated toward zero; not-a-number and
// anything outside the signed 64-bit range give its lowest value, so such a point falls off
// the picture instead of landing on row or column 0.
std::int64_t trunc(double value);

// A colour of the recipes through the program's colour function (components clamped).
QRgb colour(std::int64_t red, std::int64_t green, std::int64_t blue);

} // namespace PatternRecipes
