#include "platform/model/AtomicWrite.h"

#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>

#include <cerrno>
#include <climits>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace AtomicWrite {

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd = -1) : fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor() { reset(); }

    int get() const { return fd; }
    bool isOpen() const { return fd >= 0; }
    void reset(int next = -1)
    {
        if (fd >= 0)
            ::close(fd);
        fd = next;
    }
    // Closes now, for the error a close can bring (the last bytes not written after all).
    int close()
    {
        const int closed = std::exchange(fd, -1);
        return ::close(closed) == 0 ? 0 : errno;
    }

private:
    int fd = -1;
};

// The folder part and the last name of a path, split where the system splits it.
std::pair<QByteArray, QByteArray> split(const QByteArray &path)
{
    const qsizetype slash = path.lastIndexOf('/');
    if (slash < 0)
        return {QByteArrayLiteral("."), path};
    return {slash == 0 ? QByteArrayLiteral("/") : path.left(slash), path.mid(slash + 1)};
}

int openFolder(int from, const QByteArray &name)
{
    return ::openat(from, name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The file a save writes: its folder as the system resolved it (a link and a ".." after it
// lead where the system says, not where the spelling does) and its name in there. The file's
// own links are followed, as a save has always done: the link stays and the file it names
// takes the bytes.
struct Target
{
    Descriptor folder;
    QByteArray name;
    bool exists = false;
    struct stat info {};
};

constexpr int MaxLinks = 40;

int resolve(const QByteArray &path, Target &target)
{
    auto [folderName, name] = split(path);
    target.folder.reset(openFolder(AT_FDCWD, folderName));
    if (!target.folder.isOpen())
        return errno;
    for (int links = 0;; ++links) {
        if (name.isEmpty() || name == "." || name == "..")
            return EISDIR;
        if (::fstatat(target.folder.get(), name.constData(), &target.info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return errno;
            target.exists = false;
            break;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            break;
        }
        if (links == MaxLinks)
            return ELOOP;
        QByteArray link(PATH_MAX, '\0');
        const ssize_t size = ::readlinkat(target.folder.get(), name.constData(), link.data(), link.size());
        if (size < 0)
            return errno;
        if (size >= link.size())
            return ENAMETOOLONG;
        link.truncate(size);
        auto [linkFolder, linkName] = split(link);
        if (link.contains('/')) {
            const int next = openFolder(target.folder.get(), linkFolder);
            if (next < 0)
                return errno;
            target.folder.reset(next);
        }
        name = linkName;
    }
    target.name = name;
    if (target.exists && S_ISDIR(target.info.st_mode))
        return EISDIR;
    // A file that may not be written is not replaced by one that may.
    if (target.exists && ::faccessat(target.folder.get(), name.constData(), W_OK, 0) != 0)
        return errno;
    return 0;
}

// Short, so it fits beside a file whose own name takes all the system allows.
QByteArray temporaryName()
{
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = QByteArrayLiteral(".vede-");
    for (int i = 0; i < 6; ++i)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof letters) - 1)];
    return name;
}

constexpr int NameAttempts = 100;

Result failure(Status status, int error)
{
    return {status, qt_error_string(error)};
}

} // namespace

Result write(const QString &path, const QByteArray &bytes)
{
    const QByteArray systemPath = QFile::encodeName(path);
    // The system would read the name only up to a NUL, and write another file.
    if (systemPath.contains('\0'))
        return failure(Status::CannotOpen, EINVAL);
    Target target;
    if (const int error = resolve(systemPath, target))
        return failure(Status::CannotOpen, error);
    const int folder = target.folder.get();

    // An existing file's bits are set once the copy is ours alone; a new file gets the umask's.
    const mode_t mode = target.exists ? 0600 : 0666;
    // Unnamed until every byte is out, so a crash leaves nothing behind; a file system that
    // cannot make such a file gets a named copy, removed again on any failure.
    Descriptor file(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    int openError = file.isOpen() ? 0 : errno;
    QByteArray temporary;
    bool replaced = false;
    const auto removeTemporary = qScopeGuard([&] {
        if (!replaced && !temporary.isEmpty())
            ::unlinkat(folder, temporary.constData(), 0);
    });
    if (openError == EOPNOTSUPP || openError == EISDIR) {
        for (int attempt = 0; attempt < NameAttempts && !file.isOpen(); ++attempt) {
            const QByteArray name = temporaryName();
            file.reset(::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
            openError = file.isOpen() ? 0 : errno;
            if (file.isOpen())
                temporary = name;
            else if (openError != EEXIST)
                break;
        }
    }
    if (!file.isOpen())
        return failure(Status::CannotOpen, openError);
    if (target.exists)
        ::fchmod(file.get(), target.info.st_mode & 0777);

    // A short write (disk full, size limit) is followed by one that gives the reason.
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(file.get(), bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return failure(Status::WriteFailed, n < 0 ? errno : EIO);
        written += n;
    }
    // EINVAL: a file system that has nothing to sync.
    if (::fsync(file.get()) != 0 && errno != EINVAL)
        return failure(Status::WriteFailed, errno);

    if (temporary.isEmpty()) {
        const QByteArray self = "/proc/self/fd/" + QByteArray::number(file.get());
        for (int attempt = 0; attempt < NameAttempts && temporary.isEmpty(); ++attempt) {
            const QByteArray name = temporaryName();
            if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                temporary = name;
            else if (errno != EEXIST)
                return failure(Status::CommitFailed, errno);
        }
        if (temporary.isEmpty())
            return failure(Status::CommitFailed, EEXIST);
    }
    if (const int error = file.close())
        return failure(Status::WriteFailed, error);
    if (::renameat(folder, temporary.constData(), folder, target.name.constData()) != 0)
        return failure(Status::CommitFailed, errno);
    replaced = true;
    return {};
}

} // namespace AtomicWrite
