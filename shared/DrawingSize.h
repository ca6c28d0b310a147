#pragma once

#include <cstdint>

namespace Shared {

// The drawing size the canvas size dialog last typed or opened; the drawing is built at it.
// Owned by the application object (app/App.h), defined in app/App.cpp.
struct DrawingSize
{
    std::int64_t DrawWidth = 0;
    std::int64_t DrawHeight = 0;
};

DrawingSize &drawingSize();

} // namespace Shared
