#pragma once

#include <QByteArray>

// Picture files made byte by byte, that cost their readers more than their size suggests: many
// decode to hundreds of megabytes from a few hundred kilobytes. Shared by the picture tests and
// the picture bench.

// A PNG of width x height zero pixels, every row stored: decoding it touches the whole picture.
// colourType and depth as the PNG header gives them, bytesAPixel what a row holds of a pixel.
QByteArray pngOfZeros(quint32 width, quint32 height, int depth, int colourType, int bytesAPixel);

// A TIFF of width x height zero pixels in one deflated strip, in colour (with transparency where
// samples is 4) at bits a sample.
QByteArray tiffOfZeros(quint32 width, quint32 height, int bits, int samples);

// The header of a grey TIFF of width x height pixels stored a row a strip, ending where its rows
// are to begin: they are the zeros of the file made width x height bytes longer.
QByteArray tiffOfRowStrips(quint32 width, quint32 height);

// A BMP of side x side pixels of 4 bits, run-length coded, whose rows end at once (120 bytes).
QByteArray rle4Bmp(quint32 side);

// The header of a BMP of side x side pixels of 24 bits as they are, its rows left to follow.
QByteArray plainBmpHeader(quint32 side);

// A lossless WebP of one colour, 28 bytes whatever its size.
QByteArray losslessWebp(quint32 width, quint32 height);

// A JPEG made segment by segment: a frame of the kind given (0xc0 baseline, 0xc2 progressive)
// declaring side x side pixels in components sampled alike, tables of one code each, and scans.
QByteArray jpegOf(quint8 frame, quint32 side, int components, const QByteArray &scans);

// The header of a scan of one component, over the coefficients from first to last.
QByteArray scanOf(int component, int first, int last);

// A JPEG as jpegOf makes one, of width x height pixels in as many components as samplings holds,
// each sampled as its byte says (across in the high four bits, down in the low).
QByteArray jpegSampled(quint8 frame, quint32 width, quint32 height, const QByteArray &samplings, const QByteArray &scans);

// The header of a scan of the components listed, over the coefficients from first to last.
QByteArray scanOfEach(const QByteArray &components, int first, int last);

// A GIF of width x height pixels of one colour, one frame over all of it disposed of as disposal
// says (3: the picture before it restored), its codes as long as its decoder takes them.
QByteArray gifOfZeros(quint16 width, quint16 height, int disposal);
