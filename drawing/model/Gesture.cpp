#include "drawing/model/Gesture.h"

#include "drawing/model/Pen.h"

namespace {

// The rubber band of a shape tool; none for the pen and for no tool.
MarkShape bandShape(DrawingTool tool)
{
    switch (tool) {
    case DrawingTool::Rectangle:
    case DrawingTool::FillRectangle: return MarkShape::Rectangle;
    case DrawingTool::Line: return MarkShape::Line;
    case DrawingTool::Circle:
    case DrawingTool::FillCircle: return MarkShape::Oval;
    case DrawingTool::Pen:
    case DrawingTool::None: break;
    }
    return MarkShape::None;
}

} // namespace

void Mark::drawWith(Pen &pen) const
{
    const auto &[x1, y1, x2, y2] = span;
    switch (shape) {
    case MarkShape::Line: pen.line(x1, y1, x2, y2); break;
    case MarkShape::Rectangle: pen.rectangle(x1, y1, x2 - x1, y2 - y1); break;
    case MarkShape::FilledRectangle: pen.fillRectangle(x1, y1, x2 - x1, y2 - y1); break;
    case MarkShape::Oval: pen.oval(x1, y1, x2 - x1, y2 - y1); break;
    case MarkShape::FilledOval: pen.fillOval(x1, y1, x2 - x1, y2 - y1); break;
    case MarkShape::None: break;
    }
}

void Gesture::setTool(DrawingTool tool)
{
    now.tool = tool;
    if (tool == DrawingTool::Pen)
        liftPen();
}

void Gesture::liftPen()
{
    now.penHasPoint = false;
    now.penDown = false;
}

qint64 Gesture::clampToCanvas(qint64 value, qint64 side)
{
    if (value < 1)
        return 0;
    if (value >= side)
        return side;
    return value;
}

GestureStep Gesture::press(qint64 x, qint64 y, QSize canvas)
{
    GestureStep step;
    // Only a press that can change the drawing takes the undo copy: not without a tool, and
    // not the pen's lifting click, so Undo after a stroke takes the stroke away.
    const bool liftsPen = now.tool == DrawingTool::Pen && now.penDown;
    step.takeUndoCopy = now.tool != DrawingTool::None && !liftsPen;
    now.x1 = now.x2 = clampToCanvas(x, canvas.width());
    now.y1 = now.y2 = clampToCanvas(y, canvas.height());
    now.penDown = !now.penDown;
    return step;
}

GestureStep Gesture::drag(qint64 x, qint64 y, QSize canvas)
{
    x = clampToCanvas(x, canvas.width());
    y = clampToCanvas(y, canvas.height());
    GestureStep step;
    if (const MarkShape shape = bandShape(now.tool); shape != MarkShape::None) {
        // The last band goes with the box it lay in; the new one is drawn on the canvas only.
        step.reshow = Span{now.x1, now.y1, now.x2, now.y2};
        step.band = Mark{shape, {now.x1, now.y1, x, y}};
    }
    now.x2 = x;
    now.y2 = y;
    return step;
}

GestureStep Gesture::release(qint64 x, qint64 y, QSize canvas)
{
    GestureStep step;
    const Span toRelease{now.x1, now.y1, x, y};
    const Span toCurrent{now.x1, now.y1, now.x2, now.y2};
    switch (now.tool) {
    case DrawingTool::Pen:
        // Only the press that put the pen down leaves a segment; the lifting one draws nothing.
        if (now.penDown)
            step.drawn = Mark{MarkShape::Line, toCurrent};
        break;
    case DrawingTool::Rectangle: step.drawn = Mark{MarkShape::Rectangle, toRelease}; break;
    case DrawingTool::FillRectangle: step.drawn = Mark{MarkShape::FilledRectangle, toRelease}; break;
    // The line ends at the last drag point, which was held to the canvas.
    case DrawingTool::Line: step.drawn = Mark{MarkShape::Line, toCurrent}; break;
    case DrawingTool::Circle: step.drawn = Mark{MarkShape::Oval, toRelease}; break;
    case DrawingTool::FillCircle: step.drawn = Mark{MarkShape::FilledOval, toRelease}; break;
    case DrawingTool::None: break;
    }
    // Whatever the tool, the whole canvas shows the drawing again: the band goes.
    step.reshow = Span{0, 0, canvas.width(), canvas.height()};
    return step;
}

GestureStep Gesture::move(qint64 x, qint64 y)
{
    GestureStep step;
    if (now.tool != DrawingTool::Pen)
        return step;
    if (!now.penHasPoint) {
        // A stroke that starts without a point starts here, with its own undo copy.
        step.takeUndoCopy = now.penDown;
        now.x1 = x;
        now.y1 = y;
        now.penHasPoint = true;
    } else {
        now.x1 = now.x2;
        now.y1 = now.y2;
    }
    now.x2 = x;
    now.y2 = y;
    if (!now.penDown)
        return step;
    const Span segment{now.x1, now.y1, now.x2, now.y2};
    step.drawn = Mark{MarkShape::Line, segment};
    step.reshow = segment;
    return step;
}
