#include "companions/GWindow.h"

void GWindow::Layout() { applyDesign(GWindowDesign); }
