#include "platform/PictureFile.h"

#include "platform/model/AtomicWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>
#include <vector>

#include <sys/stat.h>

namespace PictureFile {

namespace {

bool isRegular(const QFile &file)
{
    // Checked on the open file itself: the path may have been swapped since it was looked at.
    struct stat info;
    return ::fstat(file.handle(), &info) == 0 && S_ISREG(info.st_mode);
}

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

quint32 littleEndian(const QByteArray &bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// The next whole number from at on, read as Qt's PBM/PGM/PPM reader reads one: blanks and '#'
// comments (which end only at a line feed) skipped, and the byte that ends the number taken with
// it, a comment after it too; held at the largest int. -1 when something else comes first.
qint64 nextNumber(const QByteArray &bytes, qsizetype &at)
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
QSize tgaSize(const QByteArray &bytes, bool guessed)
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
bool hasTgaFooter(const QByteArray &bytes)
{
    return bytes.size() >= tgaHeader + tgaFooter && bytes.endsWith(QByteArray("TRUEVISION-XFILE.", 18));
}

// The format to read the bytes as, from their name and their content together, as Qt does when
// it reads a file by its path: the reader the name suggests where it takes the content, and
// otherwise whatever the content shows (empty). A TGA's footer counts as its name: without
// either, its first bytes can pass for an icon's.
QByteArray formatOf(const QByteArray &bytes, const QString &suffix)
{
    QByteArrayList named;
    if (!suffix.isEmpty())
        named.append(suffix.toLower().toLatin1());
    if (hasTgaFooter(bytes))
        named.append(QByteArrayLiteral("tga"));
    const QByteArrayList readable = QImageReader::supportedImageFormats();
    for (const QByteArray &format : named) {
        if (!readable.contains(format))
            continue;
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        if (QImageReader(&buffer, format).canRead())
            return format;
    }
    return QByteArray();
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
BmpHeader bmpHeader(const QByteArray &bytes)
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
XpmValues xpmValues(const QByteArray &bytes)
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
QSize sizeFromHeader(const QByteArray &bytes, const QString &suffix, bool &tga)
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
    tga = suffix.compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0 || hasTgaFooter(bytes);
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

quint32 bigEndian(const QByteArray &bytes, qsizetype at, int count)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | quint8(bytes[at + i]);
    return value;
}

// The least a TIFF without compression must hold: where its last strip ends. -1 for a packed or
// tiled one, or one whose first directory cannot be read.
qint64 tiffStoredSize(const QByteArray &bytes)
{
    const bool motorola = bytes.startsWith("MM");
    const auto number = [&](qint64 at, int count) -> qint64 {
        if (at < 0 || at + count > bytes.size())
            return -1;
        return motorola ? bigEndian(bytes, at, count) : littleEndian(bytes, at, count);
    };
    struct Field
    {
        qint64 count = 0;
        qint64 at = -1;  // where its values are
        int width = 0;   // bytes a value
    };
    // The value of an entry is in place where it fits in four bytes, else where they point.
    const auto fieldAt = [&](qint64 entry) {
        const qint64 type = number(entry + 2, 2);
        Field field;
        field.width = type == 3 ? 2 : type == 4 ? 4 : type == 1 ? 1 : 0;
        field.count = number(entry + 4, 4);
        field.at = field.width * field.count <= 4 ? entry + 8 : number(entry + 8, 4);
        return field;
    };
    const auto valueOf = [&](const Field &field, qint64 index) {
        return field.width == 0 || index >= field.count ? -1 : number(field.at + index * field.width, field.width);
    };
    const qint64 directory = number(4, 4);
    const qint64 entries = number(directory, 2);
    if (entries <= 0)
        return -1;
    qint64 width = -1, height = -1, bits = 1, compression = 1, samples = 1, planar = 1, rowsPerStrip = -1;
    qint64 photometric = -1, across = 2, down = 2;  // YCbCr subsampling, two by two unless said
    Field offsets;
    for (qint64 i = 0; i < entries; ++i) {
        const qint64 entry = directory + 2 + 12 * i;
        const Field field = fieldAt(entry);
        switch (number(entry, 2)) {
        case 256: width = valueOf(field, 0); break;
        case 257: height = valueOf(field, 0); break;
        case 258: bits = valueOf(field, 0); break;
        case 259: compression = valueOf(field, 0); break;
        case 262: photometric = valueOf(field, 0); break;
        case 273: offsets = field; break;
        case 277: samples = valueOf(field, 0); break;
        case 278: rowsPerStrip = valueOf(field, 0); break;
        case 284: planar = valueOf(field, 0); break;
        case 530:
            across = valueOf(field, 0);
            down = valueOf(field, 1);
            break;
        case 322: return -1;  // tiles
        default: break;
        }
    }
    if (compression != 1 || width <= 0 || height <= 0 || bits <= 0 || samples <= 0 || offsets.count <= 0
        || width > maxPixels || height > maxPixels || width * height > maxPixels || bits > 64 || samples > 16)
        return -1;
    if (rowsPerStrip <= 0 || rowsPerStrip > height)
        rowsPerStrip = height;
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
    const qint64 stripsAPlane = (height + rowsPerStrip - 1) / rowsPerStrip;
    qint64 least = -1;
    for (qint64 strip = 0; strip < std::min(offsets.count, stripsAPlane * (planar == 2 ? samples : 1)); ++strip) {
        const qint64 offset = valueOf(offsets, strip);
        if (offset < 0)
            return -1;
        const qint64 rows = std::min(rowsPerStrip, height - strip % stripsAPlane * rowsPerStrip);
        least = std::max(least, offset + stripBytes(rows));
    }
    return least;
}

// What the coefficients of a JPEG stored in several scans (progressive, or one component a scan)
// take when its decoder holds them all, two bytes each in blocks of 64 padded to whole units of
// each component's sampling; 0 for a JPEG decoded a row of blocks at a time, or one whose
// headers cannot be followed.
qint64 jpegCoefficientBytes(const QByteArray &bytes)
{
    struct Component
    {
        qint64 across = 1, down = 1;
    };
    std::vector<Component> components;
    qint64 width = 0, height = 0;
    bool progressive = false;
    qsizetype at = 2;
    while (at + 4 <= bytes.size() && quint8(bytes[at]) == 0xff) {
        const quint8 marker = quint8(bytes[at + 1]);
        if (marker == 0xff) {  // fill
            ++at;
            continue;
        }
        const qsizetype length = qsizetype(bigEndian(bytes, at + 2, 2));
        const qsizetype segment = at + 4;
        if (length < 2)
            return 0;
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame && segment + 6 <= bytes.size()) {
            progressive = (marker & 3) == 2;
            height = bigEndian(bytes, segment + 1, 2);
            width = bigEndian(bytes, segment + 3, 2);
            const int count = quint8(bytes[segment + 5]);
            components.clear();
            for (int i = 0; i < count && segment + 6 + 3 * i + 3 <= bytes.size(); ++i) {
                const quint8 sampling = quint8(bytes[segment + 6 + 3 * i + 1]);
                components.push_back({std::max(1, sampling >> 4), std::max(1, sampling & 15)});
            }
        } else if (marker == 0xda) {
            if (components.empty() || width == 0 || height == 0 || segment >= bytes.size())
                return 0;
            if (!progressive && qsizetype(quint8(bytes[segment])) >= qsizetype(components.size()))
                return 0;  // all components in one scan
            qint64 mostAcross = 1, mostDown = 1;
            for (const Component &component : components) {
                mostAcross = std::max(mostAcross, component.across);
                mostDown = std::max(mostDown, component.down);
            }
            const auto blocks = [](qint64 side, qint64 sampling, qint64 most) {
                const qint64 inBlocks = (side * sampling + most * 8 - 1) / (most * 8);
                return (inBlocks + sampling - 1) / sampling * sampling;
            };
            qint64 total = 0;
            for (const Component &component : components)
                total += blocks(width, component.across, mostAcross) * blocks(height, component.down, mostDown) * 128;
            return total;
        }
        at = segment + length - 2;
    }
    return 0;
}

// The least an ICNS file must hold for the entries its table of contents lists, each of the length
// it gives. Its reader takes an entry's memory at that length before it reads the entry, however
// short the file; -1 where there is no table.
qint64 icnsStoredSize(const QByteArray &bytes)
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
qint64 leastStoredSize(const QByteArray &bytes, const QByteArray &format, QSize declared)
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

// Opens path and takes its bytes; false with the result filled in when there are none to take.
bool readBytes(const QString &path, QByteArray &bytes, ReadResult &result)
{
    using Status = ReadResult::Status;
    // Looked at before opening: opening a pipe would wait for a writer. A folder and a link
    // that leads round in a circle are no file either; the system's words say which.
    struct stat info;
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

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return false;
    }
    if (!isRegular(file)) {
        result.status = Status::NotRegularFile;
        return false;
    }
    // The bytes the file holds now, and no more even if it grows while it is read.
    bytes = file.read(file.size());
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return false;
    }
    return true;
}

