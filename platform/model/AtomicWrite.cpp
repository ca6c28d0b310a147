#include "platform/model/AtomicWrite.h"

#include "platform/model/SystemNames.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>

#include <dirent.h>
#include <grp.h>
#include <pwd.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/stat.h>
#include <sys/xattr.h>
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
    void release() { fd = -1; }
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

QByteArray procPath(int fd)
{
    return "/proc/self/fd/" + QByteArray::number(fd);
}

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
    // The file itself where the system led to it through a link of its own, with no folder or
    // name to reach it by (a deleted file held open, a memory file).
    Descriptor file;
};

constexpr int MaxLinks = 40;

// Not an error number: something under the name that is neither a file nor a folder.
constexpr int NotAFile = -1;

// The system's own rule for links in a sticky folder open to all: another user's link there is
// followed only where the folder is that user's, so a link planted in /tmp leads nowhere. The
// save follows links itself, past the system's check, and keeps the rule without it.
bool mayFollow(int folder, const struct stat &link)
{
    if (link.st_uid == ::geteuid())
        return true;
    struct stat info {};
    if (::fstat(folder, &info) != 0)
        return false;
    if ((info.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH))
        return true;
    return info.st_uid == link.st_uid;
}

// The system's own links (under /proc) are no paths: a process's root leads into its mount
// namespace, a descriptor's link to a file that may be deleted. Only the system follows them.
bool systemsOwnLinks(int folder)
{
    constexpr decltype(statfs::f_type) ProcFiles = 0x9fa0;
    struct statfs disk {};
    return ::fstatfs(folder, &disk) == 0 && disk.f_type == ProcFiles;
}

// The whole target of a link, read in the folder it stands in. 0 or the error.
int readLink(int folder, const QByteArray &name, QByteArray &link)
{
    link = QByteArray(PATH_MAX, '\0');
    const ssize_t size = ::readlinkat(folder, name.constData(), link.data(), size_t(link.size()));
    if (size < 0)
        return errno;
    if (size >= link.size())
        return ENAMETOOLONG;
    link.truncate(size);
    return 0;
}

