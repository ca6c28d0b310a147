#pragma once

#include "platform/Window.h"

#include <array>

class Label;
class PushButton;
class ScrollBar;
class TextField;

// The statistics window: up to 25 pairs typed into two rows of fields, the run that prints
// their statistics and shows the graph, and AC. The arithmetic is Statistics::run.
class C2Window : public WindowClass<C2Window>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void Event_Open() override;
    void Event_Close() override;

    // Members of the six field sets take their index: EditField1(i) is the x value of pair
    // i + 1, EditField3(0) the sum of the x values, EditField3(1) that of the y values.
    TextField &EditField0() const;
    TextField &EditField1(qint64 index) const;
    TextField &EditField2(qint64 index) const;
    TextField &EditField3(qint64 index) const;
    TextField &EditField4(qint64 index) const;
    TextField &EditField5(qint64 index) const;
    TextField &EditField6(qint64 index) const;
    TextField &EditField7() const;
    TextField &EditField8() const;
    TextField &EditField9() const;
    TextField &EditField10() const;
    PushButton &PushButton0() const;
    PushButton &PushButton1() const;
    ScrollBar &ScrollBar1() const;

    void ScrollBar1_ValueChanged(ScrollBar &bar);
    void PushButton0_Action() { RUN(); }
    void PushButton1_Action() { AC(); }

    void RUN();
    void AC();

    // The pairs the last run read (scratch: nothing outside the run uses them).
    std::array<double, 26> x{};
    std::array<double, 26> y{};
};

extern const WindowDesign C2WindowDesign;
