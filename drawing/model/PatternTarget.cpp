/*
 * Writes single pixels of the drawing window's pictures and copies the drawing into its undo
 * picture. A PixelWriter takes its picture's scanline memory once, when constructed, for 32-bit
 * formats. ImagePatternTarget's plots then store each pixel as a plain word, and other formats go
 * through the per-pixel setter. takeUndoCopy copies row by row when size and format match, and
 * paints a scaled copy otherwise.
 */
#include "drawing/model/PatternTarget.h"

#include <QPainter>

#include <cstring>

namespace {

bool holdsRgb32(const QImage &image)
{
    // These three formats hold one QRgb word per pixel, so only for them can set() store the
    // colour directly.
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return true;
    default:
        return false;
    }
}

} // namespace

PixelWriter::PixelWriter(QImage &image) : image(&image), w(image.width()), h(image.height())
{
    if (holdsRgb32(image)) {
        bits = image.bits(); // detaches once, here, not at every pixel
        stride = image.bytesPerLine();
    }
}

ImagePatternTarget::ImagePatternTarget(QSize windowSize, QImage &windowSurface, QImage &drawing,
                                       QImage &undoCopy)
    : windowSize(windowSize), drawing(drawing), undoCopy(undoCopy), surface(windowSurface),
      picture(drawing)
{
}

void ImagePatternTarget::takeUndoCopy()
{
    // With either picture null there is nothing to copy from or into, so the undo copy stays as it
    // was.
    if (drawing.isNull() || undoCopy.isNull())
        return;
    if (undoCopy.size() == drawing.size() && undoCopy.format() == drawing.format()) {
        // The shorter row length keeps memcpy inside both buffers even if their row padding
        // differs.
        const qsizetype row = std::min(drawing.bytesPerLine(), undoCopy.bytesPerLine());
        for (int y = 0; y < drawing.height(); ++y)
            std::memcpy(undoCopy.scanLine(y), drawing.constScanLine(y), size_t(row));
        return;
    }
    // Sizes that differ: the whole drawing scaled into the whole undo copy.
    QPainter painter(&undoCopy);
    // Source mode replaces the undo copy's pixels, alpha included, instead of blending the drawing
    // over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(undoCopy.rect(), drawing, drawing.rect());
}
