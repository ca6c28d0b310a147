#include "companions/URLWindow.h"

void URLWindow::Layout() { applyDesign(URLWindowDesign); }
