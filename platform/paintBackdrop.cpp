#include "platform/paintBackdrop.h"

#include "platform/Window.h"

#include <QPainter>

void paintBackdrop(const Window &window, QPainter &g)
{
    const QImage picture = window.backdrop();
    if (picture.isNull())
        return;
    // Size read at each paint, so a resized window gets the picture stretched anew.
    const QRect destination(0, 0, window.Width(), window.Height());
    g.save();
    g.setRenderHint(QPainter::SmoothPixmapTransform);
    g.drawImage(destination, picture, picture.rect());
    g.restore();
}
