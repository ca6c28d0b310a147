#pragma once

// A canvas: an area the program paints. Paint runs on every repaint with a painter on the
// screen; the canvas's own drawing surface keeps whatever is drawn on it outside a paint event
// and is shown over what Paint drew. A transparent canvas shows what lies beneath it.

#include "platform/Control.h"

#include <QImage>
#include <QPainter>

class Canvas : public Control
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::Canvas;
    explicit Canvas(::Window &window);

    // The canvas's picture, drawn at its own size at the top-left before Paint; none when null.
    QImage Backdrop() const { return backdrop; }
    void setBackdrop(const QImage &picture);
    bool Transparent() const { return transparent; }
    void setTransparent(bool on);
    // Off: what was on screen is not erased before Paint (only for an opaque canvas).
    bool EraseBackground() const { return erase; }
    void setEraseBackground(bool on);
    bool AcceptFocus() const { return acceptFocus; }
    void setAcceptFocus(bool on);

    // The persistent drawing surface, the canvas's size (it grows with the canvas, keeping its
    // pixels); transparent where nothing was drawn. Draw with SurfacePainter, which shows the
    // drawing when it ends.
    QImage &surface();
    // Repaints only the given part of the canvas.
    void RefreshRect(const QRect &area);

    std::function<void(Canvas &, QPainter &)> Paint;
    // True: the canvas delivers MouseDrag while the button is held and one MouseUp.
    std::function<bool(Canvas &, int x, int y)> MouseDown;
    std::function<void(Canvas &, int x, int y)> MouseDrag;
    std::function<void(Canvas &, int x, int y)> MouseUp;
    // Movement with no button held.
    std::function<void(Canvas &, int x, int y)> MouseMove;
    std::function<void(Canvas &)> MouseExit;
    std::function<void(Canvas &)> Close;

protected:
    Qt::FocusPolicy focusPolicyWanted() const override
    {
        return acceptFocus ? Qt::StrongFocus : Qt::NoFocus;
    }
    void raiseClose() override { fire(Close, *this); }

private:
    friend class CanvasView;
    QImage backdrop;
    QImage drawing;
    bool transparent = false;
    bool erase = true;
    bool acceptFocus = false;
    bool tracking = false;
};

// A painter on a window's or canvas's drawing surface; the drawing shows when it ends.
class SurfacePainter : public QPainter
{
public:
    explicit SurfacePainter(Canvas &canvas);
    explicit SurfacePainter(::Window &window);
    ~SurfacePainter();

private:
    QPointer<QWidget> shown;
};
