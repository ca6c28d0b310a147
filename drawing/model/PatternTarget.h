#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>

// What the pattern commands draw on: the drawing window's size, its undo copy, and single
// pixels on its own surface and in its drawing.
class PatternTarget
{
public:
    virtual ~PatternTarget() = default;

    // The window's width and height in pixels (not the drawing's).
    virtual std::int64_t width() const = 0;
    virtual std::int64_t height() const = 0;

    // Copies the whole drawing into the undo copy.
    virtual void takeUndoCopy() = 0;

    // Sets the pixel on the window surface, then in the drawing. A point off either picture
    // leaves that picture alone.
    virtual void plot(std::int64_t x, std::int64_t y, QRgb colour) = 0;

    // Sets the pixel on the window surface only.
    virtual void plotWindowOnly(std::int64_t x, std::int64_t y, QRgb colour) = 0;
};

// One picture's pixels, written straight into its scanlines.
class PixelWriter
{
public:
    explicit PixelWriter(QImage &image);

    // Replaces one pixel; anything off the picture changes nothing. The bounds are compared in
    // 64 bits, so a far-off point never wraps onto the picture.
    void set(std::int64_t x, std::int64_t y, QRgb colour)
    {
        if (x < 0 || y < 0 || x >= w || y >= h)
            return;
        if (bits)
            reinterpret_cast<QRgb *>(bits + y * stride)[x] = colour;
        else
            image->setPixelColor(int(x), int(y), QColor::fromRgba(colour));
    }

private:
    QImage *image;
    uchar *bits = nullptr; // null where the format is not 32-bit RGB
    qsizetype stride = 0;
    std::int64_t w = 0;
    std::int64_t h = 0;
};

// The drawing window's three pictures as a target: its own surface, the drawing and the
// undo copy. The colours are opaque, so a 32-bit pixel stores them unchanged. It keeps the
// pictures' pixel memory from its construction on: make one for each run, just before it.
class ImagePatternTarget : public PatternTarget
{
public:
    ImagePatternTarget(QSize windowSize, QImage &windowSurface, QImage &drawing, QImage &undoCopy);

    std::int64_t width() const override { return windowSize.width(); }
    std::int64_t height() const override { return windowSize.height(); }
    void takeUndoCopy() override;
    void plot(std::int64_t x, std::int64_t y, QRgb colour) override
    {
        surface.set(x, y, colour);
        picture.set(x, y, colour);
    }
    void plotWindowOnly(std::int64_t x, std::int64_t y, QRgb colour) override
    {
        surface.set(x, y, colour);
    }

private:
    QSize windowSize;
    QImage &drawing;
    QImage &undoCopy;
    PixelWriter surface;
    PixelWriter picture;
};