// Opens the folder a path names from the folder from, following each link on the way itself,
// so that the rule for links in sticky folders holds for every link the save follows, a link
// standing for a folder too, whatever the system's own setting. links counts the links followed.
// -1 with errno set.
int openFolderFollowing(int from, const QByteArray &path, int &links)
{
    const bool fromRoot = path.startsWith('/');
    Descriptor at(::openat(fromRoot ? AT_FDCWD : from, fromRoot ? "/" : ".", O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!at.isOpen())
        return -1;
    // The names still to walk, the next one last.
    QList<QByteArray> pending = path.split('/');
    std::reverse(pending.begin(), pending.end());
    while (!pending.isEmpty()) {
        const QByteArray name = pending.takeLast();
        if (name.isEmpty() || name == ".")
            continue;
        struct stat info {};
        if (name != ".." && ::fstatat(at.get(), name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
            return -1;
        if (name != ".." && S_ISLNK(info.st_mode) && systemsOwnLinks(at.get())) {
            if (++links > MaxLinks || !mayFollow(at.get(), info)) {
                errno = links > MaxLinks ? ELOOP : EACCES;
                return -1;
            }
            const int next = ::openat(at.get(), name.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            if (next < 0)
                return -1;
            at.reset(next);
            continue;
        }
        if (name != ".." && S_ISLNK(info.st_mode)) {
            QByteArray link;
            int error = ++links > MaxLinks ? ELOOP : !mayFollow(at.get(), info) ? EACCES : readLink(at.get(), name, link);
            if (!error && link.startsWith('/')) {
                at.reset(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
                error = at.isOpen() ? 0 : errno;
            }
            if (error) {
                errno = error;
                return -1;
            }
            const QList<QByteArray> linkNames = link.split('/');
            for (auto part = linkNames.crbegin(); part != linkNames.crend(); ++part)
                pending << *part;
            continue;
        }
        const int next = ::openat(at.get(), name.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0)
            return -1;
        at.reset(next);
    }
    const int folder = at.get();
    at.release();
    return folder;
}

// The file the system's own link leads to, opened by the system: it is written where it is.
int resolveSystemsLink(Target &target, const QByteArray &name)
{
    target.file.reset(::openat(target.folder.get(), name.constData(), O_PATH | O_CLOEXEC));
    if (!target.file.isOpen())
        return errno;
    if (::fstat(target.file.get(), &target.info) != 0)
        return errno;
    target.folder.reset();
    target.exists = true;
    // Named for the copy of its old bytes as the system names it.
    QByteArray named;
    target.name = readLink(AT_FDCWD, procPath(target.file.get()), named) == 0 ? split(named).second : name;
    if (S_ISDIR(target.info.st_mode))
        return EISDIR;
    if (!S_ISREG(target.info.st_mode))
        return NotAFile;
    if (::faccessat(AT_FDCWD, procPath(target.file.get()).constData(), W_OK, AT_EACCESS) != 0)
        return errno;
    return 0;
}

int resolve(const QByteArray &path, Target &target)
{
    auto [folderName, name] = split(path);
    int links = 0;
    target.folder.reset(openFolderFollowing(AT_FDCWD, folderName, links));
    if (!target.folder.isOpen())
        return errno;
    for (;;) {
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
        if (++links > MaxLinks)
            return ELOOP;
        if (!mayFollow(target.folder.get(), target.info))
            return EACCES;
        if (systemsOwnLinks(target.folder.get()))
            return resolveSystemsLink(target, name);
        QByteArray link;
        if (const int error = readLink(target.folder.get(), name, link))
            return error;
        auto [linkFolder, linkName] = split(link);
        if (link.contains('/')) {
            const int next = openFolderFollowing(target.folder.get(), linkFolder, links);
            if (next < 0)
                return errno;
            target.folder.reset(next);
        }
        name = linkName;
    }
    target.name = name;
    if (target.exists && S_ISDIR(target.info.st_mode))
        return EISDIR;
    // A pipe or a device is written to, never replaced by a file.
    if (target.exists && !S_ISREG(target.info.st_mode))
        return NotAFile;
    // A file that may not be written is not replaced by one that may.
    if (target.exists && ::faccessat(target.folder.get(), name.constData(), W_OK, AT_EACCESS) != 0)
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

bool sameFile(const struct stat &one, const struct stat &other)
{
    return one.st_dev == other.st_dev && one.st_ino == other.st_ino;
}

// In the program's words: the save would write another file than the one the name stands for.
Result notTheFile()
{
    return {Status::CannotOpen, QStringLiteral("名前のたどる先のファイルが、システムの開くファイルと違うため、書き込みませんでした。")};
}

// A new file of our own in folder under a name of its own (after prefix, the last ownPart
// letters and digits of a temporary name), opened for writing; its name goes into name. -1 with
// errno set when none could be made.
int createNamed(int folder, mode_t mode, QByteArray &name, const QByteArray &prefix = {},
                qsizetype ownPart = -1)
{
    for (int attempt = 0; attempt < NameAttempts; ++attempt) {
        name = prefix + (ownPart < 0 ? temporaryName() : temporaryName().right(ownPart));
        const int fd = ::openat(folder, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0)
                name.clear();
            return fd;
        }
    }
    name.clear();
    errno = EEXIST;
    return -1;
}

// Writes all of bytes at offset; a short write (disk full, size limit) is followed by one that
// gives the reason. 0 or the error.
int writeAll(int fd, const char *bytes, qint64 size, qint64 offset)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t n = ::pwrite(fd, bytes + written, size_t(size - written), off_t(offset + written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        written += n;
    }
    return 0;
}

// Copies the first size bytes of one file into another. 0 or the error.
int copyBytes(int from, int to, qint64 size)
{
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (qint64 done = 0; done < size;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(qMin<qint64>(buffer.size(), size - done)), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : EIO;
        if (const int error = writeAll(to, buffer.constData(), n, done))
            return error;
        done += n;
    }
    return 0;
}

// Copies what reads of one file give to its end into another, however much the system said
// it holds (its own files give 0 or 4096), and counts it in copied. 0 or the error.
int copyToEnd(int from, int to, qint64 &copied)
{
    QByteArray buffer(1 << 16, Qt::Uninitialized);
    for (copied = 0;;) {
        const ssize_t n = ::pread(from, buffer.data(), size_t(buffer.size()), off_t(copied));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : 0;
        if (const int error = writeAll(to, buffer.constData(), n, copied))
            return error;
        copied += n;
    }
}

// EINVAL: a file system that has nothing to sync.
int flush(int fd)
{
    return ::fsync(fd) != 0 && errno != EINVAL ? errno : 0;
}

// Gives the copy the file's extended attributes, its access list among them. False when one
// could not be given.
bool copyAttributes(int file, int copy)
{
    const QByteArray source = procPath(file);
    QByteArray names(4096, '\0');
    ssize_t size;
    while ((size = ::listxattr(source.constData(), names.data(), size_t(names.size()))) < 0 && errno == ERANGE)
        names.resize(names.size() * 4);
    if (size < 0)
        return errno == ENOTSUP;
    QByteArray value;
    for (qsizetype at = 0; at < size; at = names.indexOf('\0', at) + 1) {
        const char *name = names.constData() + at;
        ssize_t length;
        value.resize(1024);
        while ((length = ::getxattr(source.constData(), name, value.data(), size_t(value.size()))) < 0
               && errno == ERANGE)
            value.resize(value.size() * 4);
        if (length < 0 || ::fsetxattr(copy, name, value.constData(), size_t(length), 0) != 0)
            return false;
    }
    return true;
}

// A copy made in a folder with a default access list gets that list; the file's own list (given
// by copyAttributes) is the only one it keeps, and a file with none stays without. False when
// the inherited list could not be taken off.
bool dropInheritedAccessList(int file, int copy)
{
    static const char list[] = "system.posix_acl_access";
    if (::getxattr(procPath(file).constData(), list, nullptr, 0) >= 0)
        return true;
    if (errno != ENODATA)
        return errno == ENOTSUP;
    return ::fremovexattr(copy, list) == 0 || errno == ENODATA;
}

// Makes the copy the file's twin in all a user sees of it: owner, group, mode and extended
// attributes. False when the system does not let it be (another's file, a group the user is not in).
bool makeTwin(int copy, int file, const struct stat &info)
{
    struct stat made {};
    if (::fstat(copy, &made) != 0)
        return false;
    if ((made.st_uid != info.st_uid || made.st_gid != info.st_gid)
        && ::fchown(copy, info.st_uid, info.st_gid) != 0)
        return false;
    if (!copyAttributes(file, copy) || !dropInheritedAccessList(file, copy))
        return false;
    // After the owner: a change of owner takes away the set-id bits.
    if (::fchmod(copy, info.st_mode & 07777) != 0 || ::fstat(copy, &made) != 0)
        return false;
    return (made.st_mode & 07777) == (info.st_mode & 07777);
}

// The file system a file is on, by the id the system gives it, which stays across restarts (from
// its UUID on ext4 and btrfs) where the device number may not (a btrfs subvolume's is handed out
// at mount time); its device where the system gives no id.
quint64 diskOf(const struct statfs &disk, const struct stat &info)
{
    quint64 id = 0;
    static_assert(sizeof disk.f_fsid == sizeof id);
    std::memcpy(&id, &disk.f_fsid, sizeof id);
    return id ? id : quint64(info.st_dev);
}

quint64 diskOf(int file, const struct stat &info)
{
    struct statfs disk {};
    return ::fstatfs(file, &disk) == 0 ? diskOf(disk, info) : quint64(info.st_dev);
}

// A copy of a file's old bytes is named after the file: the first bytes of its name (cut where a
// character begins, so the copy's name fits beside any name), then its file system and inode,
// which a write in place keeps, so that the file's next opening finds the copy a save cut off
// left under any of the file's names, in the cache and temporary folders too, where files of
// other disks leave theirs. Then six letters and digits of its own.
QByteArray keptMark(quint64 disk, ino_t inode)
{
    return ".vede-" + QByteArray::number(disk, 36) + '-' + QByteArray::number(quint64(inode), 36) + '-';
}

QByteArray keptNamePart(const QByteArray &fileName)
{
    qsizetype length = qMin<qsizetype>(fileName.size(), 32);
    while (length > 0 && length < fileName.size() && (uchar(fileName[length]) & 0xC0) == 0x80)
        --length;
    return fileName.left(length);
}

QByteArray keptPrefix(const QByteArray &fileName, quint64 disk, ino_t inode)
{
    return '.' + keptNamePart(fileName) + keptMark(disk, inode);
}

// The copy that is to take an existing file's place is named after the file the same way, where
// the file system gives it a name before it is whole, so that a save cut off before the copy
// took the file's place leaves the text it was writing where the file's next opening finds it.
QByteArray writtenMark(quint64 disk, ino_t inode)
{
    return keptMark(disk, inode) + "new-";
}

QByteArray writtenPrefix(const QByteArray &fileName, quint64 disk, ino_t inode)
{
    return '.' + keptNamePart(fileName) + writtenMark(disk, inode);
}

constexpr qsizetype KeptOwnPart = 6;

// What the copy road came to: done (well or not), or a file that must be written in place.
struct CopyOutcome
{
    Result result;
    bool inPlace = false;
};

// The bytes go to a copy, made like the file, that a rename puts in its place.
CopyOutcome replaceWithCopy(const Target &target, const QByteArray &bytes)
{
    const int folder = target.folder.get();
    CopyOutcome outcome;
    // An existing file whose copy cannot be made its twin here is written in place instead.
    const auto inPlace = [&outcome] {
        outcome.inPlace = true;
        return outcome;
    };
    const auto failed = [&outcome](Status status, int error) {
        outcome.result = failure(status, error);
        return outcome;
    };

    Descriptor original;
    if (target.exists) {
        original.reset(::openat(folder, target.name.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
        if (!original.isOpen())
            return failed(Status::CannotOpen, errno);
        struct stat opened {};
        if (::fstat(original.get(), &opened) != 0)
            return failed(Status::CannotOpen, errno);
        if (!sameFile(opened, target.info)) {
            outcome.result = notTheFile();
            return outcome;
        }
    }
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
    const QByteArray prefix = target.exists
        ? writtenPrefix(target.name, diskOf(original.get(), target.info), target.info.st_ino) : QByteArray();
    const qsizetype ownPart = target.exists ? KeptOwnPart : -1;
    if (openError == EOPNOTSUPP || openError == EISDIR) {
        file.reset(createNamed(folder, mode, temporary, prefix, ownPart));
        openError = file.isOpen() ? 0 : errno;
    }
    if (!file.isOpen())
        return target.exists ? inPlace() : failed(Status::CannotOpen, openError);
    if (target.exists && !makeTwin(file.get(), original.get(), target.info))
        return inPlace();

    if (const int error = writeAll(file.get(), bytes.constData(), bytes.size(), 0))
        return failed(Status::WriteFailed, error);
    if (const int error = flush(file.get()))
        return failed(Status::WriteFailed, error);

    if (temporary.isEmpty()) {
        const QByteArray self = procPath(file.get());
        for (int attempt = 0; attempt < NameAttempts && temporary.isEmpty(); ++attempt) {
            const QByteArray name = prefix + (ownPart < 0 ? temporaryName() : temporaryName().right(ownPart));
            if (::linkat(AT_FDCWD, self.constData(), folder, name.constData(), AT_SYMLINK_FOLLOW) == 0)
                temporary = name;
            else if (errno != EEXIST)
                return failed(Status::CommitFailed, errno);
        }
        if (temporary.isEmpty())
            return failed(Status::CommitFailed, EEXIST);
    }
    if (const int error = file.close())
        return failed(Status::WriteFailed, error);
    if (::renameat(folder, temporary.constData(), folder, target.name.constData()) != 0) {
        const int error = errno;
        // A sticky folder keeps another's file from being replaced, a mount point from being
        // renamed over; the file itself may still be written.
        if (target.exists && (error == EPERM || error == EACCES || error == EBUSY || error == EXDEV))
            return inPlace();
        return failed(Status::CommitFailed, error);
    }
    replaced = true;
    return outcome;
}

// The user's own folder for the copy of a file whose folder takes none.
QString cacheFolderName()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::homePath() + QStringLiteral("/.cache");
    return cache + QStringLiteral("/vede");
}

int openCacheFolder()
{
    const QString cache = cacheFolderName();
    const QByteArray folder = QFile::encodeName(cache);
    // Only the user's: the copy holds the text.
    QDir().mkpath(cache.section(QLatin1Char('/'), 0, -2));
    ::mkdir(folder.constData(), 0700);
    return ::open(folder.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
}

// The full name of a folder we hold, for the user.
QString folderNameOf(int folder)
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t size = ::readlink(procPath(folder).constData(), path.data(), size_t(path.size()));
    return size <= 0 ? QString() : QFile::decodeName(path.left(size));
}


// A new copy for the old bytes, only the user's, in folder under prefix and a part of its own;
// its name goes into name. -1 with errno set when none could be made.
int createKept(int folder, const QByteArray &prefix, QByteArray &name)
{
    return createNamed(folder, 0600, name, prefix, KeptOwnPart);
}

// The file's owner may read the copy of its old bytes beside it, also where another user saved
// it: root gives it to them, another user adds them to its access list. Where neither can be,
// the copy stays the saver's alone.
void showToOwner(int copy, const struct stat &info)
{
    const uid_t self = ::geteuid();
    if (info.st_uid == self)
        return;
    if (self == 0) {
        [[maybe_unused]] const int given = ::fchown(copy, info.st_uid, info.st_gid);
        return;
    }
    // The system's layout: a header, then tag, permissions and id for each entry, in tag order.
    struct Entry { quint16 tag; quint16 permissions; quint32 id; };
    const Entry entries[] = {
        {0x01, 6, quint32(-1)},          // the saver, who owns the copy
        {0x02, 4, quint32(info.st_uid)}, // the file's owner
        {0x04, 0, quint32(-1)},          // the group
        {0x10, 4, quint32(-1)},          // the mask
        {0x20, 0, quint32(-1)},          // others
    };
    QByteArray list;
    const quint32 version = 2;
    list.append(reinterpret_cast<const char *>(&version), sizeof version);
    list.append(reinterpret_cast<const char *>(entries), sizeof entries);
    ::fsetxattr(copy, "system.posix_acl_access", list.constData(), size_t(list.size()), 0);
}

// The full name of a file in a folder we hold, for the user.
QString nameIn(int folder, const QByteArray &name)
{
    QByteArray path(PATH_MAX, '\0');
    const ssize_t size = ::readlink(procPath(folder).constData(), path.data(), size_t(path.size()));
    if (size <= 0)
        return QFile::decodeName(name);
    path.truncate(size);
    return QFile::decodeName(path + '/' + name);
}

// A whole copy of the old bytes, flushed, kept until the file is written.
struct Keeper
{
    Descriptor folder;
    QByteArray name;
    Descriptor file;
    QStringList tried;  // the places where no copy could be made, and why, for the user
    bool cloned = false; // shares the file's blocks, so that a clone can put them back
    qint64 size = 0;     // the old bytes it holds

    // Beside the file where its folder allows, else in the user's cache, else in the temporary
    // folder. 0 or the last error.
    int take(const Target &target, int from, const struct stat &info)
    {
        const QByteArray prefix = keptPrefix(target.name, diskOf(from, info), info.st_ino);
        int error = 0;
        for (int place = target.folder.isOpen() ? 0 : 1; place < 3; ++place) {
            const QString where = place == 0 ? folderNameOf(target.folder.get())
                                  : place == 1 ? cacheFolderName() : QDir::tempPath();
            folder.reset(place == 0 ? ::fcntl(target.folder.get(), F_DUPFD_CLOEXEC, 0)
                         : place == 1 ? openCacheFolder() : openFolder(AT_FDCWD, QFile::encodeName(where)));
            if (folder.isOpen())
                file.reset(createKept(folder.get(), prefix, name));
            error = folder.isOpen() && file.isOpen() ? 0 : errno;
            if (!error && place == 0)
                showToOwner(file.get(), info);
            // A clone on a copy-on-write file system takes no room, and is whole or not made.
            cloned = !error && ::ioctl(file.get(), FICLONE, from) == 0;
            struct stat made {};
            if (cloned)
                error = ::fstat(file.get(), &made) == 0 ? 0 : errno;
            size = made.st_size;
            if (!error && !cloned)
                error = copyToEnd(from, file.get(), size);
            if (!error)
                error = flush(file.get());
            if (!error)
                return 0;
            // The temporary folder may be the file's own.
            const QString reason = QStringLiteral("「%1」：%2").arg(SystemNames::quoted(where), qt_error_string(error));
            if (!tried.contains(reason))
                tried << reason;
            remove();
        }
        return error;
    }
    void remove()
    {
        if (file.isOpen())
            ::unlinkat(folder.get(), name.constData(), 0);
        file.reset();
    }
};

// Leaves the file as it was before the save in all the system shows of it: its length, the room
// it takes (a reservation past its end is given back with the tail) and, where the user may set
// it, its time of change, which the writing moved and by which the next save would take the
// file for one another program wrote. False where its time could not be set back (only the
// owner may set it).
bool asItWas(int file, const struct stat &info)
{
    struct stat now {};
    if (::fstat(file, &now) != 0)
        return false;
    if (now.st_size != info.st_size || now.st_blocks > info.st_blocks) {
        [[maybe_unused]] const int cut = ::ftruncate(file, info.st_size);
    }
    if (::fstat(file, &now) != 0)
        return false;
    if (now.st_mtim.tv_sec != info.st_mtim.tv_sec || now.st_mtim.tv_nsec != info.st_mtim.tv_nsec) {
        const struct timespec times[2] = {{0, UTIME_OMIT}, info.st_mtim};
        return ::futimens(file, times) == 0;
    }
    return true;
}

// Puts the old bytes back from their copy. Where both are on one copy-on-write file system the
// file takes the copy's blocks, which needs no room that a full disk would refuse; elsewhere the
// bytes are written over the new ones. 0 or the error; timeKept tells whether the file's time
// could be set back too.
int putBack(int file, int copy, qint64 size, const struct stat &info, bool &timeKept)
{
    // Cut first: a clone takes a tail that ends inside a block only at the file's end.
    if (::ftruncate(file, off_t(size)) != 0)
        return errno;
    if (::ioctl(file, FICLONE, copy) != 0) {
        if (const int error = copyBytes(copy, file, size))
            return error;
    }
    timeKept = asItWas(file, info);
    return flush(file);
}

constexpr decltype(statfs::f_type) CopyOnWrite = 0x9123683E;  // btrfs

bool copyOnWrite(int file)
{
    struct statfs disk {};
    return ::fstatfs(file, &disk) == 0 && disk.f_type == CopyOnWrite;
}

// Whether the file system has room to write size bytes anew over the file: always, but where it
// writes every block anew (btrfs), where its free room must hold them all.
bool roomToRewrite(int file, qint64 size)
{
    struct statfs disk {};
    if (::fstatfs(file, &disk) != 0 || disk.f_type != CopyOnWrite)
        return true;
    return qint64(disk.f_bavail) * qint64(disk.f_bsize) >= size;
}

// Writes into the file itself, so it stays the very file it was (its other names, owner,
// group, access list). The old bytes are copied first and put back if the write fails.
Result writeInPlace(const Target &target, const QByteArray &bytes)
{
    Descriptor file(target.file.isOpen()
                        ? ::open(procPath(target.file.get()).constData(), O_RDWR | O_CLOEXEC)
                        : ::openat(target.folder.get(), target.name.constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC));
    if (!file.isOpen())
        return failure(Status::CannotOpen, errno);
    struct stat info {};
    if (::fstat(file.get(), &info) != 0)
        return failure(Status::CannotOpen, errno);
    if (!S_ISREG(info.st_mode))
        return failure(Status::CannotOpen, EINVAL);
    if (Testing::givenSize)
        info.st_size = off_t(Testing::givenSize(qint64(info.st_size)));
    // The very file the name led to, before its first byte changes.
    if (!sameFile(info, target.info))
        return notTheFile();

    // The room the new text needs, before its first byte lands and before the copy of the old
    // bytes takes any: a full disk stops here.
    bool reserved = false;
    if (!bytes.isEmpty()) {
        reserved = ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, 0, off_t(bytes.size())) == 0;
        if (!reserved && errno != EOPNOTSUPP && errno != ENOSYS) {
            // A reservation that fails partway keeps what it took.
            Result result = failure(Status::WriteFailed, errno);
            result.timeMoved = !asItWas(file.get(), info);
            return result;
        }
    }

    Keeper old;
    if (old.take(target, file.get(), info) != 0) {
        Result result{Status::CannotOpen, QStringLiteral("元の内容の控えを作れる場所がありませんでした。\n")
                                              + old.tried.join(QLatin1Char('\n'))};
        result.timeMoved = reserved && !asItWas(file.get(), info);
        return result;
    }
    auto removeOld = qScopeGuard([&old] { old.remove(); });
    // On a copy-on-write file system every block rewritten takes new room, which the reservation
    // does not hold; where the old blocks cannot come back by a clone, a disk without room for
    // the whole text stops the save before its first byte.
    if (!old.cloned && !roomToRewrite(file.get(), bytes.size())) {
        Result result = failure(Status::WriteFailed, ENOSPC);
        result.timeMoved = reserved && !asItWas(file.get(), info);
        return result;
    }

    const auto unchanged = [&](int error) {
        Result result = failure(Status::WriteFailed, error);
        result.timeMoved = !asItWas(file.get(), info);
        return result;
    };
    // On a copy-on-write disk whose free room a quota may hold back where statfs does not show it,
    // the new text goes first to a file of its own beside the copy, and the file then takes its
    // blocks by a clone: a quota or a full disk stops the save before the file changes. (Once a
    // quota is reached, neither a cut nor a clone of the old blocks back is let through.)
    Descriptor fresh(old.cloned && !bytes.isEmpty() && copyOnWrite(file.get())
                         ? ::openat(old.folder.get(), ".", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600) : -1);
    int error = 0;
    if (fresh.isOpen()) {
        error = writeAll(fresh.get(), bytes.constData(), bytes.size(), 0);
        if (!error)
            error = flush(fresh.get());
        // A clone ends inside a block only at the file's end.
        if (!error && bytes.size() < qint64(info.st_size) && ::ftruncate(file.get(), off_t(bytes.size())) != 0)
            error = errno;
        if (error)
            return unchanged(error);
        // Where the file system will not make this clone, the bytes are written over the file's,
        // the copy still there to put the old ones back.
        if (::ioctl(file.get(), FICLONE, fresh.get()) != 0)
            error = writeAll(file.get(), bytes.constData(), bytes.size(), 0);
    } else {
        error = writeAll(file.get(), bytes.constData(), bytes.size(), 0);
    }
    if (!error && ::ftruncate(file.get(), off_t(bytes.size())) != 0)
        error = errno;
    if (!error)
        error = flush(file.get());
    if (!error)
        error = file.close();
    if (!error)
        return {};

    Result result = failure(Status::WriteFailed, error);
    bool timeKept = true;
    if (!file.isOpen() || putBack(file.get(), old.file.get(), old.size, info, timeKept) != 0) {
        removeOld.dismiss();
        result.errorText += QStringLiteral("\n元の内容は「%1」に残してあります。").arg(nameIn(old.folder.get(), old.name));
    } else {
        result.timeMoved = !timeKept;
    }
    return result;
}

// Does nothing: caught, the signal no longer ends the program, and the write gives EFBIG.
void sizeLimitReached(int) {}

// A write past the process's file-size limit fails as a full disk does. Left at its default,
// the signal the system sends with it would end the program, every unsaved window with it.
// Caught rather than ignored, so the programs this one starts get the default back.
void catchSizeLimit()
{
    struct sigaction current {};
    if (::sigaction(SIGXFSZ, nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
        return;
    struct sigaction caught {};
    caught.sa_handler = sizeLimitReached;
    sigemptyset(&caught.sa_mask);
    caught.sa_flags = SA_RESTART;
    ::sigaction(SIGXFSZ, &caught, nullptr);
}

// In the program's words: the system has no reason for this.
Result notAFile()
{
    return {Status::CannotOpen, QStringLiteral("ファイルではありません（パイプや装置など）。")};
}

// Whether namePart, as a copy's name holds a name, stands for one of the file's names in its
// folder.
bool isNameOf(const QByteArray &namePart, const QByteArray &fileName, const QByteArray &folder,
              const struct stat &info)
{
    if (keptNamePart(fileName) == namePart)
        return true;
    DIR *entries = ::opendir(folder.constData());
    if (!entries)
        return false;
    const auto close = qScopeGuard([entries] { ::closedir(entries); });
    while (const dirent *entry = ::readdir(entries)) {
        struct stat other {};
        if (entry->d_ino == info.st_ino && keptNamePart(entry->d_name) == namePart
            && ::fstatat(::dirfd(entries), entry->d_name, &other, AT_SYMLINK_NOFOLLOW) == 0
            && other.st_dev == info.st_dev && other.st_ino == info.st_ino)
            return true;
    }
    return false;
}

// Whether the copy was written after the file came into being; where the system keeps no time
// of birth, it may have been.
bool madeAfter(const struct statx &copy, const struct statx &file)
{
    if (!(file.stx_mask & STATX_BTIME))
        return true;
    const struct statx_timestamp &made = copy.stx_mtime;
    return made.tv_sec > file.stx_btime.tv_sec
        || (made.tv_sec == file.stx_btime.tv_sec && made.tv_nsec >= file.stx_btime.tv_nsec);
}

// The groups the account database gives a user; none for an id that names no account.
QList<gid_t> groupsOf(uid_t user)
{
    struct passwd entry {};
    struct passwd *found = nullptr;
    QByteArray buffer(16384, '\0');
    if (::getpwuid_r(user, &entry, buffer.data(), size_t(buffer.size()), &found) != 0 || !found)
        return {};
    QList<gid_t> groups(64);
    int count = int(groups.size());
    if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0) {
        groups.resize(count);
        if (::getgrouplist(found->pw_name, found->pw_gid, groups.data(), &count) < 0)
            return {found->pw_gid};
    }
    groups.resize(count);
    return groups;
}

// Whether the user could write the file, as the system judges a user who is neither its owner
// nor root: by its access list where it has one (a named user's entry first, then any of the
// user's groups, each within the mask), else by its group's and everyone's bits. The user's
// groups are the account database's.
bool accessListLetsWrite(uid_t user, const QByteArray &file, const struct stat &info)
{
    constexpr quint16 Write = 2;
    const QList<gid_t> groups = groupsOf(user);
    struct Entry { quint16 tag; quint16 permissions; quint32 id; };
    QByteArray list(4 + 64 * sizeof(Entry), '\0');
    const ssize_t size = ::getxattr(file.constData(), "system.posix_acl_access", list.data(), size_t(list.size()));
    if (size < qsizetype(4 + sizeof(Entry))) {
        if (groups.contains(info.st_gid))
            return info.st_mode & S_IWGRP;
        return info.st_mode & S_IWOTH;
    }
    QList<Entry> entries((size - 4) / qsizetype(sizeof(Entry)));
    std::memcpy(entries.data(), list.constData() + 4, size_t(entries.size()) * sizeof(Entry));
    quint16 mask = 7;
    for (const Entry &entry : entries)
        if (entry.tag == 0x10)
            mask = entry.permissions;
    for (const Entry &entry : entries)
        if (entry.tag == 0x02 && entry.id == user)
            return entry.permissions & mask & Write;
    bool inAGroup = false;
    for (const Entry &entry : entries) {
        const bool member = (entry.tag == 0x04 && groups.contains(info.st_gid))
            || (entry.tag == 0x08 && groups.contains(gid_t(entry.id)));
        if (!member)
            continue;
        if (entry.permissions & mask & Write)
            return true;
        inAGroup = true;
    }
    if (inAGroup)
        return false;
    for (const Entry &entry : entries)
        if (entry.tag == 0x20)
            return entry.permissions & Write;
    return false;
}

// Whether the copy's owner could have written the file it was made of: its owner, root, the
// user where the system lets them write it now, or another its access list or group lets.
bool mayHaveWritten(uid_t user, const QByteArray &file, const struct stat &info)
{
    if (user == info.st_uid || user == 0)
        return true;
    if (user == ::geteuid())
        return ::faccessat(AT_FDCWD, file.constData(), W_OK, AT_EACCESS) == 0;
    return accessListLetsWrite(user, file, info);
}

} // namespace

Result write(const QString &path, const QByteArray &bytes)
{
    catchSizeLimit();
    const QByteArray systemPath = QFile::encodeName(path);
    // The system would read the name only up to a NUL, and write another file.
    if (systemPath.contains('\0'))
        return failure(Status::CannotOpen, EINVAL);
    // The file the system finds under the name, which the save must write and no other.
    struct stat seen {};
    const int seenError = ::stat(systemPath.constData(), &seen) == 0 ? 0 : errno;
    Target target;
    if (const int error = resolve(systemPath, target))
        return error == NotAFile ? notAFile() : failure(Status::CannotOpen, error);
    if (target.exists ? seenError || !sameFile(seen, target.info) : seenError != ENOENT)
        return seenError && seenError != ENOENT ? failure(Status::CannotOpen, seenError) : notTheFile();

    // What saves of the file cut off midway left ends with this one, where it goes well.
    const QStringList left = target.exists ? keptByCutOffSave(path) + writtenByCutOffSave(path) : QStringList();
    const auto leftGoes = [&left](const Result &result) {
        if (result.status == Status::Ok)
            for (const QString &copy : left)
                ::unlink(QFile::encodeName(copy).constData());
        return result;
    };

    // A file with other names is written in place, so that all of them show the new text; so is
    // one the system reached with no folder to put a copy in.
    if (!target.file.isOpen() && (!target.exists || target.info.st_nlink == 1)) {
        const CopyOutcome replaced = replaceWithCopy(target, bytes);
        if (!replaced.inPlace)
            return leftGoes(replaced.result);
    }
    return leftGoes(writeInPlace(target, bytes));
}

namespace {

// The files a save of path cut off midway left in the places given (the file's own folder as
// an empty name), named after the file by the mark that markOf gives for its file system and
// inode.
QStringList leftByCutOffSave(const QString &path, QByteArray (*markOf)(quint64, ino_t),
                             const QList<QByteArray> &places)
{
    const QByteArray systemPath = QFile::encodeName(path);
    char *resolved = systemPath.contains('\0') ? nullptr : ::realpath(systemPath.constData(), nullptr);
    if (!resolved)
        return {};
    const QByteArray file(resolved);
    ::free(resolved);
    struct stat info {};
    struct stat seen {};
    struct statx born {};
    struct statfs disk {};
    // The name's own file, as the system opens it: a link under /proc spells another.
    if (::stat(file.constData(), &info) != 0 || !S_ISREG(info.st_mode) || ::stat(systemPath.constData(), &seen) != 0
        || !sameFile(info, seen)
        || ::statx(AT_FDCWD, file.constData(), 0, STATX_BTIME, &born) != 0 || ::statfs(file.constData(), &disk) != 0)
        return {};
    const auto [fileFolder, fileName] = split(file);
    const QByteArray mark = markOf(diskOf(disk, info), info.st_ino);

    QStringList left;
    QList<std::pair<dev_t, ino_t>> listed;
    for (const QByteArray &given : places) {
        const QByteArray place = given.isEmpty() ? fileFolder : given;
        DIR *folder = ::opendir(place.constData());
        if (!folder)
            continue;
        const auto close = qScopeGuard([folder] { ::closedir(folder); });
        // The temporary folder may be the file's own.
        struct stat seen {};
        if (::fstat(::dirfd(folder), &seen) != 0 || listed.contains(std::pair(seen.st_dev, seen.st_ino)))
            continue;
        listed << std::pair(seen.st_dev, seen.st_ino);
        while (const dirent *entry = ::readdir(folder)) {
            const QByteArrayView entryName(entry->d_name);
            if (!entryName.startsWith('.') || entryName.size() < 1 + mark.size() + KeptOwnPart
                || entryName.chopped(KeptOwnPart).last(mark.size()) != mark)
                continue;
            const QByteArray namePart = entryName.sliced(1, entryName.size() - 1 - mark.size() - KeptOwnPart).toByteArray();
            struct statx copy {};
            if (::statx(::dirfd(folder), entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS, &copy) != 0
                || !S_ISREG(copy.stx_mode))
                continue;
            // Made of this very file: one of its names, and written after the file came to be
            // (a file that got the inode of one deleted is younger than the deleted one's copy).
            if (!isNameOf(namePart, fileName, fileFolder, info) || !madeAfter(copy, born))
                continue;
            // Not put there by who could not have written the file itself.
            if (!mayHaveWritten(copy.stx_uid, file, info))
                continue;
            left << QFile::decodeName(place + (place.endsWith('/') ? "" : "/") + entryName.toByteArray());
        }
    }
    return left;
}

} // namespace

QStringList keptByCutOffSave(const QString &path)
{
    return leftByCutOffSave(path, keptMark, {QByteArray(), QFile::encodeName(cacheFolderName()),
                                             QFile::encodeName(QDir::tempPath())});
}

QStringList writtenByCutOffSave(const QString &path)
{
    return leftByCutOffSave(path, writtenMark, {QByteArray()});
}

} // namespace AtomicWrite
