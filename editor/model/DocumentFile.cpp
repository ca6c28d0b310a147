#include "editor/model/DocumentFile.h"

#include "platform/model/AtomicWrite.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace DocumentFile {

namespace {

Stamp stampFrom(const struct stat &info)
{
    Stamp stamp;
    stamp.exists = true;
    stamp.size = qint64(info.st_size);
    stamp.modifiedNs = qint64(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    stamp.device = quint64(info.st_dev);
    stamp.inode = quint64(info.st_ino);
    return stamp;
}

// The text of bytes, read as what they are or in the encoding chosen; Binary where they hold NULs and the caller wants no
// such file.
void decodeInto(ReadResult &result, QByteArray bytes, BinaryFiles binaryFiles,
                std::optional<TextCodec::Encoding> chosen)
{
    std::optional<TextCodec::DecodedText> read =
        chosen ? TextCodec::decode(bytes, *chosen) : TextCodec::decode(bytes);
    bytes = QByteArray();
    if (!read) {
        result.status = ReadResult::Status::NotInEncoding;
        return;
    }
    TextCodec::DecodedText decoded = *std::move(read);
    if (decoded.looksBinary && binaryFiles == BinaryFiles::Refuse) {
        result.status = ReadResult::Status::Binary;
        return;
    }
    result.decoded = std::move(decoded);
}

// Reads from fd to its end into bytes, but no more than most bytes in all. 0 or the error.
int readToEnd(int fd, qint64 most, QByteArray &bytes)
{
    constexpr qint64 chunk = 64 * 1024;
    for (;;) {
        const qint64 wanted = std::min(chunk, most - qint64(bytes.size()));
        if (wanted <= 0)
            return 0;
        const qsizetype had = bytes.size();
        bytes.resize(had + wanted);
        const ssize_t got = ::read(fd, bytes.data() + had, size_t(wanted));
        bytes.resize(had + std::max<ssize_t>(got, 0));
        if (got == 0)
            return 0;
        if (got < 0 && errno != EINTR)
            return errno;
    }
}

// Whether reading the open file takes its text away for everyone: the kernel's log as /proc
// gives it (what is read is gone for the log's daemon too), and any file the system opens as a
// stream, which cannot seek (a trace pipe). Ordinary files of /proc and /sys all seek, and
// none else of /proc is named kmsg at its root.
bool emptiedByReading(int fd, const struct stat &info)
{
    if (::lseek(fd, 0, SEEK_CUR) < 0 && errno == ESPIPE)
        return true;
    struct statfs system {};
    if (::fstatfs(fd, &system) != 0 || system.f_type != PROC_SUPER_MAGIC)
        return false;
    // The name the system resolved, whatever link or other mount of /proc led to it.
    char shown[PATH_MAX + 1];
    const ssize_t length = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(),
                                      shown, sizeof shown - 1);
    if (length <= 0)
        return false;
    const QByteArray name(shown, length);
    if (!name.endsWith("/kmsg"))
        return false;
    struct stat folder {};
    constexpr ino_t procRoot = 1;
    return ::stat(name.left(name.size() - 5).append('/').constData(), &folder) == 0
           && folder.st_dev == info.st_dev && folder.st_ino == procRoot;
}

} // namespace

Stamp stampOf(const QString &path)
{
    struct stat info;
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return stampFrom(info);
}

ReadResult read(const QString &path, qint64 sizeLimit, BinaryFiles binaryFiles,
                std::optional<TextCodec::Encoding> chosen)
{
    ReadResult result;
    using Status = ReadResult::Status;
    // No file's name holds a NUL: the system would take the name only up to it.
    if (path.contains(QChar(u'\0'))) {
        result.status = Status::Missing;
        return result;
    }
    // Opened without waiting, so a FIFO cannot hold the program until someone writes to it;
    // what was opened is checked, not what the name showed a moment before.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info;
        if (error == ENOENT && ::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            result.status = Status::Missing;
        } else {
            result.status = Status::Unreadable;
            result.systemError = error;
            result.errorText = QString::fromLocal8Bit(::strerror(error));
        }
        return result;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) {
            result.status = Status::Unreadable;
            result.systemError = EISDIR;
            result.errorText = QString::fromLocal8Bit(::strerror(EISDIR));
        } else {
            result.status = Status::NotAFile;
        }
        return result;
    }
    // Refused before a byte is read: reading would take it from its rightful reader.
    if (emptiedByReading(fd, info)) {
        ::close(fd);
        result.status = Status::EmptiedByReading;
        return result;
    }
    result.stamp = stampFrom(info);
    result.fileSize = qint64(info.st_size);
    if (result.fileSize > sizeLimit) {
        ::close(fd);
        result.status = Status::TooLarge;
        return result;
    }
    // The system's own files give their size as 0 and are made as they are read: read to their
    // end, and a byte past the limit is enough to know one is too large.
    if (result.fileSize == 0) {
        result.unsized = true;
        QByteArray bytes;
        const int error = readToEnd(fd, sizeLimit < NoSizeLimit ? sizeLimit + 1 : sizeLimit, bytes);
        ::close(fd);
        if (error != 0) {
            result.status = Status::Unreadable;
            result.systemError = error;
            result.errorText = QString::fromLocal8Bit(::strerror(error));
            return result;
        }
        result.fileSize = bytes.size();
        if (result.fileSize > sizeLimit) {
            result.status = Status::TooLarge;
            return result;
        }
        decodeInto(result, std::move(bytes), binaryFiles, chosen);
        return result;
    }

    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return result;
    }
    // No more than the size it had when opened, whatever is appended meanwhile.
    QByteArray bytes = file.read(result.fileSize);
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return result;
    }
    result.fileSize = bytes.size();
    decodeInto(result, std::move(bytes), binaryFiles, chosen);
    return result;
}

WriteResult write(const QString &path, TextCodec::EncodeResult encoded)
{
    WriteResult result;
    result.encoded = encoded.status;
    result.encoding = encoded.encoding;
    if (encoded.status == TextCodec::EncodeResult::Status::CannotHold) {
        result.status = WriteResult::Status::CannotHold;
        result.unheld = std::move(encoded.unheld);
        result.unheldLine = encoded.unheldLine;
        return result;
    }

    if (!AtomicWrite::writeInto(result, path, encoded.bytes)) {
        if (result.timeMoved)
            result.stamp = stampOf(path);
        return result;
    }
    result.fileCodes = std::move(encoded.fileCodes);
    result.detectedAs = encoded.detectedAs;
    result.leftOutLines = std::move(encoded.leftOutLines);
    result.unreadKept = encoded.unreadKept;
    result.stamp = stampOf(path);
    return result;
}

WriteResult write(const QString &path, const QString &text, TextCodec::Encoding encoding,
                  TextCodec::LineEnding lineEnding, const TextCodec::FileCodes &fileCodes)
{
    return write(path, TextCodec::encode(text, encoding, lineEnding, fileCodes));
}

} // namespace DocumentFile
