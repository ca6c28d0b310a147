/*
 * Computes the five canvas rectangles from the card's size alone: each quadrant is half width by
 * half height, and the centre is half width by full height, starting a quarter width in.
 */
#include "card/model/CardLayout.h"

#include "platform/model/Convert.h"

namespace CardLayout {

Canvases canvasesFor(QSize card)
{
    const int halfWidth = Convert::toInt32(card.width() * 0.5);
    const int halfHeight = Convert::toInt32(card.height() * 0.5);
    const int quarterWidth = Convert::toInt32(card.width() * 0.25);
    Canvases places;
    places.quadrant[0] = QRect(0, 0, halfWidth, halfHeight);
    places.quadrant[1] = QRect(halfWidth, 0, halfWidth, halfHeight);
    places.quadrant[2] = QRect(0, halfHeight, halfWidth, halfHeight);
    places.quadrant[3] = QRect(halfWidth, halfHeight, halfWidth, halfHeight);
    places.centre = QRect(quarterWidth, 0, halfWidth, card.height());
    return places;
}

} // namespace CardLayout
