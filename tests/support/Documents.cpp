/*
 * Builds the files and windows that the document tests start from. Plain files are written or read
 * whole, folders are made behind a link or on another file system, and access lists are set as raw
 * extended attributes. A save can be cut off in a forked child under a seccomp filter. The other
 * functions hand-assemble small pictures whose headers claim sizes or layouts that their data does
 * not back, sharing one CRC-32 and big- and little-endian writers for the PNG, MNG, BMP, TGA,
 * TIFF, ICNS and JPEG bytes. The window helpers set the text and then discard changes.
 */
#include "support/Documents.h"

#include "editor/TextWindow.h"
#include "platform/model/AtomicWrite.h"
#include "support/EventLoop.h"
#include "support/Programs.h"
#include "support/WindowDriving.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <csignal>
#include <cstddef>
#include <iterator>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

bool saveCutOff(const QString &path, const QByteArray &bytes, const std::function<void()> &asUser, SaveCut cut)
{
    // The save runs in a child because a seccomp filter cannot be removed once installed; the
    // filter dies with the child, and the test process can still make every call afterwards.
    const pid_t child = ::fork();
    if (child == 0) {
        // asUser runs before the filter goes in, so the calls it makes to switch user are not
        // caught.
        if (asUser)
            asUser();
        // A child killed by the filter would otherwise be free to leave a core file on each run.
        const struct rlimit noCore = {0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        // In cutting mode both compares test ftruncate, and the third tests ~0u, which no call
        // number equals, so only ftruncate reaches the kill at the sixth instruction. In renaming
        // mode, renameat and renameat2 jump to the kill, while openat jumps to the load of its
        // flags; there the marked bit fails it with EOPNOTSUPP, and any other openat is allowed.
        const bool renaming = cut == SaveCut::RenamingWithoutUnnamedFiles;
        // The system ends the process at its first call to cut a file to length, or to rename
        // one; for the rename, it makes no unnamed file, as vfat or ntfs-3g make none.
        struct sock_filter filter[] = {
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, nr)),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, renaming ? __u32(__NR_renameat) : __u32(__NR_ftruncate), 3, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, renaming ? __u32(__NR_renameat2) : __u32(__NR_ftruncate), 2, 0),
            BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, renaming ? __u32(__NR_openat) : ~0u, 2, 0),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
            BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(struct seccomp_data, args[2])),
            // The system's own bit for an unnamed file, without the folder's that O_TMPFILE adds.
            BPF_JUMP(BPF_JMP | BPF_JSET | BPF_K, 020000000, 0, 1),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EOPNOTSUPP),
            BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        };
        struct sock_fprog program = {sizeof filter / sizeof *filter, filter};
        // An unprivileged process may not install a filter without no-new-privileges. Exit code 3
        // marks that installing failed, which the parent reads as false.
        if (::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 || ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) != 0)
            ::_exit(3);
        // _exit skips the atexit handlers and buffered output inherited from the parent. A save
        // that finishes without the filtered call ends here with code 0, which counts as false.
        AtomicWrite::write(path, bytes);
        ::_exit(0);
    }
    if (child < 0)
        return false;
    int status = 0;
    QElapsedTimer waited;
    waited.start();
    // Polls every 10 ms instead of blocking, so a child stuck in the save is killed and reaped
    // once the guard runs out, instead of hanging the test.
    while (::waitpid(child, &status, WNOHANG) != child) {
        if (waited.hasExpired(hangGuardMs)) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
            return false;
        }
        QThread::msleep(10);
    }
    // Only a death by SIGSYS, which the filter's kill delivers, counts as cut off; a normal exit
    // or any other signal does not.
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGSYS;
}

QByteArray iconvBytes(const QString &text, const char *encoding)
{
    // A failure at any step gives an empty array: not starting within the guard, not ending,
    // crashing or exiting with a nonzero code.
    QProcess iconv;
    iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"),
                                          QStringLiteral("-t"), QString::fromLatin1(encoding)});
    if (!iconv.waitForStarted(hangGuardMs))
        return QByteArray();
    iconv.write(text.toUtf8());
    // Closing the input lets iconv see its end and exit; without it the wait would run out.
    iconv.closeWriteChannel();
    if (!waitForEnd(iconv) || iconv.exitStatus() != QProcess::NormalExit || iconv.exitCode())
        return QByteArray();
    return iconv.readAllStandardOutput();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    // The marker differs from the bytes of an empty file, so a comparison against expected
    // contents fails visibly when the file is missing.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    QFile f(path);
    // A short write counts as failure, so a test never goes on with half a file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    // Permissions are set after close. An executable file gets owner read, write and execute only,
    // while a plain one keeps whatever open gave it.
    return !executable || f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

