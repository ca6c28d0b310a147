#pragma once

class QPainter;
class Window;

// The paint handler that several windows share: their backdrop picture stretched over the
// whole content area, each direction on its own (the aspect ratio is not kept). A window
// without a backdrop gets nothing drawn. Bind it as the window's Event_Paint:
//
//     void Event_Paint(QPainter &g) override { paintBackdrop(*this, g); }
void paintBackdrop(const Window &window, QPainter &g);
