#include "platform/PictureFile.h"

#include "platform/model/AtomicWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace PictureFile {

namespace {

// The bytes of an open file up to the size it had when opened, read where they are asked for and
// never held whole: the checks read its headers through it and the reader the rest of it, so a
// large file costs a window of it beside its picture. A byte that cannot be read (the file shrank
// or failed) reads as 0 and marks the bytes failed.
class FileBytes
{
public:
    FileBytes(int descriptor, qint64 size) : descriptor(descriptor), length(size) {}

    qint64 size() const { return length; }
    bool failed() const { return error != 0 || shrank; }
    int errorNumber() const { return error; }
    // Whether a read met the file's end before the size it had when opened.
    bool endedEarly() const { return shrank; }

    char operator[](qint64 at) const
    {
        if (at < 0 || at >= length || !load(at))
            return 0;
        return window[at - windowAt];
    }

    QByteArray mid(qint64 at, qint64 count) const
    {
        QByteArray part(std::max<qint64>(0, std::min(count, length - at)), '\0');
        if (at < 0 || copy(at, part.data(), part.size()) != part.size())
            return QByteArray();
        return part;
    }
    bool startsWith(QByteArrayView prefix) const { return mid(0, prefix.size()) == prefix; }
    bool endsWith(QByteArrayView suffix) const
    {
        return length >= suffix.size() && mid(length - suffix.size(), suffix.size()) == suffix;
    }

    // Where c next comes from from on; -1 where it does not.
    qint64 indexOf(char c, qint64 from = 0) const
    {
        for (qint64 at = std::max<qint64>(from, 0); at < length && load(at);) {
            const char *start = window.constData() + (at - windowAt);
            const qint64 left = windowAt + window.size() - at;
            if (const void *found = std::memchr(start, c, size_t(left)))
                return at + (static_cast<const char *>(found) - start);
            at += left;
        }
        return -1;
    }

    // Copies up to count bytes from at on; what it copied, or -1 where the file failed.
    qint64 copy(qint64 at, char *to, qint64 count) const
    {
        count = std::min(count, length - at);
        if (count <= 0)
            return 0;
        if (count >= windowSize) {
            const qint64 got = readAt(at, to, count);
            return got < 0 ? -1 : got;
        }
        qint64 done = 0;
        while (done < count && load(at + done)) {
            const qint64 piece = std::min(count - done, windowAt + window.size() - (at + done));
            std::memcpy(to + done, window.constData() + (at + done - windowAt), size_t(piece));
            done += piece;
        }
        return done == 0 && failed() ? -1 : done;
    }

private:
    static constexpr qint64 windowSize = 64 << 10;

