#include "platform/PictureFile.h"

#include "platform/model/AtomicWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <limits>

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

// The next whole number from at on, past blanks and '#' comments, held at the largest int;
// -1 when something else comes first.
qint64 nextNumber(const QByteArray &bytes, qsizetype &at)
{
    while (at < bytes.size()) {
        if (bytes[at] == '#') {
            while (at < bytes.size() && bytes[at] != '\n' && bytes[at] != '\r')
                ++at;
        } else if (std::isspace(quint8(bytes[at]))) {
            ++at;
        } else {
            break;
        }
    }
    qint64 value = -1;
    for (; at < bytes.size() && std::isdigit(quint8(bytes[at])); ++at)
        value = std::min<qint64>(std::max<qint64>(value, 0) * 10 + (bytes[at] - '0'),
                                 std::numeric_limits<int>::max());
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

// The size the header declares, read by hand for the formats whose Qt readers turn a large
// header away without giving its size (BMP, PBM/PGM/PPM, XPM, TGA); invalid for anything else.
QSize sizeFromHeader(const QByteArray &bytes, const QString &suffix)
{
    if (bytes.startsWith("BM") && bytes.size() >= 28) {
        // The old header's sides take two bytes, the later ones' four, each followed by a plane
        // count of 1. A negative height is a picture stored top row first.
        const quint32 headerSize = littleEndian(bytes, 14, 4);
        if (headerSize == 12 && littleEndian(bytes, 22, 2) == 1)
            return sizeOrNone(qint16(littleEndian(bytes, 18, 2)), qAbs(qint16(littleEndian(bytes, 20, 2))));
        if (headerSize >= 40 && littleEndian(bytes, 26, 2) == 1)
            return sizeOrNone(qint32(littleEndian(bytes, 18, 4)), qAbs(qint64(qint32(littleEndian(bytes, 22, 4)))));
        return QSize();
    }
    if (bytes.size() >= 3 && bytes[0] == 'P' && bytes[1] >= '1' && bytes[1] <= '6'
        && std::isspace(quint8(bytes[2]))) {
        qsizetype at = 2;
        const qint64 width = nextNumber(bytes, at);
        return sizeOrNone(width, nextNumber(bytes, at));
    }
    if (bytes.startsWith("/* XPM")) {
        // The first string holds "width height colours characters-per-pixel".
        const qsizetype open = bytes.indexOf('{');
        qsizetype at = open < 0 ? -1 : bytes.indexOf('"', open);
        if (at < 0)
            return QSize();
        ++at;
        const qint64 width = nextNumber(bytes, at);
        return sizeOrNone(width, nextNumber(bytes, at));
    }
    // TGA has no mark at its start: known by its name or by the footer of its second version,
    // whose last 18 bytes are its signature, a full stop and a zero.
    const bool tgaFooterThere = bytes.size() >= tgaHeader + tgaFooter
                                && bytes.endsWith(QByteArray("TRUEVISION-XFILE.", 18));
    if (suffix.compare(QLatin1String("tga"), Qt::CaseInsensitive) == 0 || tgaFooterThere)
        return tgaSize(bytes, false);
    return QSize();
}

// Qt's readers of the formats above turn away a header past bounds of their own (PPM and XPM
// sides past 32767, TGA past 8192 x 8192 pixels) and then say only that the data could not be
// read. Turned away for its size, a picture is said to be too large.
bool pastDecoderBounds(QSize size)
{
    constexpr int longestSide = 32767;
    constexpr qint64 mostPixels = 8192 * 8192;
    return size.width() > longestSide || size.height() > longestSide || pixelsOf(size) > mostPixels;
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

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The header alone: a declared size past the bounds is refused before any row is decoded.
    // Read by hand as well, for the readers that turn a large header away without giving its
    // size, and for a TGA that Qt takes for another format by its first bytes.
    const QSize declared = reader.size();
    const QImage::Format format = reader.imageFormat();
    const QSize byHand = sizeFromHeader(bytes, QFileInfo(path).suffix());
    for (const QSize claimed : {declared, byHand})
        if (claimed.isValid() && pastBounds(claimed, format)) {
            result.status = Status::TooLarge;
            result.declaredSize = claimed;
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
        // A TGA of the first version under another name is known only now, when no reader
        // took it.
        const QSize claimed = byHand.isValid() ? byHand : tgaSize(bytes, true);
        if (claimed.isValid() && (pastDecoderBounds(claimed) || pastBounds(claimed, format))) {
            result.status = Status::TooLarge;
            result.declaredSize = claimed;
            return result;
        }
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
