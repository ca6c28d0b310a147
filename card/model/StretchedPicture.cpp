#include "card/model/StretchedPicture.h"

StretchedPicture::StretchedPicture(const QImage &picture) : whole(picture)
{
    if (whole.isNull())
        return;
    // Scaling straight from a photograph of many megapixels at every resize step is what makes a
    // live resize stutter; a copy twice the size of most screens loses nothing on screen.
    if (whole.width() > WorkingSize.width() || whole.height() > WorkingSize.height())
        working = whole.scaled(WorkingSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    else
        working = whole;
}

const QImage &StretchedPicture::at(QSize size)
{
    if (working.isNull() || size.isEmpty()) {
        stretched = QImage();
        return stretched;
    }
    if (stretched.size() != size)
        stretched = working.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    return stretched;
}
