/*
 * Turns the recipes' reals into whole numbers and their whole-number components into colours. Each
 * component is clamped to int before the program's colour function sees it.
 */
#include "drawing/model/PatternRecipes.h"

#include "platform/model/Colour.h"

#include <algorithm>
#include <climits>
#include <limits>

namespace PatternRecipes {

std::int64_t trunc(double value)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    // Written as a negated test so that not-a-number also fails it, since every comparison with
    // not-a-number is false.
    if (!(value >= -limit && value < limit))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

QRgb colour(std::int64_t red, std::int64_t green, std::int64_t blue)
{
    // Clamping instead of casting keeps a far-off value such as 2^40 at INT_MAX rather than
    // letting it wrap to some unrelated int.
    const auto narrow = [](std::int64_t v) { return int(std::clamp<std::int64_t>(v, INT_MIN, INT_MAX)); };
    return makeColour(narrow(red), narrow(green), narrow(blue)).rgba();
}

} // namespace PatternRecipes
