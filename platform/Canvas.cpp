/*
 * Shows a Canvas through a CanvasView widget that paints in layers and turns mouse events into the
 * canvas's callbacks. The layers go in order: a window-coloured fill unless the canvas is
 * transparent or erasing is off, then the backdrop, then Paint, then the persistent drawing
 * surface. MouseDown's result sets tracking, which gates MouseDrag and the one MouseUp. Drawing
 * surfaces of canvases and windows grow lazily through fitSurface when asked for. SurfacePainter
 * finishes painting on them, then asks the showing widget to repaint.
 */
#include "platform/Canvas.h"

#include "platform/Window.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QWidget>

namespace {

// A surface of the given size keeping what was drawn; new parts are transparent.
void fitSurface(QImage &surface, QSize size)
{
    // Each side is at least 1, so the surface is never a null image.
    size = size.expandedTo(QSize(1, 1));
    // The surface never shrinks: a 200x100 request on a 300x80 surface grows it to 300x100,
    // keeping the wider width.
    if (!surface.isNull() && surface.width() >= size.width() && surface.height() >= size.height())
        return;
    QImage grown(size.expandedTo(surface.size()), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!surface.isNull()) {
        QPainter copy(&grown);
        copy.drawImage(0, 0, surface);
    }
    surface = std::move(grown);
}

} // namespace

class CanvasView : public QWidget
{
public:
    explicit CanvasView(Canvas *owner) : owner(owner) { setMouseTracking(true); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!owner)
            return;
        QPainter painter(this);
        if (!owner->transparent && owner->erase)
            painter.fillRect(rect(), palette().window());
        if (!owner->backdrop.isNull())
            painter.drawImage(0, 0, owner->backdrop);
        // Saving and restoring keeps any pen, transform or clip that Paint leaves behind from
        // affecting how the drawing surface is drawn over it.
        painter.save();
        Control::fire(owner->Paint, *owner, painter);
        painter.restore();
        if (!owner->drawing.isNull())
            painter.drawImage(0, 0, owner->drawing);
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!owner || event->button() != Qt::LeftButton)
            return;
        const QPoint at = event->position().toPoint();
        // MouseDown may delete the canvas; this pointer tells whether it still exists before
        // tracking is written.
        QPointer<Canvas> alive = owner.data();
        const bool track = Control::fire(owner->MouseDown, *owner, at.x(), at.y());
        if (alive)
            owner->tracking = track;
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!owner)
            return;
        const QPoint at = event->position().toPoint();
        // With the left button held, moves go to MouseDrag only after a MouseDown that returned
        // true; any other move goes to MouseMove.
        if (event->buttons() & Qt::LeftButton) {
            if (owner->tracking)
                Control::fire(owner->MouseDrag, *owner, at.x(), at.y());
        } else {
            Control::fire(owner->MouseMove, *owner, at.x(), at.y());
        }
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (!owner || event->button() != Qt::LeftButton || !owner->tracking)
            return;
        // Tracking is cleared before MouseUp runs, so each tracked press gives exactly one
        // MouseUp.
        owner->tracking = false;
        const QPoint at = event->position().toPoint();
        Control::fire(owner->MouseUp, *owner, at.x(), at.y());
    }
    void leaveEvent(QEvent *) override
    {
        if (owner)
            Control::fire(owner->MouseExit, *owner);
    }

private:
    QPointer<Canvas> owner;
};

Canvas::Canvas(::Window &window) : Control(window, Kind)
{
    auto *view = new CanvasView(this);
    setView(view);
}

void Canvas::setBackdrop(const QImage &picture)
{
    backdrop = picture;
    Refresh();
}

void Canvas::setTransparent(bool on)
{
    transparent = on;
    Refresh();
}

void Canvas::setEraseBackground(bool on) { erase = on; }

void Canvas::setAcceptFocus(bool on)
{
    acceptFocus = on;
    updateFocusPolicy();
}

QImage &Canvas::surface()
{
    // The surface is fitted to the canvas's current size on every call, so it follows the canvas
    // as it grows.
    fitSurface(drawing, QSize(Width(), Height()));
    return drawing;
}

void Canvas::RefreshRect(const QRect &area)
{
    if (widget() && !area.isEmpty())
        widget()->update(area);
}

SurfacePainter::SurfacePainter(Canvas &canvas) : QPainter(&canvas.surface()), shown(canvas.widget()) {}

SurfacePainter::SurfacePainter(::Window &window)
    : QPainter(&window.drawingSurface()), shown(window.contentArea())
{
}

SurfacePainter::~SurfacePainter()
{
    // Painting ends before the repaint is asked for; a showing widget deleted meanwhile is
    // skipped.
    end();
    if (shown)
        shown->update();
}

QImage &Window::drawingSurface()
{
    // A window's surface follows the size of its content area.
    fitSurface(surface, content->size());
    return surface;
}
