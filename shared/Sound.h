#pragma once

#include "synth/model/SoundState.h"

namespace Shared {

// The synthesizer's sound state for the run, used in place by its window and outliving it.
// Owned by the application object (app/App.h) and defined in app/App.cpp.
SoundState &sound();

} // namespace Shared
