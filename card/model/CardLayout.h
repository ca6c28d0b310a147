#pragma once

#include <QRect>
#include <QSize>

// Where the card's five picture canvases stand for a card of a given size: the four quadrants
// tile it, the centre covers the middle half of its width and its whole height.
namespace CardLayout {

struct Canvases
{
    QRect quadrant[4];   // top left, top right, bottom left, bottom right
    QRect centre;
};

// Halves and quarters are truncated, so an odd size leaves the right-most column and the bottom
// row to the card's own background.
Canvases canvasesFor(QSize card);

} // namespace CardLayout
