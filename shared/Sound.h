#pragma once

#include "synth/model/SoundState.h"

namespace Shared {

// The synthesizer's sound state for the run, used in place by its window and outliving it.
SoundState &sound();

} // namespace Shared