bool writeExecutable(const QString &path, const QByteArray &text) { return writeFile(path, text, true); }

std::optional<QTemporaryDir> folderOnAnotherFileSystem(const QString &beside, const QString &prefix)
{
    // A failed stat gives device 0, so a missing /dev/shm rules itself out.
    const auto deviceOf = [](const QString &path) {
        struct stat info {};
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : dev_t(0);
    };
    const QString memory = QStringLiteral("/dev/shm");
    // When beside cannot be read, its device is also 0, which differs from that of a readable
    // /dev/shm, so a folder is still made.
    if (deviceOf(memory) == 0 || deviceOf(memory) == deviceOf(beside))
        return std::nullopt;
    // QTemporaryDir cannot be copied, so it is built in place inside the optional; its XXXXXX is
    // replaced to give a fresh name.
    std::optional<QTemporaryDir> folder(std::in_place, memory + u'/' + prefix + QStringLiteral("-XXXXXX"));
    if (!folder->isValid())
        return std::nullopt;
    return folder;
}

bool makeNameThroughLink(const QString &linkFolder, const QString &real)
{
    // The steps stop at the first failure. Making <real>/sub also makes <real>, and the two text
    // files are written last, so true means the link and both files exist.
    return QDir().mkpath(linkFolder) && QDir().mkpath(real + QStringLiteral("/sub"))
        && QFile::link(real + QStringLiteral("/sub"), linkFolder + QStringLiteral("/lnk"))
        && writeFile(linkFolder + QStringLiteral("/x.txt"), "DECOY\n")
        && writeFile(real + QStringLiteral("/x.txt"), "REAL\n");
}

bool grantAccess(const QString &path, uint user, bool asDefault)
{
    // The system's own layout: a header, then tag, permissions and id for each entry.
    struct Entry { quint16 tag; quint16 permissions; quint32 id; };
    // Each entry is two 16-bit values and a 32-bit id, eight bytes with no padding, so five
    // entries plus the 4-byte version make a 44-byte value. Permission 6 is read and write, 4 is
    // read only, and -1 stands for no id.
    const Entry entries[] = {
        {0x01, 6, quint32(-1)}, // the owner
        {0x02, 6, user},        // a named user
        {0x04, 4, quint32(-1)}, // the group
        {0x10, 6, quint32(-1)}, // the mask
        {0x20, 0, quint32(-1)}, // others
    };
    QByteArray list;
    const quint32 version = 2;
    list.append(reinterpret_cast<const char *>(&version), sizeof version);
    list.append(reinterpret_cast<const char *>(entries), sizeof entries);
    // asDefault chooses only the attribute name; the bytes are the same either way.
    return ::setxattr(QFile::encodeName(path).constData(),
                      asDefault ? "system.posix_acl_default" : "system.posix_acl_access", list.constData(),
                      size_t(list.size()), 0) == 0;
}

QByteArray accessListOf(const QString &path)
{
    // 256 bytes hold the header and up to 31 entries. A longer list makes getxattr fail, as does a
    // file with no list, and both give an empty array.
    QByteArray list(256, '\0');
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), "system.posix_acl_access",
                                    list.data(), size_t(list.size()));
    return size < 0 ? QByteArray() : list.left(size);
}

TextWindow &defaultDocument(const QString &text)
{
    // The one shared instance is reused, so its text is replaced instead of a new window being
    // made; discarding comes after setting the text.
    TextWindow &window = TextWindow::instance();
    window.TextField().setText(text);
    window.binding().discardChanges();
    return window;
}

TextWindow &openWith(const QString &text)
{
    // Unlike defaultDocument, each call makes a new window. Focus goes to the editor after
    // activation, so typed keys land in the text.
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
    // Bitwise CRC-32 with the reflected polynomial PNG uses. 0u - (crc & 1) is all ones when the
    // low bit is set and zero otherwise, so the polynomial is folded in only then. The final
    // inversion completes the standard form.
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
    // Most significant byte first, as PNG and ICNS lengths need: 0x01020304 appends 01 02 03 04.
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((value >> shift) & 0xff));
}

