#include "platform/PictureFile.h"

#include "platform/model/AtomicWrite.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

#include <algorithm>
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

} // namespace

ReadResult read(const QString &path, QSize targetSize)
{
    ReadResult result;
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
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.status = Status::NotRegularFile;
        if (S_ISDIR(info.st_mode))
            result.errorText = QString::fromLocal8Bit(std::strerror(EISDIR));
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return result;
    }
    if (!isRegular(file)) {
        result.status = Status::NotRegularFile;
        return result;
    }
    // The bytes the file holds now, and no more even if it grows while it is read.
    QByteArray bytes = file.read(file.size());
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return result;
    }
    file.close();

    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // The header alone: a declared size past the bound is refused before any row is decoded.
    const QSize declared = reader.size();
    if (declared.isValid() && qint64(declared.width()) * declared.height() > maxPixels) {
        result.status = Status::TooLarge;
        result.declaredSize = declared;
        return result;
    }
    if (targetSize.isValid() && !targetSize.isEmpty()) {
        // The scaled size is that of the stored picture, before it is turned upright.
        QSize stored = targetSize;
        if (reader.transformation() & QImageIOHandler::TransformationRotate90)
            stored.transpose();
        reader.setScaledSize(stored);
        // The default allocation limit guards against decompression bombs; a large drawing
        // must still be able to take a picture at its own size, and a decoder may first
        // decode at up to twice that before it scales.
        const qint64 targetMiB = qint64(targetSize.width()) * targetSize.height() * 4 / (1 << 20);
        const qint64 limit = std::max<qint64>(reader.allocationLimit(), 2 * targetMiB + 1);
        reader.setAllocationLimit(int(std::min<qint64>(limit, std::numeric_limits<int>::max())));
    }
    QImage picture = reader.read();
    if (picture.isNull()) {
        result.status = Status::NotPicture;
        result.errorText = reader.errorString();
        return result;
    }
    // A decoder that cannot scale while reading leaves it to us.
    if (targetSize.isValid() && !targetSize.isEmpty() && picture.size() != targetSize)
        picture = picture.scaled(targetSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    result.picture = std::move(picture);
    return result;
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
