#pragma once

// Shape controls: oval and rectangle with fill and border colours, and a line between two end
// points. Shapes take every press on them, so a press never falls through to what lies below.

#include "platform/Control.h"

#include <QColor>

class Oval : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Oval;
    explicit Oval(::Window &window);

    QColor FillColor() const { return fill; }
    void setFillColor(const QColor &colour);
    QColor BorderColor() const { return border; }
    void setBorderColor(const QColor &colour);
    qint64 BorderWidth() const { return borderWidth; }
    void setBorderWidth(qint64 width);

    // True: MouseUp follows when the button is let go.
    std::function<bool(Oval &, int x, int y)> MouseDown;
    std::function<void(Oval &, int x, int y)> MouseUp;

private:
    friend class OvalView;
    QColor fill = Qt::white;
    QColor border = Qt::black;
    qint64 borderWidth = 1;
};

class Rectangle : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Rectangle;
    explicit Rectangle(::Window &window);

    QColor FillColor() const { return fill; }
    void setFillColor(const QColor &colour);
    QColor TopLeftColor() const { return topLeft; }
    void setTopLeftColor(const QColor &colour);
    QColor BottomRightColor() const { return bottomRight; }
    void setBottomRightColor(const QColor &colour);
    qint64 BorderWidth() const { return borderWidth; }
    void setBorderWidth(qint64 width);

    std::function<bool(Rectangle &, int x, int y)> MouseDown;

private:
    friend class RectangleView;
    QColor fill = Qt::white;
    QColor topLeft = Qt::black;
    QColor bottomRight = Qt::black;
    qint64 borderWidth = 1;
};

// A line from (X1, Y1) to (X2, Y2) in window coordinates. Left and Top are X1 and Y1; Width and
// Height are X2 - X1 and Y2 - Y1 and may be negative. Moving Left or Top moves both ends;
// setting Width or Height moves the second end. Lines take no presses.
class Line : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Line;
    explicit Line(::Window &window);

    int X1() const { return Left(); }
    int Y1() const { return Top(); }
    int X2() const { return Left() + Width(); }
    int Y2() const { return Top() + Height(); }
    void setX1(int x1);   // the first end moves, the second stays
    void setY1(int y1);
    void setX2(int x2);
    void setY2(int y2);
    QColor LineColor() const { return colour; }
    void setLineColor(const QColor &colour);
    qint64 BorderWidth() const { return penWidth; }
    void setBorderWidth(qint64 width);

    void setWidth(int width) override;
    void setHeight(int height) override;

protected:
    QRect viewRect() const override;

private:
    friend class LineView;
    QColor colour = Qt::black;
    qint64 penWidth = 1;
};