    // All count bytes from at on, which the file held when it was opened: fewer means it has
    // since been cut short, and marks the bytes failed as an error does.
    qint64 readAt(qint64 at, char *to, qint64 count) const
    {
        qint64 done = 0;
        while (done < count) {
            const ssize_t got = ::pread(descriptor, to + done, size_t(count - done), off_t(at + done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                error = errno;
                return done > 0 ? done : -1;
            }
            if (got == 0) {
                shrank = true;
                break;
            }
            done += got;
        }
        return done;
    }

    // The window holding at, read if it is not there; false where nothing of it could be read.
    bool load(qint64 at) const
    {
        if (at >= windowAt && at < windowAt + window.size())
            return true;
        if (keep(at))
            return true;
        windowAt = at - at % windowSize;
        window.resize(std::min(windowSize, length - windowAt));
        const qint64 got = readAt(windowAt, window.data(), window.size());
        window.resize(std::max<qint64>(got, 0));
        return at < windowAt + window.size();
    }

    // Puts the window in use among those kept, and takes the kept one holding at in its place:
    // true where there is one. Otherwise the place it leaves is the one used longest ago.
    bool keep(qint64 at) const
    {
        Kept *place = nullptr;
        for (Kept &held : kept)
            if (at >= held.at && at < held.at + held.bytes.size())
                place = &held;
        if (!place)
            place = &*std::min_element(kept.begin(), kept.end(),
                                       [](const Kept &a, const Kept &b) { return a.used < b.used; });
        std::swap(place->bytes, window);
        std::swap(place->at, windowAt);
        place->used = ++uses;
        return at >= windowAt && at < windowAt + window.size();
    }

    const int descriptor;
    const qint64 length;
    mutable QByteArray window;
    mutable qint64 windowAt = 0;
    // Windows read before: a reader goes back and forth between a few places in a file (a TIFF's
    // tables of strips beside its rows), and each would otherwise be read again at every turn.
    struct Kept
    {
        QByteArray bytes;
        qint64 at = 0;
        quint64 used = 0;
    };
    mutable std::array<Kept, 7> kept;
    mutable quint64 uses = 0;
    mutable int error = 0;
    mutable bool shrank = false;
};

// The same bytes as a device for Qt's readers. Unbuffered: the window above is its buffer.
class FileDevice final : public QIODevice
{
public:
    explicit FileDevice(const FileBytes &bytes) : bytes(bytes) { open(QIODevice::ReadOnly | QIODevice::Unbuffered); }
    bool isSequential() const override { return false; }
    qint64 size() const override { return bytes.size(); }

protected:
    qint64 readData(char *data, qint64 most) override { return bytes.copy(pos(), data, most); }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    const FileBytes &bytes;
};

qint64 pixelsOf(QSize size) { return qint64(size.width()) * size.height(); }

// What a pixel of the decoded picture is counted as: four bytes, twice that for 16 bits a
// channel (grey too), and a deeper format's own width.
qint64 bytesPerPixel(QImage::Format format)
{
    if (format == QImage::Format_Grayscale16)
        return 8;
    return std::max(4, QImage::toPixelFormat(format).bitsPerPixel() / 8);
}

bool pastBounds(QSize size, QImage::Format format)
{
    return pixelsOf(size) > maxPixels || pixelsOf(size) * bytesPerPixel(format) > maxBytes;
}

// A picture shown on a screen needs no more than 8 bits a channel.
QImage atEightBits(QImage picture)
{
    if (picture.format() == QImage::Format_Grayscale16)
        picture.convertTo(QImage::Format_Grayscale8);
    else if (picture.depth() > 32)
        picture.convertTo(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return picture;
}

// How the picture is to come out of the file.
enum class Fit {
    Whole,      // as stored
    Stretched,  // at the given size exactly
    Within,     // no larger than the given size, its proportions kept
};

// The largest size inside bound with the proportions of size; size itself when it fits.
QSize fitted(QSize size, QSize bound)
{
    if (size.width() <= bound.width() && size.height() <= bound.height())
        return size;
    return size.scaled(bound, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

quint32 littleEndian(const FileBytes &bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// The next whole number from at on, read as Qt's PBM/PGM/PPM reader reads one: blanks and '#'
// comments (which end only at a line feed) skipped, and the byte that ends the number taken with
// it, a comment after it too; held at the largest int. -1 when something else comes first.
qint64 nextNumber(const FileBytes &bytes, qsizetype &at)
{
    const auto skipComment = [&] {
        const qsizetype end = bytes.indexOf('\n', at);
        at = end < 0 ? bytes.size() : end + 1;
    };
    qint64 value = -1;
    while (at < bytes.size()) {
        const char c = bytes[at++];
        if (std::isdigit(quint8(c))) {
            value = std::min<qint64>(std::max<qint64>(value, 0) * 10 + (c - '0'), std::numeric_limits<int>::max());
            continue;
        }
        if (c == '#')
            skipComment();
        else if (value < 0 && std::isspace(quint8(c)))
            continue;
        if (value >= 0 || c != '#')
            break;
    }
    return value;
}

QSize sizeOrNone(qint64 width, qint64 height)
{
    if (width <= 0 || height <= 0)
        return QSize();
    constexpr qint64 largest = std::numeric_limits<int>::max();
    return QSize(int(std::min(width, largest)), int(std::min(height, largest)));
}

constexpr qsizetype tgaHeader = 18;
constexpr qsizetype tgaFooter = 26;

// The size a TGA header declares: colour-mapped, true-colour and grey pictures, plain or
// run-length coded. Guessed, with neither name nor footer to say it is a TGA, its colour map
// and depth must make sense as well.
QSize tgaSize(const FileBytes &bytes, bool guessed)
{
    if (bytes.size() < tgaHeader)
        return QSize();
    const int type = quint8(bytes[2]);
    if (type != 1 && type != 2 && type != 3 && type != 9 && type != 10 && type != 11)
        return QSize();
    const int colourMap = quint8(bytes[1]);
    const int depth = quint8(bytes[16]);
    if (guessed && (colourMap > 1 || (depth != 8 && depth != 15 && depth != 16 && depth != 24 && depth != 32)))
        return QSize();
    return sizeOrNone(littleEndian(bytes, 12, 2), littleEndian(bytes, 14, 2));
}

// TGA has no mark at its start: it is known by its name or by the footer of its second version,
// whose last 18 bytes are its signature, a full stop and a zero.
bool hasTgaFooter(const FileBytes &bytes)
{
    return bytes.size() >= tgaHeader + tgaFooter && bytes.endsWith(QByteArray("TRUEVISION-XFILE.", 18));
}

// The format to read the bytes as, from their content and their name together, as Qt knows a
// file's by its path: the reader the name suggests where that reader itself takes the content,
// and otherwise whatever the content shows (empty where nothing does). Only the named reader is
// asked: some readers answer for any name whose bytes they take (GIF's), which would leave a GIF
// named .jpg a JPEG to the checks. A TGA's footer is its mark: without it or the name, its first
// bytes can pass for an icon's.
QByteArray formatOf(const FileBytes &bytes, QIODevice &device, const QString &suffix)
{
    QByteArrayList named;
    if (hasTgaFooter(bytes))
        named.append(QByteArrayLiteral("tga"));
    if (!suffix.isEmpty())
        named.append(suffix.toLower().toLatin1());
    const QByteArrayList readable = QImageReader::supportedImageFormats();
    for (const QByteArray &format : named) {
        if (!readable.contains(format))
            continue;
        QImageReader reader(&device, format);
        reader.setAutoDetectImageFormat(false);
        const bool takes = reader.canRead();
        device.seek(0);
        if (takes)
            return format;
    }
    const QByteArray shown = QImageReader(&device).format();
    device.seek(0);
    return shown;
}

// The formats whose readers know their bytes by no more than a few zeros at their start, which a
// TGA's header can hold as well: there the name says which it is.
bool markedOnlyByZeros(const QByteArray &format)
{
    return format.isEmpty() || format == "ico" || format == "cur" || format == "wbmp";
}

struct BmpHeader
{
    qint64 size = 0;  // of the header after the file's, 0 where it is not one Qt reads
    qint64 width = 0;
    qint64 height = 0;
    qint64 bits = 0;
    qint64 compression = 0;
};

// The old header's sides take two bytes, the later ones' four, each followed by a plane count
// of 1. A negative height is a picture stored top row first.
BmpHeader bmpHeader(const FileBytes &bytes)
{
    BmpHeader header;
    if (bytes.size() < 28)
        return header;
    const qint64 size = littleEndian(bytes, 14, 4);
    if (size == 12 && littleEndian(bytes, 22, 2) == 1) {
        header.width = qint16(littleEndian(bytes, 18, 2));
        header.height = qAbs(qint16(littleEndian(bytes, 20, 2)));
        header.bits = littleEndian(bytes, 24, 2);
    } else if (size >= 40 && littleEndian(bytes, 26, 2) == 1) {
        header.width = qint32(littleEndian(bytes, 18, 4));
        header.height = qAbs(qint64(qint32(littleEndian(bytes, 22, 4))));
        if (bytes.size() < 34)
            return header;
        header.bits = littleEndian(bytes, 28, 2);
        header.compression = littleEndian(bytes, 30, 4);
    } else {
        return header;
    }
    header.size = size;
    return header;
}

// The numbers of an XPM's first string: width, height, colours, characters a pixel; -1 for
// those it does not hold.
using XpmValues = std::array<qint64, 4>;
XpmValues xpmValues(const FileBytes &bytes)
{
    XpmValues values{-1, -1, -1, -1};
    const qsizetype open = bytes.indexOf('{');
    qsizetype at = open < 0 ? -1 : bytes.indexOf('"', open);
    if (at < 0)
        return values;
    ++at;
    for (qint64 &value : values)
        value = nextNumber(bytes, at);
    return values;
}

// The size the header declares, read by hand for the formats whose Qt readers turn a large
// header away without giving its size (BMP, PBM/PGM/PPM, XPM, TGA); invalid for anything else.
// A TGA is known by its name or footer where no reader knows the bytes by a mark of their own.
QSize sizeFromHeader(const FileBytes &bytes, const QString &suffix, const QByteArray &readAs, bool &tga)
{
    tga = false;
    if (bytes.startsWith("BM")) {
        const BmpHeader header = bmpHeader(bytes);
        return header.size > 0 ? sizeOrNone(header.width, header.height) : QSize();
    }
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6'
        && std::isspace(quint8(bytes[2]))) {
        qsizetype at = 2;
        const qint64 width = nextNumber(bytes, at);
        return sizeOrNone(width, nextNumber(bytes, at));
    }
    if (bytes.startsWith("/* XPM")) {
        const XpmValues values = xpmValues(bytes);
        return sizeOrNone(values[0], values[1]);
    }
    tga = readAs == "tga"
          || (markedOnlyByZeros(readAs)
              && (suffix.compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0 || hasTgaFooter(bytes)));
    return tga ? tgaSize(bytes, false) : QSize();
}

// Qt's readers of the formats above turn away a header past bounds of their own (PPM and XPM
// sides past 32767, TGA past 8192 x 8192 pixels) and then say only that the data could not be
// read. Turned away for its size, a picture is said to be too large.
bool pastDecoderBounds(QSize size, bool tga)
{
    constexpr int longestSide = 32767;
    constexpr qint64 mostTgaPixels = 8192 * 8192;
    return size.width() > longestSide || size.height() > longestSide || (tga && pixelsOf(size) > mostTgaPixels);
}

quint32 bigEndian(const FileBytes &bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// A number in a TIFF's byte order; -1 past the end.
qint64 tiffNumber(const FileBytes &bytes, qint64 at, int count)
{
    if (at < 0 || at + count > bytes.size())
        return -1;
    return bytes[0] == 'M' ? bigEndian(bytes, at, count) : littleEndian(bytes, at, count);
}

// The first directory of a TIFF, as far as the checks below need it.
struct TiffDirectory
{
    struct Field
    {
        qint64 count = 0;
        qint64 at = -1;  // where its values are
        int width = 0;   // bytes a value
    };
    qint64 width = -1, height = -1, bits = 1, compression = 1, samples = 1, planar = 1, rowsPerStrip = -1;
    qint64 photometric = -1, across = 2, down = 2;  // YCbCr subsampling, two by two unless said
    qint64 tileWidth = -1, tileLength = -1;
    Field offsets, byteCounts;  // of its strips or its tiles
    bool tiled = false;

    bool sensible() const
    {
        return width > 0 && height > 0 && bits > 0 && samples > 0 && width <= maxPixels && height <= maxPixels
               && width * height <= maxPixels && bits <= 64 && samples <= 16;
    }
    qint64 stripsAPlane() const { return (height + rowsPerStrip - 1) / rowsPerStrip; }
    qint64 valueOf(const FileBytes &bytes, const Field &field, qint64 index) const
    {
        return field.width == 0 || index >= field.count ? -1 : tiffNumber(bytes, field.at + index * field.width, field.width);
    }
};

TiffDirectory tiffDirectory(const FileBytes &bytes)
{
    using Field = TiffDirectory::Field;
    TiffDirectory tiff;
    // The value of an entry is in place where it fits in four bytes, else where they point.
    const auto fieldAt = [&](qint64 entry) {
        const qint64 type = tiffNumber(bytes, entry + 2, 2);
        Field field;
        field.width = type == 3 ? 2 : type == 4 ? 4 : type == 1 ? 1 : 0;
        field.count = tiffNumber(bytes, entry + 4, 4);
        field.at = field.width * field.count <= 4 ? entry + 8 : tiffNumber(bytes, entry + 8, 4);
        return field;
    };
    const qint64 directory = tiffNumber(bytes, 4, 4);
    const qint64 entries = tiffNumber(bytes, directory, 2);
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        const Field field = fieldAt(entry);
        const auto value = [&](qint64 index) { return tiff.valueOf(bytes, field, index); };
        switch (tiffNumber(bytes, entry, 2)) {
        case 256: tiff.width = value(0); break;
        case 257: tiff.height = value(0); break;
        case 258: tiff.bits = value(0); break;
        case 259: tiff.compression = value(0); break;
        case 262: tiff.photometric = value(0); break;
        case 273: case 324: tiff.offsets = field; break;
        case 277: tiff.samples = value(0); break;
        case 278: tiff.rowsPerStrip = value(0); break;
        case 279: case 325: tiff.byteCounts = field; break;
        case 284: tiff.planar = value(0); break;
        case 322:
            tiff.tiled = true;
            tiff.tileWidth = value(0);
            break;
        case 323: tiff.tileLength = value(0); break;
        case 530:
            tiff.across = value(0);
            tiff.down = value(1);
            break;
        default: break;
        }
    }
    if (tiff.rowsPerStrip <= 0 || tiff.rowsPerStrip > tiff.height)
        tiff.rowsPerStrip = tiff.height;
    return tiff;
}

// The least a TIFF without compression must hold: where its last strip ends. -1 for a packed or
// tiled one, or one whose first directory cannot be read.
qint64 tiffStoredSize(const FileBytes &bytes)
{
    const TiffDirectory tiff = tiffDirectory(bytes);
    if (tiff.compression != 1 || tiff.tiled || !tiff.sensible() || tiff.offsets.count <= 0)
        return -1;
    const qint64 width = tiff.width, height = tiff.height, bits = tiff.bits, samples = tiff.samples;
    const qint64 planar = tiff.planar, rowsPerStrip = tiff.rowsPerStrip, across = tiff.across, down = tiff.down;
    const TiffDirectory::Field &offsets = tiff.offsets;
    const qint64 photometric = tiff.photometric;
    // Subsampled YCbCr is stored in blocks of so many luma samples and one of each chroma, a row of
    // blocks covering as many rows of the picture as a block is high.
    const bool subsampled = photometric == 6 && planar == 1 && samples == 3;
    const auto oneTwoOrFour = [](qint64 n) { return n == 1 || n == 2 || n == 4; };
    if (subsampled && !(oneTwoOrFour(across) && oneTwoOrFour(down)))
        return -1;
    const auto stripBytes = [&](qint64 rows) {
        if (subsampled)
            return (rows + down - 1) / down * (((width + across - 1) / across * (across * down + 2) * bits + 7) / 8);
        return rows * (planar == 2 ? (width * bits + 7) / 8 : (width * bits * samples + 7) / 8);
    };
    const qint64 stripsAPlane = tiff.stripsAPlane();
    qint64 least = -1;
    for (qint64 strip = 0; strip < std::min(offsets.count, stripsAPlane * (planar == 2 ? samples : 1)); ++strip) {
        const qint64 offset = tiff.valueOf(bytes, offsets, strip);
        if (offset < 0)
            return -1;
        const qint64 rows = std::min(rowsPerStrip, height - strip % stripsAPlane * rowsPerStrip);
        least = std::max(least, offset + stripBytes(rows));
    }
    return least;
}

// What Qt's TIFF reader holds beside the picture: the packed bytes of the largest strip or tile,
// and, where it decodes a strip or tile at a time (always for a picture it gives as 32 bits a pixel,
// which it decodes through its own buffer, and for a tiled one), that strip or tile decoded. One
// strip of a picture stored as it is comes in small pieces. A picture in one packed strip holds
// all of it twice.
qint64 tiffReaderBytes(const FileBytes &bytes, QImage::Format format)
{
    const TiffDirectory tiff = tiffDirectory(bytes);
    if (!tiff.sensible())
        return 0;
    const qint64 pieces = tiff.tiled ? tiff.byteCounts.count
                                     : std::min(tiff.byteCounts.count, tiff.stripsAPlane() * (tiff.planar == 2 ? tiff.samples : 1));
    qint64 packed = 0;
    if (tiff.compression != 1)
        for (qint64 piece = 0; piece < pieces; ++piece)
            packed = std::max(packed, std::min(tiff.valueOf(bytes, tiff.byteCounts, piece), bytes.size()));
    const qint64 rowBytes = (tiff.width * tiff.bits * tiff.samples + 7) / 8;
    qint64 decoded = 0;
    if (tiff.tiled) {
        if (tiff.tileWidth > 0 && tiff.tileLength > 0 && tiff.tileWidth <= maxPixels && tiff.tileLength <= maxPixels)
            decoded = (tiff.tileWidth * tiff.bits * tiff.samples + 7) / 8 * tiff.tileLength;
    } else {
        const bool inPieces = tiff.compression == 1 && tiff.stripsAPlane() == 1;
        const bool throughBuffer = QImage::toPixelFormat(format).bitsPerPixel() == 32;
        if (!inPieces && (throughBuffer || tiff.compression == 1))
            decoded = tiff.rowsPerStrip * rowBytes;
    }
    return packed + std::min(decoded, maxPixels * 16);
}

// Where the next marker after from stands (the byte naming it), found as the JPEG decoder finds
// it: bytes that are no marker skipped, fill bytes and stuffed zeros with them; -1 at the file's
// end, which the decoder takes for the end of the picture.
qint64 nextJpegMarker(const FileBytes &bytes, qint64 from, quint8 &marker)
{
    for (qint64 at = from;;) {
        at = bytes.indexOf('\xff', at);
        if (at < 0)
            return -1;
        do
            ++at;
        while (at < bytes.size() && quint8(bytes[at]) == 0xff);
        if (at >= bytes.size())
            return -1;
        marker = quint8(bytes[at]);
        if (marker != 0)
            return at;
    }
}

// What decoding a JPEG costs, found by walking its markers as its decoder does, without
// decoding anything.
struct JpegWork
{
    bool followed = false;  // a frame, then scans of its own components
    bool inScans = false;   // decoded from all its coefficients held at once
    qint64 blocks = 0;      // the frame's blocks, padded to whole units of each component's sampling
    qint64 work = 0;        // blocks decoded over all its scans, counted until it is too much

    // Far more work than any encoder's output asks for its size, which would hold the program
    // for minutes: a picture may be gone over a hundred times (the most scans encoders write),
    // and a small one as often as decoding it stays quick.
    bool tooMuch() const
    {
        constexpr qint64 mostPasses = 100;
        constexpr qint64 quick = qint64(1) << 25;  // blocks: some tenths of a second
        return work > std::max(mostPasses * blocks, quick);
    }
};

// Each scan costs its decoder a pass over the blocks it covers however few bytes it holds: one
// component's blocks, or every unit's blocks of the components it interleaves. Counted from scan
// header to scan header through the whole file, up to the end of the picture; a marker that
// would stop the decoder with an error is walked past, so the work is never counted short.
JpegWork jpegWork(const FileBytes &bytes)
{
    struct Component
    {
        int id = 0;
        qint64 across = 1, down = 1, blocks = 0;
    };
    std::vector<Component> components;
    qint64 unitsAcross = 0, unitsDown = 0;
    JpegWork found;
    bool scanned = false;
    if (!bytes.startsWith("\xff\xd8"))
        return found;
    quint8 marker = 0;
    for (qint64 at = 2;;) {
        const qint64 code = nextJpegMarker(bytes, at, marker);
        if (code < 0 || marker == 0xd9)
            break;
        at = code + 1;
        // Restarts, the start of the picture again and the reserved markers have no length.
        if (marker < 0xc0 || (marker >= 0xd0 && marker <= 0xd8))
            continue;
        const qint64 length = bigEndian(bytes, at, 2);
        const qint64 segment = at + 2;
        // The decoder takes the file's end for the end of the picture, inside a length as well.
        if (segment > bytes.size())
            break;
        if (length < 2) {
            // A segment it skips by its length it reads on from after a length shorter than the
            // length itself (APPn, comments, DNL); at any other it stops with an error.
            const bool skipped = (marker >= 0xe0 && marker <= 0xef) || marker == 0xfe || marker == 0xdc;
            if (!skipped)
                return {};
            at = segment;
            continue;
        }
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame && unitsAcross == 0) {
            const qint64 height = bigEndian(bytes, segment + 1, 2);
            const qint64 width = bigEndian(bytes, segment + 3, 2);
            const int count = quint8(bytes[segment + 5]);
            if (width == 0 || height == 0 || count == 0)
                return {};
            qint64 mostAcross = 1, mostDown = 1;
            for (int i = 0; i < count; ++i) {
                const quint8 sampling = quint8(bytes[segment + 6 + 3 * i + 1]);
                components.push_back({quint8(bytes[segment + 6 + 3 * i]), std::max(1, sampling >> 4),
                                      std::max(1, sampling & 15), 0});
                mostAcross = std::max(mostAcross, components.back().across);
                mostDown = std::max(mostDown, components.back().down);
            }
            unitsAcross = (width + mostAcross * 8 - 1) / (mostAcross * 8);
            unitsDown = (height + mostDown * 8 - 1) / (mostDown * 8);
            for (Component &component : components) {
                component.blocks = (width * component.across + mostAcross * 8 - 1) / (mostAcross * 8)
                                   * ((height * component.down + mostDown * 8 - 1) / (mostDown * 8));
                found.blocks += unitsAcross * component.across * unitsDown * component.down;
            }
            found.inScans = marker == 0xc2 || marker == 0xc6 || marker == 0xca || marker == 0xce;
        } else if (marker == 0xda) {
            if (unitsAcross == 0)
                return {};
            const int count = quint8(bytes[segment]);
            if (!scanned)
                found.inScans = found.inScans || count < int(components.size());
            scanned = true;
            // One component alone is decoded block by block; several (or none) a unit at a time.
            qint64 inUnit = 0, alone = 0;
            for (int i = 0; i < count; ++i) {
                const int id = quint8(bytes[segment + 1 + 2 * i]);
                const auto named = std::find_if(components.begin(), components.end(),
                                                [id](const Component &component) { return component.id == id; });
                if (named == components.end())
                    return {};
                inUnit += named->across * named->down;
                alone = named->blocks;
            }
            found.work += count == 1 ? alone : unitsAcross * unitsDown * std::max<qint64>(1, inUnit);
            if (found.tooMuch())
                break;
            // Its coded data runs to the first marker that would end it; the decoder takes a
            // restart, and with restarts a reserved marker, for part of it.
            for (at = segment + length - 2;;) {
                const qint64 next = nextJpegMarker(bytes, at, marker);
                if (next < 0 || (marker >= 0xc0 && (marker < 0xd0 || marker > 0xd7))) {
                    at = next < 0 ? bytes.size() : next - 1;
                    break;
                }
                at = next + 1;
            }
            continue;
        }
        at = segment + length - 2;
    }
    found.followed = scanned;
    return found;
}

// What Qt's WebP reader holds beside the picture: the whole file, which it reads before it
// decodes; a lossless picture (or a lossless coded transparency) decoded once more in the
// decoder's own pixels; and a moving one's canvas, on which each frame is laid.
qint64 webpReaderBytes(const FileBytes &bytes, QSize declared)
{
    const qint64 copy = pixelsOf(declared) * 4;
    bool lossless = false, moving = false;
    // The chunks after the RIFF header, and those inside a frame.
    for (qint64 at = 12; at + 8 <= bytes.size();) {
        const QByteArray tag = bytes.mid(at, 4);
        const qint64 length = littleEndian(bytes, at + 4, 4);
        lossless = lossless || tag == "VP8L" || tag == "ALPH";
        if (tag == "ANMF") {
            moving = true;
            at += 8 + 16;
            continue;
        }
        at += 8 + length + (length & 1);
    }
    return bytes.size() + (lossless ? copy : 0) + (moving ? copy : 0);
}

// What Qt's GIF reader holds beside the picture: where its first frame is to be disposed of by
// restoring what lay under it, a copy of that, four bytes a pixel of the frame inside the picture.
qint64 gifReaderBytes(const FileBytes &bytes, QSize declared)
{
    constexpr qint64 screen = 6 + 7;
    if (bytes.size() < screen)
        return 0;
    const quint8 packed = quint8(bytes[10]);
    qint64 at = screen + (packed & 0x80 ? 3 * (2 << (packed & 7)) : 0);
    int disposal = 0;
    // Extensions, each in blocks, up to the first frame.
    while (at < bytes.size() && quint8(bytes[at]) == 0x21) {
        if (quint8(bytes[at + 1]) == 0xf9)
            disposal = quint8(bytes[at + 3]) >> 2 & 7;
        for (at += 2; at < bytes.size() && bytes[at] != 0;)
            at += 1 + quint8(bytes[at]);
        ++at;
    }
    if (at >= bytes.size() || quint8(bytes[at]) != 0x2c || disposal != 3)
        return 0;
    const qint64 left = littleEndian(bytes, at + 1, 2), top = littleEndian(bytes, at + 3, 2);
    const qint64 width = littleEndian(bytes, at + 5, 2), height = littleEndian(bytes, at + 7, 2);
    const auto inside = [](qint64 from, qint64 length, qint64 side) {
        return std::clamp<qint64>(std::min(from + length, side) - from, 1, std::max<qint64>(side, 1));
    };
    return inside(left, width, declared.width()) * inside(top, height, declared.height()) * 4;
}

// What Qt's XPM reader holds beside the picture: its colour table, a map of some 60 bytes a colour,
// as many as the header says and the file can hold (each a string of its characters in quotes).
qint64 xpmReaderBytes(const FileBytes &bytes)
{
    const auto [width, height, colours, perPixel] = xpmValues(bytes);
    if (colours <= 0 || perPixel <= 0)
        return 0;
    return std::min(colours, bytes.size() / (perPixel + 2)) * 64;
}

// The least an ICNS file must hold for the entries its table of contents lists, each of the length
// it gives. Its reader takes an entry's memory at that length before it reads the entry, however
// short the file; -1 where there is no table.
qint64 icnsStoredSize(const FileBytes &bytes)
{
    constexpr qsizetype table = 8;
    if (bytes.size() < table + 8 || bytes.mid(table, 4) != "TOC ")
        return -1;
    const qint64 tableEnd = table + bigEndian(bytes, table + 4, 4);
    // Each entry's header and data follow the table in its order.
    qint64 end = tableEnd;
    for (qint64 at = table + 8; at + 8 <= std::min<qint64>(tableEnd, bytes.size()); at += 8) {
        if (bigEndian(bytes, at, 4) == 0)
            break;  // where its reader stops trusting the table
        const qint64 length = bigEndian(bytes, at + 4, 4);
        if (length < 8)
            return std::numeric_limits<qint64>::max();  // taken as a length of some four billion
        end += length;
    }
    return end;
}

// The least a file must hold for the picture its header declares where the rows are stored as
// they are, by the format Qt reads it as; -1 where they are packed. Qt's readers of these take
// the whole picture's memory first and then fail at the end of the file, or give rows of
// whatever that memory held.
qint64 leastStoredSize(const FileBytes &bytes, const QByteArray &format, QSize declared)
{
    if (format == "pbm" || format == "pgm" || format == "ppm") {
        qsizetype at = 2;
        const qint64 width = nextNumber(bytes, at);
        const qint64 height = nextNumber(bytes, at);
        const char type = bytes[1];
        const qint64 maxValue = type == '1' || type == '4' ? 1 : nextNumber(bytes, at);
        if (width <= 0 || height <= 0 || maxValue <= 0 || width * height > maxPixels)
            return -1;
        // The samples start where the header's last number and the byte after it end.
        const qint64 samples = width * height * (type == '3' || type == '6' ? 3 : 1);
        switch (type) {
        case '1':
            return at + samples;  // a digit each, blanks between them optional
        case '2':
        case '3':
            return at - 1 + 2 * samples;  // a digit and a blank each, the last without
        case '4':
            return at + (width + 7) / 8 * height;
        default:
            return at + samples * (maxValue > 255 ? 2 : 1);
        }
    }
    if (format == "bmp") {
        // Rows padded to four bytes, uncompressed or beside colour masks, from where the file
        // header says they start.
        const BmpHeader header = bmpHeader(bytes);
        if (header.size == 0 || (header.compression != 0 && header.compression != 3 && header.compression != 6)
            || header.width <= 0 || header.height <= 0 || header.bits <= 0 || header.bits > 64
            || header.width * header.height > maxPixels)
            return -1;
        return std::max<qint64>(littleEndian(bytes, 10, 4), 14 + header.size)
               + (header.width * header.bits + 31) / 32 * 4 * header.height;
    }
    if (format == "tga" && bytes.size() >= tgaHeader) {
        const int type = quint8(bytes[2]);
        if (type != 1 && type != 2 && type != 3)
            return -1;  // run-length coded
        const qint64 colourMap = quint8(bytes[1]) == 1 ? littleEndian(bytes, 5, 2) * ((quint8(bytes[7]) + 7) / 8) : 0;
        const qint64 width = littleEndian(bytes, 12, 2);
        const qint64 height = littleEndian(bytes, 14, 2);
        return tgaHeader + quint8(bytes[0]) + colourMap + width * height * ((quint8(bytes[16]) + 7) / 8);
    }
    if (format == "tiff" || format == "tif")
        return tiffStoredSize(bytes);
    if (format == "icns")
        return icnsStoredSize(bytes);
    if (format == "xbm" && declared.isValid() && pixelsOf(declared) <= maxPixels)
        return 4 * ((declared.width() + 7) / 8 * qint64(declared.height()));  // "0x" and two digits a byte
    if (format == "xpm") {
        // Each row is a string of so many characters a pixel.
        const auto [width, height, colours, perPixel] = xpmValues(bytes);
        if (width <= 0 || height <= 0 || perPixel <= 0 || width * height > maxPixels)
            return -1;
        return width * height * std::min<qint64>(perPixel, 16);
    }
    return -1;
}

// Qt's allocation limit, one setting for the whole program, raised for one read and put back.
class RaisedAllocationLimit
{
public:
    explicit RaisedAllocationLimit(qint64 bytes) : before(QImageReader::allocationLimit())
    {
        const qint64 mebibytes = bytes / (1 << 20) + 1;
        // 0 is no limit at all.
        if (before > 0 && mebibytes > before)
            QImageReader::setAllocationLimit(int(std::min<qint64>(mebibytes, std::numeric_limits<int>::max())));
    }
    ~RaisedAllocationLimit() { QImageReader::setAllocationLimit(before); }
    RaisedAllocationLimit(const RaisedAllocationLimit &) = delete;
    RaisedAllocationLimit &operator=(const RaisedAllocationLimit &) = delete;

private:
    const int before;
};

// Opens path for reading, only where it is a regular file, and takes what the system says of it
// now: its size, past which nothing of it is read, its change time and its identity; false with
// the result filled in where it cannot be read.
bool openRegular(const QString &path, QFile &file, struct stat &info, ReadResult &result)
{
    using Status = ReadResult::Status;
    // Looked at before opening: opening a pipe would wait for a writer. A folder and a link
    // that leads round in a circle are no file either; the system's words say which.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        const int error = errno;
        result.status = error == ENOENT || error == ENOTDIR ? Status::Missing
                        : error == ELOOP                    ? Status::NotRegularFile
                                                            : Status::Unreadable;
        if (result.status != Status::Missing)
            result.errorText = QString::fromLocal8Bit(std::strerror(error));
        return false;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = Status::NotRegularFile;
        if (S_ISDIR(info.st_mode))
            result.errorText = QString::fromLocal8Bit(std::strerror(EISDIR));
        return false;
    }

    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return false;
    }
    // Checked on the open file itself: the path may have been swapped since it was looked at.
    if (::fstat(file.handle(), &info) != 0 || !S_ISREG(info.st_mode)) {
        result.status = Status::NotRegularFile;
        return false;
    }
    return true;
}

// Whether the file at path is still the one opened, unchanged since the system said info of it:
// a program writing over it in place changes its change time, whatever size it leaves.
bool heldStill(const QString &path, const QFile &file, const struct stat &info)
{
    struct stat now;
    if (::fstat(file.handle(), &now) != 0 || now.st_size != info.st_size || now.st_ctim.tv_sec != info.st_ctim.tv_sec
        || now.st_ctim.tv_nsec != info.st_ctim.tv_nsec)
        return false;
    return ::stat(QFile::encodeName(path).constData(), &now) == 0 && now.st_dev == info.st_dev
           && now.st_ino == info.st_ino;
}

// What the reader says the picture decodes to, where it read the header: a reader that could not
// may answer with whatever its memory held, which is no format at all.
QImage::Format decodedFormat(QImageReader &reader, bool headerRead)
{
    if (!headerRead)
        return QImage::Format_Invalid;
    const int format = int(reader.imageFormat());
    return format > QImage::Format_Invalid && format < QImage::NImageFormats ? QImage::Format(format)
                                                                            : QImage::Format_Invalid;
}

// The pictures Qt's smooth scaling takes as they are; any other it first copies whole into one of
// these, beside the picture itself.
bool scaledAsItIs(QImage::Format format)
{
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32_Premultiplied
           || format == QImage::Format_RGBX64 || format == QImage::Format_RGBA64_Premultiplied;
}

// The picture brought to size as Qt's smooth scaling brings it, without that whole copy: one of the
// same width is converted where it lies, and any other is brought down a band at a time, first
// along the side that leaves the smaller picture between, each band converted on its own.
QImage scaledTo(QImage picture, QSize size)
{
    if (picture.size() == size)
        return picture;
    if (picture.format() == QImage::Format_ARGB32)
        picture.convertTo(QImage::Format_ARGB32_Premultiplied);
    else if (picture.format() == QImage::Format_RGBA64)
        picture.convertTo(QImage::Format_RGBA64_Premultiplied);
    if (scaledAsItIs(picture.format()))
        return picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const QImage::Format wide = picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const int width = picture.width();
    const int height = picture.height();
    const bool rowsFirst = qint64(size.width()) * height <= qint64(width) * size.height();
    QImage between(rowsFirst ? QSize(size.width(), height) : QSize(width, size.height()), wide);
    if (between.isNull())
        return QImage();
    constexpr qint64 bandPixels = 4 << 20;
    const int length = rowsFirst ? height : width;
    const int band = int(std::clamp<qint64>(bandPixels / (rowsFirst ? width : height), 1, length));
    for (int from = 0; from < length; from += band) {
        const int count = std::min(band, length - from);
        const QImage piece = (rowsFirst ? picture.copy(0, from, width, count) : picture.copy(from, 0, count, height))
                                 .convertToFormat(wide)
                                 .scaled(rowsFirst ? QSize(size.width(), count) : QSize(count, size.height()),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        if (piece.isNull())
            return QImage();
        for (int y = 0; y < piece.height(); ++y)
            std::memcpy(between.scanLine(rowsFirst ? from + y : y) + (rowsFirst ? 0 : qsizetype(from) * 4),
                        piece.constScanLine(y), size_t(piece.width()) * 4);
    }
    return between.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// The picture as stored turned upright, as Qt's readers turn it.
QImage upright(QImage picture, QImageIOHandler::Transformations transformation)
{
    picture = picture.mirrored(transformation.testFlag(QImageIOHandler::TransformationMirror),
                               transformation.testFlag(QImageIOHandler::TransformationFlip));
    if (transformation.testFlag(QImageIOHandler::TransformationRotate90))
        picture = picture.transformed(QTransform().rotate(90));
    return picture;
}

// The readers that bring a picture down while they decode it, holding little beside it: JPEG's,
// and PNG's for a picture of 8 bits a channel in colour, not interlaced, brought down both ways.
// Another would decode it whole and then scale it as Qt does.
bool scalesWhileDecoding(const FileBytes &bytes, const QByteArray &format, QImage::Format decoded, QSize stored,
                         QSize wanted)
{
    if (format == "jpeg" || format == "jpg")
        return true;
    constexpr qint64 interlace = 8 + 8 + 12;
    return format == "png" && (decoded == QImage::Format_ARGB32 || decoded == QImage::Format_RGB32)
           && bytes[interlace] == 0 && wanted.width() <= stored.width() && wanted.height() <= stored.height();
}

// The size the JPEG reader decodes a picture stored at stored to when it is wanted at wanted: the
// largest of a whole, a half, a quarter and an eighth that is no smaller than wanted, where there
// is one. The reader brings it down the rest of the way.
QSize jpegDecodedSize(QSize stored, QSize wanted)
{
    const int most = std::min(stored.width() / std::max(wanted.width(), 1),
                              stored.height() / std::max(wanted.height(), 1));
    const int scale = most >= 8 ? 8 : most >= 4 ? 4 : most >= 2 ? 2 : 1;
    return QSize((stored.width() + scale - 1) / scale, (stored.height() + scale - 1) / scale);
}

// Why the reader gave no picture, in the program's words rather than Qt's.
QString noPictureReason(QImageReader::ImageReaderError error)
{
    switch (error) {
    case QImageReader::UnsupportedFormatError:
        return QStringLiteral("読める形式の絵ではありません。");
    case QImageReader::InvalidDataError:
        return QStringLiteral("絵のデータが壊れているか、途中で切れています。");
    case QImageReader::DeviceError:
    case QImageReader::FileNotFoundError:
        return QStringLiteral("ファイルを読み終えられませんでした。");
    case QImageReader::UnknownError:
        break;
    }
    return QStringLiteral("絵のデータを読み解けませんでした。");
}

// The file changed while it was read (a read of it failed or met its end before the size seen at
// open, or it was written over): what came of it is partly bytes never read, or those of two files.
ReadResult changedWhileRead(const FileBytes *bytes = nullptr)
{
    ReadResult result;
    result.status = ReadResult::Status::NotPicture;
    result.errorText = QStringLiteral("読んでいる間にファイルが変わったので、絵にしませんでした。");
    if (bytes && !bytes->endedEarly())
        result.errorText += u'\n' + QString::fromLocal8Bit(std::strerror(bytes->errorNumber()));
    return result;
}

ReadResult readFrom(const FileBytes &bytes, const QString &path, Fit fit, QSize size)
{
    ReadResult result;
    using Status = ReadResult::Status;
    const auto unreadable = [&] {
        result.status = Status::Unreadable;
        result.errorText = QString::fromLocal8Bit(std::strerror(bytes.errorNumber()));
        return result;
    };
    if (bytes[0] == 0 && bytes.failed() && !bytes.endedEarly())
        return unreadable();
    if (size.isEmpty())
        fit = Fit::Whole;

    const QString suffix = QFileInfo(path).suffix();
    FileDevice device(bytes);
    const QByteArray knownAs = formatOf(bytes, device, suffix);
    QImageReader reader(&device, knownAs);
    // The reader of that format and no other, which may take the bytes for any name.
    reader.setAutoDetectImageFormat(knownAs.isEmpty());
    reader.setAutoTransform(true);
    // The header alone: a declared size past the bounds is refused before any row is decoded.
    // Read by hand as well, for the readers that turn a large header away without giving its
    // size, and for a TGA that Qt takes for another format by its first bytes.
    const QSize declared = reader.size();
    const QImage::Format format = decodedFormat(reader, declared.isValid());
    // None where the reader has already turned the header away.
    const QByteArray readAsFormat = reader.canRead() ? reader.format() : QByteArray();
    const bool jpeg = readAsFormat == "jpeg" || readAsFormat == "jpg";
    bool tga = false;
    const QSize byHand = sizeFromHeader(bytes, suffix, readAsFormat, tga);
    const auto tooLarge = [&result](QSize claimed) {
        result.status = Status::TooLarge;
        result.declaredSize = claimed;
        return result;
    };
    const auto noPicture = [&result](const QString &why) {
        result.status = Status::NotPicture;
        result.errorText = why;
        return result;
    };
    for (const QSize claimed : {declared, byHand})
        if (claimed.isValid() && pastBounds(claimed, format))
            return tooLarge(claimed);
    // The MNG reader takes memory for every picture inside the stream at the size that picture's
    // own header gives, which the stream's header does not bound and Qt does not report: a file
    // of a few hundred bytes takes a gigabyte.
    if (readAsFormat == "mng")
        return noPicture(QStringLiteral("MNG の絵は、中の絵の大きさを前もって確かめられないので読みません。"));
    // Its work counted before any of it is done; a JPEG whose markers lead nowhere its decoder
    // would follow is not guessed at.
    const JpegWork jpegCost = jpeg ? jpegWork(bytes) : JpegWork();
    if (jpeg) {
        if (!jpegCost.followed)
            return noPicture(QStringLiteral("この JPEG は見出しをたどれないので読みません。"));
        if (jpegCost.tooMuch())
            return noPicture(QStringLiteral("この JPEG は走査の数が多すぎて、読むのに時間がかかりすぎるので読みません。"));
    }

    // What the reader holds beside the picture, counted with it.
    if (declared.isValid()) {
        const qint64 beside = readAsFormat == "tiff" || readAsFormat == "tif" ? tiffReaderBytes(bytes, format)
                              : readAsFormat == "webp"                        ? webpReaderBytes(bytes, declared)
                              : readAsFormat == "gif"                         ? gifReaderBytes(bytes, declared)
                              : readAsFormat == "xpm"                         ? xpmReaderBytes(bytes)
                                                                              : 0;
        if (pixelsOf(declared) * bytesPerPixel(format) + beside > maxBytes)
            return tooLarge(declared);
    }

    // The wanted size is that of the upright picture; the reader scales the stored one.
    const QImageIOHandler::Transformations transformation =
        declared.isValid() ? reader.transformation() : QImageIOHandler::TransformationNone;
    const bool turned = transformation.testFlag(QImageIOHandler::TransformationRotate90);
    const QSize stored = turned ? declared.transposed() : declared;
    QSize wanted;
    if (fit == Fit::Stretched)
        wanted = size;
    else if (fit == Fit::Within && declared.isValid())
        wanted = fitted(stored, size);
    // Where the reader cannot bring the picture down while decoding it, it is read whole and
    // brought down here, and turned once it is small.
    const bool readerScales = wanted.isValid() && declared.isValid()
                              && scalesWhileDecoding(bytes, readAsFormat, format, declared, turned ? wanted.transposed() : wanted);
    if (readerScales)
        reader.setScaledSize(turned ? wanted.transposed() : wanted);
    else if (wanted.isValid())
        reader.setAutoTransform(false);

    // A quarter turn is made on a copy beside the picture as read, after any scaling: read whole,
    // a turned picture holds twice its memory at the peak, and that counts against the bound.
    // Qt's readers give no rows to turn one by one, so a picture past it is refused.
    if (turned && declared.isValid()) {
        const qint64 copy = pixelsOf(wanted.isValid() ? wanted : declared) * bytesPerPixel(format);
        if (pixelsOf(declared) * bytesPerPixel(format) + copy > maxBytes)
            return tooLarge(declared);
    }

    // A JPEG in several scans is decoded from all its coefficients held at once, whatever size it
    // is read at, beside the picture it becomes: read smaller, that is decoded at a half, a quarter
    // or an eighth no smaller than wanted, and brought down from there to a copy of its own.
    const QSize storedWanted = turned ? wanted.transposed() : wanted;
    if (jpeg && declared.isValid()) {
        const qint64 coefficients = jpegCost.inScans ? jpegCost.blocks * 64 * 2 : 0;
        const QSize decoded = wanted.isValid() ? jpegDecodedSize(stored, storedWanted) : declared;
        const qint64 copy = wanted.isValid() && decoded != storedWanted ? pixelsOf(wanted) : 0;
        if (coefficients + (pixelsOf(decoded) + copy) * bytesPerPixel(format) > maxBytes)
            return tooLarge(declared);
    }
    // A picture read whole and brought down here is held beside the copy its scaling makes.
    if (declared.isValid() && wanted.isValid() && !readerScales && storedWanted != stored
        && (pixelsOf(declared) + pixelsOf(wanted)) * bytesPerPixel(format) > maxBytes)
        return tooLarge(declared);

    // Where the rows are stored as they are, the file must hold them all: one cut short gives no
    // picture, found out before the reader takes the memory for all of it.
    if (bytes.size() < leastStoredSize(bytes, readAsFormat, declared))
        return noPicture(QStringLiteral("ファイルが途中で切れていて、見出しの言う大きさの絵に足りません。"));

    // A picture within the bound above is read, though Qt's default allocation limit (128 MB,
    // some 33 million pixels) would refuse it: the limit is raised to what decoding the declared
    // size takes at 16 bits a channel, and to twice the wanted size for a decoder that decodes
    // larger before it scales.
    qint64 allocation = 0;
    if (declared.isValid())
        allocation = pixelsOf(declared) * 8;
    if (wanted.isValid())
        allocation = std::max(allocation, pixelsOf(wanted) * 4 * 2);
    QImage picture;
    {
        const RaisedAllocationLimit raised(allocation);
        picture = reader.read();
    }
    // Whatever the reader made of it: rows it could not read it fills with what its memory held.
    if (bytes.failed())
        return changedWhileRead(&bytes);
    if (picture.isNull()) {
        if (byHand.isValid() && pastDecoderBounds(byHand, tga))
            return tooLarge(byHand);
        // A TGA of the first version under another name is known only now, when no reader took
        // it. Its header is a guess (its first bytes may be a cursor's that Qt could not read),
        // so only the program's own bounds count, not those of Qt's TGA reader.
        const QSize guessed = byHand.isValid() ? QSize() : tgaSize(bytes, true);
        if (guessed.isValid() && pastBounds(guessed, format))
            return tooLarge(guessed);
        return noPicture(noPictureReason(reader.error()));
    }
    if (!reader.autoTransform()) {
        // Read as stored: brought down as stored, then turned.
        picture = upright(scaledTo(std::move(picture), turned ? wanted.transposed() : wanted), transformation);
    } else if (fit == Fit::Stretched && picture.size() != size) {
        // Where the size was not known beforehand, or a decoder could not scale while reading.
        picture = scaledTo(std::move(picture), size);
    } else if (fit == Fit::Within && fitted(picture.size(), size) != picture.size()) {
        const QSize within = fitted(picture.size(), size);
        picture = scaledTo(std::move(picture), within);
    }
    if (picture.isNull())
        return noPicture(QStringLiteral("絵を縮めるためのメモリーが足りません。"));
    // Qt's readers take no wish for 8 bits: a 16-bit picture is brought down once it is small.
    if (fit == Fit::Within)
        picture = atEightBits(std::move(picture));
    result.picture = std::move(picture);
    return result;
}

// A file written over while it is read is read again once it holds still; one that never does
// within a few reads gives no picture.
ReadResult readAs(const QString &path, Fit fit, QSize size)
{
    constexpr int reads = 3;
    for (int tried = 1;; ++tried) {
        ReadResult result;
        QFile file;
        struct stat info;
        if (!openRegular(path, file, info, result))
            return result;
        const FileBytes bytes(file.handle(), info.st_size);
        result = readFrom(bytes, path, fit, size);
        // Cut short or failing: no picture, as read.
        if (bytes.failed() || heldStill(path, file, info))
            return result;
        if (tried == reads)
            return changedWhileRead();
    }
}

} // namespace

ReadResult read(const QString &path, QSize targetSize)
{
    return readAs(path, targetSize.isValid() ? Fit::Stretched : Fit::Whole, targetSize);
}

ReadResult readWithin(const QString &path, QSize bound)
{
    return readAs(path, bound.isValid() ? Fit::Within : Fit::Whole, bound);
}

WriteResult writeJpeg(const QString &path, const QImage &picture, int quality)
{
    WriteResult result;
    using Status = WriteResult::Status;

    // Encoded in memory first: the JPEG encoder does not report a device that fails midway.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        if (!writer.write(picture)) {
            result.status = Status::EncodeFailed;
            result.errorText = writer.errorString();
            return result;
        }
    }

    if (!AtomicWrite::writeInto(result, path, bytes))
        return result;
    return result;
}

} // namespace PictureFile
