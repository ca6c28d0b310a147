#include "platform/model/AtomicWrite.h"

#include <QSaveFile>

namespace AtomicWrite {

Result write(const QString &path, const QByteArray &bytes)
{
    // Unbuffered: a buffered tail that fails to go out at commit is not reported, and a
    // cut-off file would take the old one's place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {Status::CannotOpen, file.errorString()};
    // A short write (disk full, size limit) sets no error; writing the rest brings it out.
    qint64 written = 0;
    while (written < bytes.size()) {
        const qint64 n = file.write(bytes.constData() + written, bytes.size() - written);
        if (n <= 0)
            break;
        written += n;
    }
    if (written != bytes.size())
        return {Status::WriteFailed, file.errorString()};
    if (!file.commit())
        return {Status::CommitFailed, file.errorString()};
    return {};
}

} // namespace AtomicWrite
