#include "support/CraftedPictures.h"

#include <QList>

namespace {

void appendBigEndian(QByteArray &bytes, quint32 value, int count = 4)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.append(char(value >> (8 * i)));
}

void appendLittleEndian(QByteArray &bytes, quint32 value, int count = 4)
{
    for (int i = 0; i < count; ++i)
        bytes.append(char(value >> (8 * i)));
}

// A zlib stream of count zero bytes, made by hand so that no gigabyte of zeros is held to make
// it: one literal zero, then copies of the 258 bytes before, each 13 bits in the fixed codes.
QByteArray zerosDeflated(qint64 count)
{
    QByteArray out("\x78\x01", 2);
    quint32 bits = 0;
    int held = 0;
    const auto put = [&](quint32 value, int length) {  // least significant bit first
        bits |= value << held;
        for (held += length; held >= 8; held -= 8, bits >>= 8)
            out.append(char(bits));
    };
    const auto code = [&](quint32 value, int length) {  // Huffman codes go most significant bit first
        for (int i = length - 1; i >= 0; --i)
            put(value >> i & 1, 1);
    };
    put(1, 1);  // the last block
    put(1, 2);  // fixed codes
    code(0x30, 8);  // a literal zero
    for (qint64 left = count - 1; left > 0;) {
        if (left >= 258) {
            code(0xc5, 8);  // a length of 258
            code(0, 5);     // from one byte back
            left -= 258;
        } else {
            code(0x30, 8);
            --left;
        }
    }
    code(0, 7);  // the end of the block
    if (held > 0)
        put(0, 8 - held);
    appendBigEndian(out, quint32(count % 65521) << 16 | 1);  // Adler-32 of zeros
    return out;
}

quint32 pngCrc(const QByteArray &bytes)
{
    quint32 crc = 0xffffffff;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = crc & 1 ? 0xedb88320 ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

} // namespace

// A PNG of width x height zero pixels, every row stored: decoding it touches the whole picture.
QByteArray pngOfZeros(quint32 width, quint32 height, int depth, int colourType, int bytesAPixel)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const auto chunk = [&png](const char *type, const QByteArray &data) {
        appendBigEndian(png, quint32(data.size()));
        const QByteArray typed = type + data;
        png += typed;
        appendBigEndian(png, pngCrc(typed));
    };
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += char(depth);
    header += char(colourType);
    header += QByteArray(3, '\0');
    chunk("IHDR", header);
    chunk("IDAT", zerosDeflated(qint64(height) * (1 + qint64(width) * bytesAPixel)));
    chunk("IEND", {});
    return png;
}

// A TIFF of width x height zero pixels in one deflated strip, in colour (with transparency where
// samples is 4) at bits a sample.
QByteArray tiffOfZeros(quint32 width, quint32 height, int bits, int samples)
{
    const QByteArray strip = zerosDeflated(qint64(width) * height * samples * bits / 8);
    struct Entry
    {
        quint16 tag, type;
        quint32 count, value;
    };
    QList<Entry> entries{{256, 4, 1, width}, {257, 4, 1, height}, {258, 3, quint32(samples), 0},
                         {259, 3, 1, 8},     {262, 3, 1, 2},      {273, 4, 1, 0},
                         {277, 3, 1, quint32(samples)}, {278, 4, 1, height}, {279, 4, 1, quint32(strip.size())}};
    if (samples == 4)
        entries.append({338, 3, 1, 2});
    const quint32 bitsAt = 8 + 2 + 12 * quint32(entries.size()) + 4;
    const quint32 stripAt = bitsAt + 2 * samples;
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    appendLittleEndian(tiff, quint32(entries.size()), 2);
    for (const Entry &entry : entries) {
        appendLittleEndian(tiff, entry.tag, 2);
        appendLittleEndian(tiff, entry.type, 2);
        appendLittleEndian(tiff, entry.count);
        const quint32 value = entry.tag == 258 ? bitsAt : entry.tag == 273 ? stripAt : entry.value;
        appendLittleEndian(tiff, value, entry.type == 3 && entry.tag != 258 ? 2 : 4);
        if (entry.type == 3 && entry.tag != 258)
            appendLittleEndian(tiff, 0, 2);
    }
    appendLittleEndian(tiff, 0);
    for (int sample = 0; sample < samples; ++sample)
        appendLittleEndian(tiff, quint32(bits), 2);
    return tiff + strip;
}

