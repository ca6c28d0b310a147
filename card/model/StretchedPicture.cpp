/*
 * Returns a stretched copy cached by size, scaling again only when the requested size differs from
 * the cached one.
 */
#include "card/model/StretchedPicture.h"

const QImage &StretchedPicture::at(QSize size)
{
    if (whole.isNull() || size.isEmpty()) {
        stretched = QImage();
        return stretched;
    }
    if (stretched.size() != size)
        stretched = whole.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return stretched;
}
