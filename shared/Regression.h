#pragma once

#include "statistics/model/Statistics.h"

namespace Shared {

// The last statistics run, as the graph draws it; it outlives the statistics window.
Statistics::GraphHandOff &regression();

} // namespace Shared
