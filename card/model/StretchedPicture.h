#pragma once

#include <QImage>
#include <QSize>

// A picture shown stretched to whatever place it is given, each direction on its own. The
// stretched copy is kept for its size, so repaints at an unchanged size cost a plain copy. The
// card reads its pictures no larger than the screen, so each step of a live resize scales from
// something screen-sized.
class StretchedPicture
{
public:
    StretchedPicture() = default;
    explicit StretchedPicture(const QImage &picture) : whole(picture) {}

    bool isNull() const { return whole.isNull(); }
    // The picture as it was given, whole and unchanged.
    const QImage &original() const { return whole; }
    // The picture stretched to size; a null picture for an empty size or no picture.
    const QImage &at(QSize size);

private:
    QImage whole;
    QImage stretched;
};
