/*
 * Draws oval, rectangle and line controls with QPainter in small widgets. Each widget holds a
 * guarded pointer back to its control and reads the colours and widths at paint time, and every
 * setter stores a value and asks for a repaint. Border widths are clamped to 0..1000 when drawn,
 * not when stored. The oval and rectangle views accept every press, and the oval pairs a press
 * with its release when MouseDown returns true. The line's view ignores the mouse and covers both
 * ends plus a margin, drawing its segment relative to where it sits.
 */
#include "platform/Shapes.h"

#include "platform/Window.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

class OvalView : public QWidget
{
public:
    explicit OvalView(Oval *owner) : owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!owner)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Qt strokes along the outline's middle, so the box is inset by half the pen to keep the
        // whole stroke inside the widget: a 4-pixel pen on a 40 by 20 view draws the ellipse in
        // (2,2)-(38,18).
        const int pen = int(std::clamp<qint64>(owner->borderWidth, 0, 1000));
        const qreal half = pen / 2.0;
        const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
        painter.setBrush(owner->fill);
        if (pen > 0)
            painter.setPen(QPen(owner->border, pen));
        else
            painter.setPen(Qt::NoPen);
        painter.drawEllipse(box);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        // Cleared before anything else, so a press of another button, or one whose MouseDown
        // answers false, leaves no release pending from an earlier press.
        tracking = false;
        if (!owner || event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        // If MouseDown destroys the oval, the guard reads null and its answer is not kept.
        QPointer<Oval> alive = owner.data();
        const bool track = Control::fire(owner->MouseDown, *owner, at.x(), at.y());
        if (alive)
            tracking = track;
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        // Only a release following a press that asked for tracking fires MouseUp, and tracking
        // clears first, so each press gives at most one MouseUp.
        if (!owner || !tracking || event->button() != Qt::LeftButton)
            return;
        tracking = false;
        const QPoint at = event->position().toPoint();
        Control::fire(owner->MouseUp, *owner, at.x(), at.y());
    }

private:
    QPointer<Oval> owner;
    bool tracking = false;
};

Oval::Oval(::Window &window) : Control(window, Kind) { setView(new OvalView(this)); }

void Oval::setFillColor(const QColor &colour)
{
    fill = colour;
    Refresh();
}

void Oval::setBorderColor(const QColor &colour)
{
    border = colour;
    Refresh();
}

void Oval::setBorderWidth(qint64 width)
{
    borderWidth = width;
    Refresh();
}

class RectangleView : public QWidget
{
public:
    explicit RectangleView(Rectangle *owner) : owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!owner)
            return;
        QPainter painter(this);
        painter.fillRect(rect(), owner->fill);
        const int pen = int(std::clamp<qint64>(owner->borderWidth, 0, 1000));
        if (pen <= 0)
            return;
        // Each band is cut to the view's size, so a pen wider than the view just fills it.
        const int wd = width();
        const int ht = height();
        // Top and left edges in one colour, bottom and right in the other.
        painter.fillRect(0, 0, wd, std::min(pen, ht), owner->topLeft);
        painter.fillRect(0, 0, std::min(pen, wd), ht, owner->topLeft);
        // Drawn after the top and left bands, the bottom and right ones cover the top-right and
        // bottom-left corners where the two colours meet.
        painter.fillRect(0, std::max(ht - pen, 0), wd, std::min(pen, ht), owner->bottomRight);
        painter.fillRect(std::max(wd - pen, 0), 0, std::min(pen, wd), ht, owner->bottomRight);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!owner || event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        Control::fire(owner->MouseDown, *owner, at.x(), at.y());
    }

private:
    QPointer<Rectangle> owner;
};

Rectangle::Rectangle(::Window &window) : Control(window, Kind) { setView(new RectangleView(this)); }

void Rectangle::setFillColor(const QColor &colour)
{
    fill = colour;
    Refresh();
}

void Rectangle::setTopLeftColor(const QColor &colour)
{
    topLeft = colour;
    Refresh();
}

void Rectangle::setBottomRightColor(const QColor &colour)
{
    bottomRight = colour;
    Refresh();
}

void Rectangle::setBorderWidth(qint64 width)
{
    borderWidth = width;
    Refresh();
}

class LineView : public QWidget
{
public:
    explicit LineView(Line *owner) : owner(owner)
    {
        // Presses pass through to what lies below, since the view's box is larger than the line
        // itself.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!owner)
            return;
        const int pen = int(std::clamp<qint64>(owner->penWidth, 0, 1000));
        if (pen <= 0)
            return;
        QPainter painter(this);
        painter.setPen(QPen(owner->colour, pen, Qt::SolidLine, Qt::FlatCap));
        // The view's place covers both ends with a margin; draw relative to it.
        const QPoint origin = geometry().topLeft();
        // For example, a line from (10,10) with width 30, height -20 and pen 2 gets the box
        // (8,-12)-(42,12), so it is drawn from (2,22) to (32,2).
        const QPoint from(owner->x - origin.x(), owner->y - origin.y());
        const QPoint to(owner->x + owner->w - origin.x(), owner->y + owner->h - origin.y());
        painter.drawLine(from, to);
    }

private:
    QPointer<Line> owner;
};

Line::Line(::Window &window) : Control(window, Kind)
{
    penWidth = 1;
    setView(new LineView(this));
}

QRect Line::viewRect() const
{
    // The margin never drops below 1, even for a pen of 0, and grows with the pen so that a thick
    // stroke and its ends are not clipped.
    const int margin = int(std::clamp<qint64>(penWidth, 1, 1000));
    const QRect ends = QRect(QPoint(x, y), QPoint(x + w, y + h)).normalized();
    return ends.adjusted(-margin, -margin, margin, margin);
}

void Line::setX1(int x1)
{
    // X2 is read before Left moves, because it is Left plus Width; a line from 10 to 50 given
    // setX1(20) gets Left 20 and Width 30, so its second end stays at 50.
    const int x2 = X2();
    Control::setLeft(x1);
    Control::setWidth(x2 - x1);
}

void Line::setY1(int y1)
{
    const int y2 = Y2();
    Control::setTop(y1);
    Control::setHeight(y2 - y1);
}

// Left stays, so only the second end moves.
void Line::setX2(int x2) { Control::setWidth(x2 - X1()); }
void Line::setY2(int y2) { Control::setHeight(y2 - Y1()); }

void Line::setWidth(int width)
{
    Control::setWidth(width);
    Refresh();
}

void Line::setHeight(int height)
{
    Control::setHeight(height);
    Refresh();
}

void Line::setLineColor(const QColor &value)
{
    colour = value;
    Refresh();
}

void Line::setBorderWidth(qint64 width)
{
    penWidth = width;
    // The view's box depends on the pen width through the margin, so it is placed again before the
    // repaint.
    placeView();
    Refresh();
}
