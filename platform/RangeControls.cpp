/*
 * Wraps a Qt slider or scroll bar as a control whose range, value and steps are read and set as
 * 64-bit numbers but held by the widget as int, clamped on the way in. Both kinds reach their
 * widget through slider(), and each resize picks the orientation again from the new shape. Each
 * subclass forwards the widget's valueChanged signal to its own handler, so a change made by code
 * and one made by the user raise the same event.
 */
#include "platform/RangeControls.h"

#include "platform/ControlHelpers.h"

#include <QScrollBar>
#include <QSlider>

using namespace ControlHelpers;

RangeControl::RangeControl(::Window &window, DesignKind kind) : Control(window, kind) {}

// The cast holds because each subclass's constructor sets a QAbstractSlider subclass as the view.
QAbstractSlider *RangeControl::slider() const { return static_cast<QAbstractSlider *>(widget()); }

// Out-of-range values saturate instead of wrapping: 5000000000 becomes 2147483647 and -5000000000
// becomes -2147483648.
static int toRange(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

qint64 RangeControl::Minimum() const { return slider()->minimum(); }
void RangeControl::setMinimum(qint64 value) { slider()->setMinimum(toRange(value)); }
qint64 RangeControl::Maximum() const { return slider()->maximum(); }
void RangeControl::setMaximum(qint64 value) { slider()->setMaximum(toRange(value)); }
qint64 RangeControl::Value() const { return slider()->value(); }
void RangeControl::setValue(qint64 value) { slider()->setValue(toRange(value)); }
qint64 RangeControl::LineStep() const { return slider()->singleStep(); }
void RangeControl::setLineStep(qint64 step) { slider()->setSingleStep(toRange(step)); }
qint64 RangeControl::PageStep() const { return slider()->pageStep(); }
void RangeControl::setPageStep(qint64 step) { slider()->setPageStep(toRange(step)); }
bool RangeControl::LiveScroll() const { return slider()->hasTracking(); }
void RangeControl::setLiveScroll(bool on) { slider()->setTracking(on); }

// A tie lies flat: a 100 by 100 control is horizontal.
void RangeControl::orient()
{
    slider()->setOrientation(Height() > Width() ? Qt::Vertical : Qt::Horizontal);
}

void RangeControl::setWidth(int width)
{
    // The size is set first, so orient() compares the new width.
    Control::setWidth(width);
    orient();
}

void RangeControl::setHeight(int height)
{
    Control::setHeight(height);
    orient();
}

Slider::Slider(::Window &window) : RangeControl(window, Kind)
{
    auto *view = new QSlider(Qt::Horizontal);
    connect(view, &QSlider::valueChanged, this, [this] { valueChanged(); });
    setView(view);
}

ScrollBar::ScrollBar(::Window &window) : RangeControl(window, Kind)
{
    auto *view = new QScrollBar(Qt::Horizontal);
    connect(view, &QScrollBar::valueChanged, this, [this] { valueChanged(); });
    setView(view);
}

void ScrollBar::setAcceptFocus(bool on)
{
    acceptFocus = on;
    updateFocusPolicy();
}
