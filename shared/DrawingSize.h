#pragma once

#include <cstdint>

namespace Shared {

// The drawing size the canvas size dialog last typed or opened.
struct DrawingSize
{
    std::int64_t DrawWidth = 0;
    std::int64_t DrawHeight = 0;
};

DrawingSize &drawingSize();

} // namespace Shared
