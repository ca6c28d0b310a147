#include "support/Documents.h"

#include "editor/TextWindow.h"
#include "support/WindowDriving.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPlainTextEdit>

#include <algorithm>
#include <iterator>

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    return !executable || f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool writeExecutable(const QString &path, const QByteArray &text) { return writeFile(path, text, true); }

TextWindow &defaultDocument(const QString &text)
{
    TextWindow &window = TextWindow::instance();
    window.TextField().setText(text);
    window.binding().discardChanges();
    return window;
}

TextWindow &openWith(const QString &text)
{
    TextWindow &window = TextWindow::create();
    window.TextField().setText(text);
    window.binding().discardChanges();
    // A failure is recorded; the caller's checks of the window follow.
    (void)activate(&window.toolkitWindow());
    window.TextField().editor()->setFocus();
    return window;
}

namespace {

quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void appendBigEndian(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

void appendLittleEndian(QByteArray &bytes, quint32 value, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

} // namespace

QByteArray pngDeclaring(quint32 width, quint32 height, int bitDepth, int colourType)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header.append(char(bitDepth));
    header.append(char(colourType));
    header += QByteArray(3, '\0');   // deflate, the usual filters, no interlace
    appendChunk(png, "IHDR", header);
    // qCompress puts the length in front of the zlib stream.
    appendChunk(png, "IDAT", qCompress(QByteArray(1 << 20, '\0')).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray pictureDeclaring(const QByteArray &format, quint32 width, quint32 height,
                            QImageIOHandler::Transformations turn)
{
    const QByteArray someData(64, '\0');
    if (format == "png")
        return pngDeclaring(width, height);
    if (format == "bmp") {
        QByteArray bmp("BM");
        appendLittleEndian(bmp, 54 + someData.size(), 4);   // file size
        appendLittleEndian(bmp, 0, 4);
        appendLittleEndian(bmp, 54, 4);   // where the rows start
        appendLittleEndian(bmp, 40, 4);   // the Windows info header
        appendLittleEndian(bmp, width, 4);
        appendLittleEndian(bmp, height, 4);
        appendLittleEndian(bmp, 1, 2);    // planes
        appendLittleEndian(bmp, 24, 2);   // bits a pixel
        for (int field = 0; field < 6; ++field)   // no compression, sizes and colours left out
            appendLittleEndian(bmp, 0, 4);
        return bmp + someData;
    }
    if (format == "ppm")
        return "P6\n" + QByteArray::number(width) + ' ' + QByteArray::number(height) + "\n255\n" + someData;
    if (format == "xpm")
        return "/* XPM */\nstatic const char *const bomb[] = {\n\"" + QByteArray::number(width) + ' '
               + QByteArray::number(height) + " 1 1\",\n\"a c #000000\",\n\"aaaa\"\n};\n";
    if (format == "tga") {
        QByteArray tga;
        tga.append(char(0));                // no image id
        tga.append(char(0));                // no colour map
        tga.append(char(2));                // true colour, uncoded
        tga.append(QByteArray(9, '\0'));    // colour map and origin
        appendLittleEndian(tga, width, 2);
        appendLittleEndian(tga, height, 2);
        tga.append(char(24));               // bits a pixel
        tga.append(char(0x20));             // top row first
        tga += someData;
        tga.append(QByteArray(8, '\0'));    // no extension, no developer area
        tga.append("TRUEVISION-XFILE.", 17);
        tga.append(char(0));
        return tga;
    }
    if (format == "jpeg") {
        // A real small JPEG whose frame header is made to claim the size.
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!QImageWriter(&buffer, "jpeg").write(picture))
            return QByteArray();
        // The orientation goes into an Exif block of its own after the start: a TIFF header, one
        // directory entry (orientation, a short, one value) and no next directory.
        if (turn != QImageIOHandler::TransformationNone) {
            const QImageIOHandler::Transformations inExifOrder[] = {
                QImageIOHandler::TransformationNone,         QImageIOHandler::TransformationMirror,
                QImageIOHandler::TransformationRotate180,    QImageIOHandler::TransformationFlip,
                QImageIOHandler::TransformationFlipAndRotate90, QImageIOHandler::TransformationRotate90,
                QImageIOHandler::TransformationMirrorAndRotate90, QImageIOHandler::TransformationRotate270};
            const char orientation = char(1 + (std::find(std::begin(inExifOrder), std::end(inExifOrder), turn)
                                               - std::begin(inExifOrder)));
            const QByteArray exif = QByteArray("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25)
                                    + orientation + QByteArray(6, '\0');
            jpeg.insert(2, QByteArray("\xff\xe1\0", 3) + char(exif.size() + 2) + exif);
        }
        for (qsizetype at = 2; at + 9 <= jpeg.size() && quint8(jpeg[at]) == 0xff;) {
            const quint8 marker = quint8(jpeg[at + 1]);
            if (marker >= 0xc0 && marker <= 0xc2) {
                jpeg[at + 5] = char(height >> 8);
                jpeg[at + 6] = char(height);
                jpeg[at + 7] = char(width >> 8);
                jpeg[at + 8] = char(width);
                return jpeg;
            }
            at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
        }
        return QByteArray();
    }
    return QByteArray();
}
