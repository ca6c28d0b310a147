#include "editor/model/DocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace DocumentFile {

ReadResult read(const QString &path, qint64 sizeLimit, BinaryFiles binaryFiles)
{
    ReadResult result;
    using Status = ReadResult::Status;
    const QFileInfo info(path);
    if (!info.exists()) {
        result.status = Status::Missing;
        return result;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return result;
    }
    result.fileSize = file.size();
    if (result.fileSize > sizeLimit) {
        result.status = Status::TooLarge;
        return result;
    }

    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        result.status = Status::Unreadable;
        result.errorText = file.errorString();
        return result;
    }
    // Some files only learn their size as they are read (pipes, /proc).
    result.fileSize = bytes.size();
    if (result.fileSize > sizeLimit) {
        result.status = Status::TooLarge;
        return result;
    }

    TextCodec::DecodedText decoded = TextCodec::decode(bytes);
    bytes = QByteArray();
    if (decoded.looksBinary && binaryFiles == BinaryFiles::Refuse) {
        result.status = Status::Binary;
        return result;
    }
    result.decoded = std::move(decoded);
    return result;
}

WriteResult write(const QString &path, const QString &text, TextCodec::Encoding encoding,
                  TextCodec::LineEnding lineEnding)
{
    WriteResult result;
    using Status = WriteResult::Status;
    bool lossless = true;
    const QByteArray bytes = TextCodec::encode(text, encoding, lineEnding, &lossless);
    result.encoding = lossless ? encoding : TextCodec::Encoding::Utf8;
    result.encodingChanged = !lossless;

    // An unfinished QSaveFile removes its temporary file and never touches the old one.
    // Unbuffered: a buffered tail that fails to go out when the file is committed is not
    // reported, and a cut-off file would take the old one's place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        result.status = Status::CannotOpen;
        result.errorText = file.errorString();
        return result;
    }
    // A short write (disk full, size limit) sets no error; writing the rest brings it out.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size()) {
        result.status = Status::WriteFailed;
        result.errorText = file.errorString();
        return result;
    }
    if (!file.commit()) {
        result.status = Status::CommitFailed;
        result.errorText = file.errorString();
        return result;
    }
    return result;
}

} // namespace DocumentFile
