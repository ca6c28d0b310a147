#pragma once

// The slider and scroll bar controls.

#include "platform/Control.h"

#include <functional>

class QAbstractSlider;

// Slider and scroll bar share their value behaviour; the slider lies horizontally unless it
// is taller than wide.
class RangeControl : public Control
{
    Q_OBJECT

public:
    qint64 Minimum() const;
    void setMinimum(qint64 value);
    qint64 Maximum() const;
    void setMaximum(qint64 value);
    qint64 Value() const;
    // Raises ValueChanged when the value changes, also when set by code.
    void setValue(qint64 value);
    qint64 LineStep() const;
    void setLineStep(qint64 step);
    qint64 PageStep() const;
    void setPageStep(qint64 step);
    // Off: the value changes only when the thumb is let go.
    bool LiveScroll() const;
    void setLiveScroll(bool on);

    void setWidth(int width) override;
    void setHeight(int height) override;

    QAbstractSlider *slider() const;

protected:
    RangeControl(::Window &window, DesignKind kind);
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::TabFocus; }
    virtual void valueChanged() = 0;
    void orient();
};

class Slider : public RangeControl
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Slider;
    explicit Slider(::Window &window);

    std::function<void(Slider &)> ValueChanged;
    std::function<void(Slider &)> Open;

protected:
    void valueChanged() override { fire(ValueChanged, *this); }
    void raiseOpen() override { fire(Open, *this); }
};

class ScrollBar : public RangeControl
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::ScrollBar;
    explicit ScrollBar(::Window &window);

    bool AcceptFocus() const { return acceptFocus; }
    void setAcceptFocus(bool on);

    std::function<void(ScrollBar &)> ValueChanged;

protected:
    void valueChanged() override { fire(ValueChanged, *this); }
    Qt::FocusPolicy focusPolicyWanted() const override
    {
        return acceptFocus ? Qt::StrongFocus : Qt::NoFocus;
    }

private:
    bool acceptFocus = false;
};