void appendLittleEndian(QByteArray &bytes, quint32 value, int count)
{
    // Writes only the low count bytes, least significant first: 54 with a count of 4 appends 36 00
    // 00 00.
    for (int i = 0; i < count; ++i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

void appendChunk(QByteArray &png, const char *type, const QByteArray &data)
{
    // The length counts only the data, while the CRC covers the type and the data, so an empty
    // IEND still carries a four-byte CRC.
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
    // IHDR comes right after the signature. The IDAT after it holds one MiB of zeros, which for a
    // 14000-pixel grey row (14001 bytes with its filter byte) fills only about 74 rows.
    appendChunk(png, "IHDR", header);
    // qCompress puts the length in front of the zlib stream.
    appendChunk(png, "IDAT", qCompress(QByteArray(1 << 20, '\0')).mid(4));
    appendChunk(png, "IEND", {});
    return png;
}

QByteArray pictureDeclaring(const QByteArray &format, quint32 width, quint32 height,
                            QImageIOHandler::Transformations turn)
{
    // Every format but PNG and XPM gets these 64 zero bytes as data, far less than the declared
    // size needs.
    const QByteArray someData(64, '\0');
    if (format == "png")
        return pngDeclaring(width, height);
    if (format == "bmp") {
        QByteArray bmp("BM");
        // 54 is the 14-byte file header plus the 40-byte info header, so the declared file size is
        // 118.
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
        // The header is 18 bytes: three type bytes, nine of colour map and origin, two sizes, the
        // depth and the descriptor.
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
        // The footer is 26 bytes: two zero offsets, the 17-character signature and a closing NUL.
        tga.append(QByteArray(8, '\0'));    // no extension, no developer area
        tga.append("TRUEVISION-XFILE.", 17);
        tga.append(char(0));
        return tga;
    }
    if (format == "jpeg" || format == "progressive jpeg") {
        // A real small JPEG whose frame header is made to claim the size.
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(format == "progressive jpeg");
        // A failed encoder gives an empty array, as an unknown format does.
        if (!writer.write(picture))
            return QByteArray();
        // The orientation goes into an Exif block of its own after the start: a TIFF header, one
        // directory entry (orientation, a short, one value) and no next directory.
        if (turn != QImageIOHandler::TransformationNone) {
            const QImageIOHandler::Transformations inExifOrder[] = {
                QImageIOHandler::TransformationNone,         QImageIOHandler::TransformationMirror,
                QImageIOHandler::TransformationRotate180,    QImageIOHandler::TransformationFlip,
                QImageIOHandler::TransformationFlipAndRotate90, QImageIOHandler::TransformationRotate90,
                QImageIOHandler::TransformationMirrorAndRotate90, QImageIOHandler::TransformationRotate270};
            // The Exif value is the position in this list plus one, so TransformationRotate90 at
            // index 5 gives 6.
            const char orientation = char(1 + (std::find(std::begin(inExifOrder), std::end(inExifOrder), turn)
                                               - std::begin(inExifOrder)));
            const QByteArray exif = QByteArray("Exif\0\0MM\0\x2a\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0", 25)
                                    + orientation + QByteArray(6, '\0');
            // The APP1 segment goes right after the two-byte start marker. Its length byte is
            // exif.size() + 2 = 34, which counts the length field itself, and the high byte is
            // zero.
            jpeg.insert(2, QByteArray("\xff\xe1\0", 3) + char(exif.size() + 2) + exif);
        }
        // Walks the segments that follow the start marker. Each is 0xff, a marker byte and a
        // big-endian length that includes itself, so the next one begins 2 + length later. The
        // bound keeps all nine bytes of a frame header inside the data.
        for (qsizetype at = 2; at + 9 <= jpeg.size() && quint8(jpeg[at]) == 0xff;) {
            const quint8 marker = quint8(jpeg[at + 1]);
            // Markers 0xc0 to 0xc2 are the baseline, extended and progressive frame headers.
            // Height and width follow the length and one precision byte, two bytes each, so only
            // their low 16 bits are kept.
            if (marker >= 0xc0 && marker <= 0xc2) {
                jpeg[at + 5] = char(height >> 8);
                jpeg[at + 6] = char(height);
                jpeg[at + 7] = char(width >> 8);
                jpeg[at + 8] = char(width);
                return jpeg;
            }
            at += 2 + (quint8(jpeg[at + 2]) << 8 | quint8(jpeg[at + 3]));
        }
        // Reaching the end of the data or a byte that is not 0xff before any frame header gives an
        // empty array.
        return QByteArray();
    }
    return QByteArray();
}

namespace {

QByteArray smallPng(int side)
{
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // An empty array means the encoder failed, which callers check.
    return QImageWriter(&buffer, "png").write(picture) ? png : QByteArray();
}

// An uncompressed little-endian TIFF of YCbCr samples, 8 bits each, in one strip of blocks of
// two by two luma samples and one of each chroma.
QByteArray ycbcrTiff(quint32 width, quint32 height, bool subsamplingField)
{
    // Each two-by-two block takes six bytes (four luma and one of each chroma), with odd sizes
    // rounded up: 40 x 24 gives 20 x 12 blocks, 1440 bytes of 0x80.
    const QByteArray rows(qsizetype((width + 1) / 2) * ((height + 1) / 2) * 6, '\x80');
    const int count = subsamplingField ? 10 : 9;
    // The directory starts at offset 8 with a 2-byte count, 12 bytes per field and a 4-byte next
    // offset. With ten fields the three sample depths sit at 134 and the rows at 140; with nine,
    // at 122 and 128.
    const quint32 bitsAt = 8 + 2 + 12 * count + 4;
    const quint32 rowsAt = bitsAt + 6;
    // Fields stay in ascending tag order with subsampling last, so a count of nine drops it. A
    // value that fits in four bytes sits in the entry, low bytes first, so the subsampling pair
    // packs as 2 | 2 << 16. The three depths do not fit and go at bitsAt.
    const struct
    {
        quint16 tag, type;
        quint32 count, value;
    } fields[] = {{256, 4, 1, width},    {257, 4, 1, height},         {258, 3, 3, bitsAt},
                  {259, 3, 1, 1},        {262, 3, 1, 6},              {273, 4, 1, rowsAt},
                  {277, 3, 1, 3},        {278, 4, 1, height},         {279, 4, 1, quint32(rows.size())},
                  {530, 3, 2, 2 | 2u << 16}};
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    appendLittleEndian(tiff, count, 2);
    for (int i = 0; i < count; ++i) {
        appendLittleEndian(tiff, fields[i].tag, 2);
        appendLittleEndian(tiff, fields[i].type, 2);
        appendLittleEndian(tiff, fields[i].count, 4);
        appendLittleEndian(tiff, fields[i].value, 4);
    }
    // No next directory; the three 8-bit depths follow at bitsAt.
    appendLittleEndian(tiff, 0, 4);
    for (int sample = 0; sample < 3; ++sample)
        appendLittleEndian(tiff, 8, 2);
    return tiff + rows;
}

} // namespace

QByteArray pictureOfKind(const QByteArray &kind)
{
    if (kind == "tga") {
        // These 12 bytes are the type, colour map and zero origin fields. Width 37, height 23,
        // depth 24 and descriptor 0 follow.
        QByteArray tga("\0\0\x02\0\0\0\0\0\0\0\0\0", 12);
        appendLittleEndian(tga, 37, 2);
        appendLittleEndian(tga, 23, 2);
        tga.append(char(24));
        tga.append(char(0));
        // 2553 pixel bytes, 37 x 23 x 3, in a varied pattern instead of one colour.
        for (int i = 0; i < 37 * 23 * 3; ++i)
            tga.append(char(i * 7 % 251));
        // The signature is taken as 18 bytes, which includes its closing NUL, so the footer is 26
        // bytes.
        return tga + QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
    }
    if (kind == "tiff ycbcr" || kind == "tiff ycbcr implied")
        return ycbcrTiff(40, 24, kind == "tiff ycbcr");
    if (kind == "pgm cr comment")
        return QByteArray("P5\n#\r99999 99999\n2 2\n255\n\x10\x20\x30\x40");
    if (kind == "icns" || kind == "icns long entry") {
        const QByteArray png = smallPng(16);
        // An entry's length counts its 8-byte type and length plus the PNG. The file length adds
        // the 8-byte file header and the 16-byte table, so a PNG of N bytes gives a file of N +
        // 32.
        const quint32 entry = 8 + quint32(png.size());
        QByteArray icns("icns");
        appendBigEndian(icns, 8 + 16 + entry);
        icns += "TOC ";
        appendBigEndian(icns, 16);
        icns += "icp4";
        // The kinds differ only in the table's entry: the long one claims 1 << 30 bytes, while the
        // real entry below keeps the true length.
        appendBigEndian(icns, kind == "icns" ? entry : 1u << 30);
        icns += "icp4";
        appendBigEndian(icns, entry);
        // The PNG is checked only here, after its length has already been used for the table.
        return png.isEmpty() ? QByteArray() : icns + png;
    }
    if (kind == "mng large inside") {
        QByteArray mng("\x8aMNG\r\n\x1a\n", 8);
        QByteArray header;
        // Seven big-endian fields, starting with a 16 x 16 frame.
        for (const quint32 field : {16, 16, 1, 0, 0, 0, 1})
            appendBigEndian(header, field);
        appendChunk(mng, "MHDR", header);
        const QByteArray png = pngDeclaring(14000, 14000, 8, 2);
        // mid(8) drops the PNG signature, so its IHDR, IDAT and IEND chunks sit inside the MNG
        // unchanged.
        mng += png.mid(8, png.size() - 8);  // its chunks, without the signature
        appendChunk(mng, "MEND", {});
        return mng;
    }
    return QByteArray();
}