// The header of a grey TIFF of width x height pixels stored a row a strip, its tables of where
// each strip lies and how long it is after its directory, its rows left to follow as zeros.
QByteArray tiffOfRowStrips(quint32 width, quint32 height)
{
    constexpr quint32 entries = 9;
    const quint32 offsetsAt = 8 + 2 + 12 * entries + 4;
    const quint32 countsAt = offsetsAt + 4 * height;
    const quint32 rowsAt = countsAt + 4 * height;
    const struct
    {
        quint16 tag, type;
        quint32 count, value;
    } fields[entries] = {{256, 4, 1, width}, {257, 4, 1, height},     {258, 3, 1, 8},
                         {259, 3, 1, 1},     {262, 3, 1, 1},          {273, 4, height, offsetsAt},
                         {277, 3, 1, 1},     {278, 4, 1, 1},          {279, 4, height, countsAt}};
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff.reserve(rowsAt);
    appendLittleEndian(tiff, entries, 2);
    for (const auto &field : fields) {
        appendLittleEndian(tiff, field.tag, 2);
        appendLittleEndian(tiff, field.type, 2);
        appendLittleEndian(tiff, field.count);
        appendLittleEndian(tiff, field.value, field.type == 3 ? 2 : 4);
        if (field.type == 3)
            appendLittleEndian(tiff, 0, 2);
    }
    appendLittleEndian(tiff, 0);
    for (quint32 row = 0; row < height; ++row)
        appendLittleEndian(tiff, rowsAt + row * width);
    for (quint32 row = 0; row < height; ++row)
        appendLittleEndian(tiff, width);
    return tiff;
}

// The header of a BMP of side x side pixels of 4 bits, run-length coded, whose rows end at once.
QByteArray rle4Bmp(quint32 side)
{
    QByteArray bmp("BM");
    appendLittleEndian(bmp, 120);
    appendLittleEndian(bmp, 0);
    appendLittleEndian(bmp, 118);  // where the rows start
    for (const quint32 field : {40u, side, side})
        appendLittleEndian(bmp, field);
    appendLittleEndian(bmp, 1, 2);
    appendLittleEndian(bmp, 4, 2);
    for (const quint32 field : {2u, 2u, 0u, 0u, 16u, 0u})  // run-length coded, 16 colours
        appendLittleEndian(bmp, field);
    return bmp + QByteArray(64, '\0') + QByteArray("\x00\x01", 2);  // the end of the picture
}

// The header of a BMP of side x side pixels of 24 bits as they are, with its rows to follow.
QByteArray plainBmpHeader(quint32 side)
{
    const quint32 rows = (side * 3 + 3) / 4 * 4 * side;
    QByteArray bmp("BM");
    for (const quint32 field : {54 + rows, 0u, 54u, 40u, side, side})
        appendLittleEndian(bmp, field);
    appendLittleEndian(bmp, 1, 2);
    appendLittleEndian(bmp, 24, 2);
    for (const quint32 field : {0u, rows, 0u, 0u, 0u, 0u})
        appendLittleEndian(bmp, field);
    return bmp;
}

// A lossless WebP of one colour, 28 bytes whatever its size.
QByteArray losslessWebp(quint32 width, quint32 height)
{
    QByteArray webp = QByteArray::fromHex("52494646140000005745425056503" "84c080000002faff6ab0d888808");
    const quint32 sides = (width - 1) | (height - 1) << 14 | (quint32(quint8(webp[24])) >> 4) << 28;
    for (int i = 0; i < 4; ++i)
        webp[21 + i] = char(sides >> (8 * i));
    return webp;
}

