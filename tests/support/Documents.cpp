#include "support/Documents.h"

#include "editor/TextWindow.h"
#include "support/WindowDriving.h"

#include <QFile>
#include <QPlainTextEdit>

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

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    appendBigEndian(png, quint32(data.size()));
    const QByteArray typed = QByteArray(type) + data;
    png += typed;
    appendBigEndian(png, crc32(typed));
}

} // namespace

QByteArray pngDeclaring(quint32 width, quint32 height)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += QByteArray("\x08\x00\x00\x00\x00", 5); // 8-bit greyscale, no interlace
    appendChunk(png, "IHDR", header);
    // qCompress puts the length in front of the zlib stream.
    appendChunk(png, "IDAT", qCompress(QByteArray(1 << 20, '\0')).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}