ReadResult readAs(const QString &path, Fit fit, QSize size)
{
    ReadResult result;
    using Status = ReadResult::Status;
    QByteArray bytes;
    if (!readBytes(path, bytes, result))
        return result;
    if (size.isEmpty())
        fit = Fit::Whole;

    const QString suffix = QFileInfo(path).suffix();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, formatOf(bytes, suffix));
    reader.setAutoTransform(true);
    // The header alone: a declared size past the bounds is refused before any row is decoded.
    // Read by hand as well, for the readers that turn a large header away without giving its
    // size, and for a TGA that Qt takes for another format by its first bytes.
    const QSize declared = reader.size();
    const QImage::Format format = reader.imageFormat();
    // None where the reader has already turned the header away.
    const QByteArray readAsFormat = reader.canRead() ? reader.format() : QByteArray();
    bool tga = false;
    const QSize byHand = sizeFromHeader(bytes, suffix, tga);
    const auto tooLarge = [&result](QSize claimed) {
        result.status = Status::TooLarge;
        result.declaredSize = claimed;
        return result;
    };
    for (const QSize claimed : {declared, byHand})
        if (claimed.isValid() && pastBounds(claimed, format))
            return tooLarge(claimed);
    // The MNG reader takes memory for every picture inside the stream at the size that picture's
    // own header gives, which the stream's header does not bound and Qt does not report: a file
    // of a few hundred bytes takes a gigabyte.
    if (readAsFormat == "mng") {
        result.status = Status::NotPicture;
        result.errorText = QStringLiteral("MNG の絵は、中の絵の大きさを前もって確かめられないので読みません。");
        return result;
    }

    // The wanted size is that of the upright picture; the reader scales the stored one.
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    QSize wanted;
    if (fit == Fit::Stretched)
        wanted = size;
    else if (fit == Fit::Within && declared.isValid())
        wanted = fitted(turned ? declared.transposed() : declared, size);
    if (wanted.isValid())
        reader.setScaledSize(turned ? wanted.transposed() : wanted);

    // A quarter turn is made on a copy beside the picture as read, after any scaling: read whole,
    // a turned picture holds twice its memory at the peak, and that counts against the bound.
    // Qt's readers give no rows to turn one by one, so a picture past it is refused.
    if (turned && declared.isValid()) {
        const qint64 copy = pixelsOf(wanted.isValid() ? wanted : declared) * bytesPerPixel(format);
        if (pixelsOf(declared) * bytesPerPixel(format) + copy > maxBytes)
            return tooLarge(declared);
    }

    // A JPEG in several scans is decoded from all its coefficients held at once, whatever size it
    // is read at, beside the picture it becomes.
    if ((readAsFormat == "jpeg" || readAsFormat == "jpg") && declared.isValid()) {
        const qint64 coefficients = jpegCoefficientBytes(bytes);
        const qint64 picture = pixelsOf(wanted.isValid() ? wanted : declared) * bytesPerPixel(format);
        if (coefficients > 0 && coefficients + picture > maxBytes)
            return tooLarge(declared);
    }

    // Where the rows are stored as they are, the file must hold them all: one cut short gives no
    // picture, found out before the reader takes the memory for all of it.
    if (bytes.size() < leastStoredSize(bytes, readAsFormat, declared)) {
        result.status = Status::NotPicture;
        result.errorText = QStringLiteral("ファイルが途中で切れていて、見出しの言う大きさの絵に足りません。");
        return result;
    }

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
    if (picture.isNull()) {
        if (byHand.isValid() && pastDecoderBounds(byHand, tga))
            return tooLarge(byHand);
        // A TGA of the first version under another name is known only now, when no reader took
        // it. Its header is a guess (its first bytes may be a cursor's that Qt could not read),
        // so only the program's own bounds count, not those of Qt's TGA reader.
        const QSize guessed = byHand.isValid() ? QSize() : tgaSize(bytes, true);
        if (guessed.isValid() && pastBounds(guessed, format))
            return tooLarge(guessed);
        result.status = Status::NotPicture;
        result.errorText = reader.errorString();
        return result;
    }
    // Where the size was not known beforehand, or a decoder could not scale while reading.
    if (fit == Fit::Stretched && picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    else if (fit == Fit::Within && fitted(picture.size(), size) != picture.size())
        picture = picture.scaled(fitted(picture.size(), size), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Qt's readers take no wish for 8 bits: a 16-bit picture is brought down once it is small.
    if (fit == Fit::Within)
        picture = atEightBits(std::move(picture));
    result.picture = std::move(picture);
    return result;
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
