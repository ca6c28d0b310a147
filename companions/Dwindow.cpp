#include "companions/Dwindow.h"

void Dwindow::Layout() { applyDesign(DwindowDesign); }
