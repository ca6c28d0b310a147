#pragma once

#include "platform/Window.h"

#include <array>

class Canvas;
class ComboBox;
class QPainter;
class TextField;

// The graph of the last statistics run: grid, axis labels at the chosen scale, the pairs as
// discs, the regression line and the statistics window's correlation, slope and intercept.
// The values come from App, written by the run; the geometry is GraphGeometry.
class GraphWin : public WindowClass<GraphWin>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;

    Canvas &Canvas1() const;
    TextField &EditField0() const;  // correlation coefficient
    TextField &EditField1() const;  // slope
    TextField &EditField2() const;  // intercept
    ComboBox &PopupMenu1() const;

    void Canvas1_Paint(QPainter &g);
    void PopupMenu1_Change(ComboBox &box);

    // Data units per 50-pixel grid step: 0 while building, 1 from the open event on.
    double k = 0;
    // Pixel place of each plotted point, before the disc's offset.
    std::array<double, 26> GX{};
    std::array<double, 26> GY{};
};

extern const WindowDesign GraphWinDesign;
