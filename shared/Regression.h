#pragma once

#include "statistics/model/Statistics.h"

namespace Shared {

// The last statistics run, as the graph draws it; it outlives the statistics window. Written by
// the statistics window; owned by the application object (app/App.h), defined in app/App.cpp.
Statistics::GraphHandOff &regression();

} // namespace Shared
