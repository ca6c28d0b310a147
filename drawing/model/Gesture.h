#pragma once

#include <QColor>
#include <QSize>
#include <QtGlobal>

#include <optional>

class Pen;

// The drawing's tools; the values are the codes the palette's rows stand for.
enum class DrawingTool { None = 0, Pen = 1, Rectangle = 2, Line = 3, Circle = 4, FillRectangle = 5, FillCircle = 6 };

// Two canvas points, in the order the gesture met them.
struct Span
{
    qint64 x1 = 0;
    qint64 y1 = 0;
    qint64 x2 = 0;
    qint64 y2 = 0;
    bool operator==(const Span &) const = default;
};

enum class MarkShape { None, Line, Rectangle, FilledRectangle, Oval, FilledOval };

// One shape: a line from the first point to the second, or a rectangle or oval at the first
// point whose width and height are the signed differences to the second (never normalised here).
struct Mark
{
    MarkShape shape = MarkShape::None;
    Span span;

    explicit operator bool() const { return shape != MarkShape::None; }
    bool operator==(const Mark &) const = default;
    void drawWith(Pen &pen) const;
};

// What one mouse event asks of the window, in this order: the undo copy, a mark into the drawing
// (in the drawing colour, with the pen size), the box of the canvas that shows the drawing again,
// and the rubber band on the canvas only (in BandColour).
struct GestureStep
{
    bool takeUndoCopy = false;
    Mark drawn;
    std::optional<Span> reshow;   // widened by the pen size, as every refresh is
    Mark band;
};

// Where the gesture stands between two mouse events.
struct GestureState
{
    DrawingTool tool = DrawingTool::None;   // none until the palette sets one
    bool penDown = false;       // every press toggles it; only the pen reads it
    bool penHasPoint = false;   // the pen holds a previous point (set by its first move)
    // The anchor of a shape (its press point), or the pen's previous point.
    qint64 x1 = 0;
    qint64 y1 = 0;
    // The current point: the press point, then the latest drag or pen point.
    qint64 x2 = 0;
    qint64 y2 = 0;
    bool operator==(const GestureState &) const = default;
};

// The drawing's mouse gestures, free of widgets: each event changes the state and returns what
// to draw. Press and drag points are held to 0 ... the canvas's side; release and move points
// are taken as they come (what falls outside is clipped by the picture).
class Gesture
{
public:
    static inline const QColor BandColour{0, 0, 255};

    Gesture() = default;
    explicit Gesture(const GestureState &state) : now(state) {}

    const GestureState &state() const { return now; }
    DrawingTool tool() const { return now.tool; }
    bool penDown() const { return now.penDown; }
    bool penHasPoint() const { return now.penHasPoint; }

    // Choosing the pen, even again, lifts it and forgets its point; other tools keep both.
    void setTool(DrawingTool tool);
    // Pen up, no point: as a new drawing starts.
    void liftPen();

    GestureStep press(qint64 x, qint64 y, QSize canvas);
    GestureStep drag(qint64 x, qint64 y, QSize canvas);
    GestureStep release(qint64 x, qint64 y, QSize canvas);
    // A move with the button up.
    GestureStep move(qint64 x, qint64 y);

private:
    static qint64 clampToCanvas(qint64 value, qint64 side);

    GestureState now;
};
