#include "companions/PWindow.h"

void PWindow::Layout() { applyDesign(PWindowDesign); }