// A JPEG made segment by segment: a frame of the kind given (0xc0 baseline, 0xc2 progressive)
// declaring side x side pixels in components sampled alike, tables of one code each, and scans.
QByteArray jpegOf(quint8 frame, quint32 side, int components, const QByteArray &scans)
{
    const auto segment = [](quint8 marker, const QByteArray &payload) {
        QByteArray bytes("\xff");
        bytes += char(marker);
        appendBigEndian(bytes, quint32(payload.size() + 2), 2);
        return bytes + payload;
    };
    QByteArray header("\x08");
    appendBigEndian(header, side, 2);
    appendBigEndian(header, side, 2);
    header += char(components);
    for (int component = 1; component <= components; ++component)
        header += QByteArray(1, char(component)) + QByteArray("\x11\x00", 2);
    const QByteArray oneCode = QByteArray(1, '\x01') + QByteArray(16, '\0');
    return QByteArray("\xff\xd8", 2) + segment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\x01'))
           + segment(frame, header) + segment(0xc4, QByteArray(1, '\0') + oneCode)
           + segment(0xc4, QByteArray(1, '\x10') + oneCode) + scans + QByteArray("\xff\xd9", 2);
}

// The header of a scan of one component, over the coefficients from first to last.
QByteArray scanOf(int component, int first, int last)
{
    return QByteArray("\xff\xda\x00\x08\x01", 5) + char(component) + QByteArray(1, '\0') + char(first) + char(last)
           + QByteArray(1, '\0');
}

// A JPEG as jpegOf makes one, of width x height pixels in as many components as samplings holds,
// each sampled as its byte says (across in the high four bits, down in the low).
QByteArray jpegSampled(quint8 frame, quint32 width, quint32 height, const QByteArray &samplings, const QByteArray &scans)
{
    QByteArray jpeg = jpegOf(frame, 1, int(samplings.size()), scans);
    const qsizetype header = jpeg.indexOf(QByteArray("\xff", 1) + char(frame)) + 5;
    jpeg[header] = char(height >> 8);
    jpeg[header + 1] = char(height);
    jpeg[header + 2] = char(width >> 8);
    jpeg[header + 3] = char(width);
    for (int component = 0; component < samplings.size(); ++component)
        jpeg[header + 5 + 3 * component + 1] = samplings[component];
    return jpeg;
}

// The header of a scan of the components listed, over the coefficients from first to last.
QByteArray scanOfEach(const QByteArray &components, int first, int last)
{
    QByteArray scan("\xff\xda", 2);
    appendBigEndian(scan, quint32(6 + 2 * components.size()), 2);
    scan += char(components.size());
    for (const char component : components)
        scan += QByteArray(1, component) + QByteArray(1, '\0');
    return scan + char(first) + char(last) + QByteArray(1, '\0');
}

// A GIF of width x height pixels of the first of its four colours, one frame over all of it that
// is to be disposed of as the disposal given (3: the picture before it restored). Its codes grow
// to the longest run the code table holds and then repeat it: some 70 KB for 200 million pixels.
QByteArray gifOfZeros(quint16 width, quint16 height, int disposal)
{
    QByteArray gif("GIF89a");
    appendLittleEndian(gif, width, 2);
    appendLittleEndian(gif, height, 2);
    gif += QByteArray("\x81\x00\x00", 3) + QByteArray(12, '\0');  // four colours, all black
    gif += QByteArray("\x21\xf9\x04", 3) + char(disposal << 2) + QByteArray(4, '\0');
    gif += QByteArray("\x2c\0\0\0\0", 5);
    appendLittleEndian(gif, width, 2);
    appendLittleEndian(gif, height, 2);
    gif += QByteArray("\x00\x02", 2);  // no colours of its own; codes of two bits at least

    // The codes as the decoder takes them: each new one is the run before it and one more.
    QByteArray codes;
    quint32 bits = 0;
    int held = 0, size = 3, next = 6;
    const auto put = [&](quint32 code) {
        bits |= code << held;
        for (held += size; held >= 8; held -= 8, bits >>= 8)
            codes.append(char(bits));
    };
    put(4);  // clear
    put(0);
    qint64 left = qint64(width) * height - 1, run = 1;
    while (left > 0) {
        if (next < 4096) {
            put(quint32(next));
            run += 1;
            if (++next >= 1 << size && size < 12)
                ++size;
        } else {
            put(4095);
        }
        left -= run;
    }
    put(5);  // the end
    if (held > 0)
        codes.append(char(bits));
    for (qsizetype at = 0; at < codes.size(); at += 255) {
        const QByteArray block = codes.mid(at, 255);
        gif += char(block.size()) + block;
    }
    return gif + QByteArray("\x00\x3b", 2);
}
