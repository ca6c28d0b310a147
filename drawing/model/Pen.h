#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QPainter;

// The one pen geometry of the drawing, used for the rubber band and for what is committed.
// The pen is a size x size square whose top-left corner follows the path, so it hangs right
// of and below it (the refresh box widens the same way). Rectangles are given by a corner and
// signed width and height and normalised to the box the two corners span; outlines lie inside
// that box and ovals are inscribed in it. A zero width or height draws nothing; a size of 0 or
// less draws no stroke (fills do not depend on it). Every pixel is either painted in the
// colour or left alone: no antialiasing.
class Pen
{
public:
    Pen(QPainter &painter, const QColor &colour, qint64 size);

    void line(qint64 x1, qint64 y1, qint64 x2, qint64 y2);
    void rectangle(qint64 x, qint64 y, qint64 width, qint64 height);
    void fillRectangle(qint64 x, qint64 y, qint64 width, qint64 height);
    void oval(qint64 x, qint64 y, qint64 width, qint64 height);
    void fillOval(qint64 x, qint64 y, qint64 width, qint64 height);

private:
    struct Box
    {
        qint64 left, top, width, height;
    };
    static Box normalised(qint64 x, qint64 y, qint64 width, qint64 height);
    void fill(qint64 left, qint64 top, qint64 width, qint64 height);
    void ovalRows(const Box &box, bool outlineOnly);

    QPainter &painter;
    QColor colour;
    qint64 size;
    QRect device;  // what can show; nothing is computed beyond it
};
