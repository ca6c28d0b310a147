#include "platform/model/AtomicWrite.h"
#include "support/Documents.h"
#include "support/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <linux/fs.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <sys/mount.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace AtomicWrite {
char *toString(Status s)
{
    static const char *const names[] = {"Ok", "CannotOpen", "WriteFailed", "CommitFailed"};
    return qstrdup(names[int(s)]);
}
} // namespace AtomicWrite

namespace {

using AtomicWrite::Status;

QStringList entries(const QString &folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System
                                               | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

mode_t modeOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

struct stat statOf(const QString &path)
{
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    return info;
}

bool changeOwner(const QString &path, uid_t user, gid_t group, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), user, group) == 0 && ::chmod(name.constData(), mode) == 0;
}

// Ids no account on the machine needs to have: the system takes any number.
constexpr uid_t User = 48101;
constexpr uid_t OtherUser = 48102;
constexpr gid_t UserGroup = 48101;
constexpr gid_t OtherGroup = 48102;
constexpr gid_t SharedGroup = 48150;

// Runs work in a child process and brings back what write() answered there. The child ends
// within ten seconds or is killed, and its row fails.
AtomicWrite::Result inChild(const std::function<AtomicWrite::Result()> &work)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return {Status::CannotOpen, QStringLiteral("<no pipe>")};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        const AtomicWrite::Result written = work();
        const QByteArray answer = QByteArray::number(int(written.status)) + ' ' + written.errorText.toUtf8();
        ::_exit(::write(channel[1], answer.constData(), size_t(answer.size())) == answer.size() ? 0 : 4);
    }
    ::close(channel[1]);
    QByteArray answer;
    for (int waited = 0; waited < 200; ++waited) {
        int status = 0;
        if (::waitpid(child, &status, WNOHANG) == child) {
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0)
                answer.append(buffer, n);
            ::close(channel[0]);
            const qsizetype space = answer.indexOf(' ');
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || space < 0)
                return {Status::CannotOpen, QStringLiteral("<the child ended with %1>").arg(status)};
            return {Status(answer.left(space).toInt()), QString::fromUtf8(answer.mid(space + 1))};
        }
        QThread::msleep(50);
    }
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(channel[0]);
    return {Status::CannotOpen, QStringLiteral("<the child hung>")};
}

// Makes this process the user User, in its own group and SharedGroup, with its cache folder at
// cache and, where one is given, its temporary folder at temporary.
void becomeUser(const QString &cache, const QString &temporary = {})
{
    const gid_t groups[] = {UserGroup, SharedGroup};
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    if (!temporary.isEmpty())
        qputenv("TMPDIR", QFile::encodeName(temporary));
    if (::setgroups(2, groups) != 0 || ::setgid(UserGroup) != 0 || ::setuid(User) != 0)
        ::_exit(3);
}

// An account of the system's (not root) and the group the account database puts it in: the one
// kind of user the file's group is judged to let write, where the save's copy is believed. None
// where the machine has no such account.
std::optional<std::pair<uid_t, gid_t>> accountInItsGroup()
{
    std::optional<std::pair<uid_t, gid_t>> found;
    ::setpwent();
    while (const struct passwd *entry = ::getpwent()) {
        if (entry->pw_uid != 0 && entry->pw_gid != 0 && ::getgrgid(entry->pw_gid)) {
            found = std::pair(entry->pw_uid, entry->pw_gid);
            break;
        }
    }
    ::endpwent();
    return found;
}

// Makes this process the user of the ids given, in that group alone, with its cache at cache.
void becomeAccount(const QString &cache, uid_t user, gid_t group)
{
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    if (::setgroups(1, &group) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
        ::_exit(3);
}

// write() as the user User (becomeUser).
AtomicWrite::Result writeAsUser(const QString &path, const QByteArray &bytes, const QString &cache,
                                const QString &temporary = {})
{
    return inChild([&] {
        becomeUser(cache, temporary);
        return AtomicWrite::write(path, bytes);
    });
}

// A folder that User owns, for its cache.
QString cacheFor(const QTemporaryDir &dir)
{
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QDir().mkpath(cache);
    if (!changeOwner(cache, User, UserGroup, 0700))
        return {};
    return cache;
}

// A folder of the test's own that other users can reach. The tests run with a private TMPDIR
// (0700), which keeps every other user out of all that lies under it; the system's shared
// temporary folder takes the test's folder then.
std::optional<QTemporaryDir> reachableFolder()
{
    QString base = QDir::tempPath();
    for (QString at = base; at.size() > 1; at = QFileInfo(at).path()) {
        if (!(statOf(at).st_mode & S_IXOTH)) {
            base = QStringLiteral("/tmp");
            break;
        }
    }
    std::optional<QTemporaryDir> folder(std::in_place, base + QStringLiteral("/tst_atomicwrite-XXXXXX"));
    if (!folder->isValid() || !changeOwner(folder->path(), 0, 0, 0755))
        return std::nullopt;
    return folder;
}

// Counts what is made in a folder while it lives: a temporary copy that appears there even for
// a moment is seen.
class MadeIn
{
public:
    explicit MadeIn(const QString &folder)
        : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd >= 0)
            ::inotify_add_watch(fd, QFile::encodeName(folder).constData(), IN_CREATE | IN_MOVED_TO);
    }
    ~MadeIn()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool watching() const { return fd >= 0; }
    // The names made since the watch began.
    QStringList names() const
    {
        QStringList made;
        alignas(inotify_event) char buffer[4096];
        ssize_t n;
        while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0)
                    made << QFile::decodeName(event->name);
                at += sizeof(inotify_event) + event->len;
            }
        }
        return made;
    }

private:
    int fd = -1;
};

// Whether a file's bytes were written while it is watched.
class WrittenTo
{
public:
    explicit WrittenTo(const QString &path)
        : fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        if (fd >= 0)
            ::inotify_add_watch(fd, QFile::encodeName(path).constData(), IN_MODIFY);
    }
    ~WrittenTo()
    {
        if (fd >= 0)
            ::close(fd);
    }
    bool watching() const { return fd >= 0; }
    bool yes() const
    {
        alignas(inotify_event) char buffer[4096];
        return ::read(fd, buffer, sizeof buffer) > 0;
    }

private:
    int fd = -1;
};

// Runs a program to its end; whether it ended well.
bool runs(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    return process.waitForFinished(hangGuardMs) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

// A small file system of the type given, made in an image file and mounted through a loop
// device; not mounted where the machine cannot (no root, no tool, no loop device).
class LoopDisk
{
public:
    LoopDisk(const QString &type, int megabytes)
    {
        if (!holder.isValid())
            return;
        const QString image = holder.filePath(QStringLiteral("image"));
        mountPoint = holder.filePath(QStringLiteral("disk"));
        QFile file(image);
        if (!QDir().mkpath(mountPoint) || !file.open(QIODevice::WriteOnly) || !file.resize(qint64(megabytes) << 20))
            return;
        file.close();
        const QStringList makeArguments = type == QLatin1String("btrfs")
            ? QStringList{QStringLiteral("-q"), QStringLiteral("-f"), image}
            : QStringList{QStringLiteral("-q"), QStringLiteral("-F"), image};
        if (!run(QStringLiteral("mkfs.") + type, makeArguments)
            || !run(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("loop"), image, mountPoint}))
            return;
        mounted = true;
    }
    ~LoopDisk()
    {
        if (mounted)
            ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    }
    bool isMounted() const { return mounted; }
    QString path() const { return mountPoint; }

private:
    static bool run(const QString &program, const QStringList &arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(program, arguments);
        return process.waitForFinished(hangGuardMs) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
    }

    QTemporaryDir holder;
    QString mountPoint;
    bool mounted = false;
};

// A descriptor closed when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd) : fd(fd) {}
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int get() const { return fd; }

private:
    int fd = -1;
};

// Fills the disk the folder is on with a file "fill" beside path, then gives back freeKiB.
bool fillDisk(const QString &folder, int freeKiB)
{
    QFile filler(folder + QStringLiteral("/fill"));
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(4096, 'f');
    while (filler.write(block) == block.size() && filler.flush()) {}
    filler.close();
    if (!filler.resize(qMax<qint64>(0, filler.size() - qint64(freeKiB) * 1024)))
        return false;
    ::sync();
    return true;
}

// Sets the file's time of change well into the past, where a save that moves it shows.
bool setOldTime(const QString &path)
{
    const struct timespec times[2] = {{1'500'000'000, 123'456'789}, {1'500'000'000, 123'456'789}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The name a copy of the old text of the file at path takes, with own as its own six letters and
// digits; the one for the same name and inode on another disk where told.
QString keptName(const QString &path, const QByteArray &own, bool anotherDisk = false)
{
    const QByteArray systemPath = QFile::encodeName(path);
    struct stat info {};
    struct statfs disk {};
    if (::stat(systemPath.constData(), &info) != 0 || ::statfs(systemPath.constData(), &disk) != 0)
        return {};
    quint64 id = 0;
    std::memcpy(&id, &disk.f_fsid, sizeof id);
    if (!id)
        id = info.st_dev;
    if (anotherDisk)
        ++id;
    return QFile::decodeName('.' + QFile::encodeName(QFileInfo(path).fileName()).left(32) + ".vede-"
                             + QByteArray::number(id, 36) + '-' + QByteArray::number(quint64(info.st_ino), 36) + '-' + own);
}

} // namespace

class TestAtomicWrite : public QObject
{
    Q_OBJECT

private slots:
    void writesInTheFolderTheSystemResolves_data();
    void writesInTheFolderTheSystemResolves();
    void namesUpToTheLongestTheSystemAllows_data();
    void namesUpToTheLongestTheSystemAllows();
    void aLinkedFileStaysALink();
    void permissionsAreKept();
    void failuresGiveTheSystemsReason_data();
    void failuresGiveTheSystemsReason();
    void theFileStaysTheUsers_data();
    void theFileStaysTheUsers();
    void twoNamesStayOneFile();
    void savesWhateverTheFolderAllows_data();
    void savesWhateverTheFolderAllows();
    void aFullDiskLeavesTheOldBytes_data();
    void aFullDiskLeavesTheOldBytes();
    void aFailedSaveLeavesTheFileAsItWas_data();
    void aFailedSaveLeavesTheFileAsItWas();
    void aFullCopyOnWriteDiskLeavesTheFileWhole_data();
    void aFullCopyOnWriteDiskLeavesTheFileWhole();
    void aQuotaLeavesTheFileWhole();
    void aCopyOnWriteFileTakesTheNewBlocksWhole();
    void theOldBytesGoWhereTheUserMayWrite_data();
    void theOldBytesGoWhereTheUserMayWrite();
    void aSaveCutOffLeavesTheOldTextWhereItIsFound_data();
    void aSaveCutOffLeavesTheOldTextWhereItIsFound();
    void aCopyIsToldOnlyForItsVeryFile_data();
    void aCopyIsToldOnlyForItsVeryFile();
    void aCopyIsBelievedOnlyFromWhoCouldWriteTheFile_data();
    void aCopyIsBelievedOnlyFromWhoCouldWriteTheFile();
    void aFailureMidwayPutsTheOldBytesBack_data();
    void aFailureMidwayPutsTheOldBytesBack();
    void aFoldersDefaultListIsNotGiven_data();
    void aFoldersDefaultListIsNotGiven();
    void onlyFilesAreWritten_data();
    void onlyFilesAreWritten();
    void linksInStickyFoldersOpenToAll_data();
    void linksInStickyFoldersOpenToAll();
    void aFileMountedOverIsWrittenInPlace();
    void aProcessRootLeadsIntoItsNamespace();
    void whatACutOffSaveLeftEndsWithTheNext_data();
    void whatACutOffSaveLeftEndsWithTheNext();
    void aDescriptorsLinkLeadsToItsFile_data();
    void aDescriptorsLinkLeadsToItsFile();
    void aFileGivingMoreSizeThanItHoldsSavesAsItReads();
    void aSysAttributeSavesAsItReads_data();
    void aSysAttributeSavesAsItReads();
};

void TestAtomicWrite::writesInTheFolderTheSystemResolves_data()
{
    QTest::addColumn<bool>("otherFileSystem");
    QTest::newRow("link onto another file system") << true;
    QTest::newRow("link on the same file system") << false;
}

// "lnk/../x.txt" where lnk names real/sub: the system reads it as real/x.txt, beside which the
// copy must be made, not beside the decoy x.txt in lnk's own folder.
void TestAtomicWrite::writesInTheFolderTheSystemResolves()
{
    QFETCH(bool, otherFileSystem);
    QTemporaryDir disk;
    QVERIFY(disk.isValid());
    std::optional<QTemporaryDir> memory;
    if (otherFileSystem) {
        memory = folderOnAnotherFileSystem(disk.path(), QStringLiteral("tst_atomicwrite"));
        if (!memory)
            QSKIP("needs /dev/shm on a file system other than the temporary folder's");
    }
    const QString linkFolder = otherFileSystem ? memory->path() : disk.filePath(QStringLiteral("decoy"));
    const QString real = disk.filePath(QStringLiteral("real"));
    QVERIFY(makeNameThroughLink(linkFolder, real));

    MadeIn madeBesideDecoy(linkFolder);
    QVERIFY(madeBesideDecoy.watching());
    const AtomicWrite::Result written =
        AtomicWrite::write(linkFolder + QStringLiteral("/lnk/../x.txt"), "REAL, saved\n");
    QCOMPARE(written.status, Status::Ok);
    QCOMPARE(written.errorText, QString());
    QCOMPARE(readFile(real + QStringLiteral("/x.txt")), QByteArray("REAL, saved\n"));
    QCOMPARE(readFile(linkFolder + QStringLiteral("/x.txt")), QByteArray("DECOY\n"));
    // Nothing was made beside the decoy, not even for a moment, and nothing is left anywhere.
    QCOMPARE(madeBesideDecoy.names(), QStringList());
    QCOMPARE(entries(linkFolder), (QStringList{"lnk", "x.txt"}));
    QCOMPARE(entries(real), (QStringList{"sub", "x.txt"}));
    QCOMPARE(entries(real + QStringLiteral("/sub")), QStringList());
}

void TestAtomicWrite::namesUpToTheLongestTheSystemAllows_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("exists");
    for (int length : {248, 249, 252, 255}) {
        QTest::addRow("%d bytes, new file", length) << length << false;
        QTest::addRow("%d bytes, over a file", length) << length << true;
    }
}

// The copy's name is its own, not the file's with a suffix that would take it past 255 bytes.
void TestAtomicWrite::namesUpToTheLongestTheSystemAllows()
{
    QFETCH(int, length);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString name = QString(length - 4, u'A') + QStringLiteral(".txt");
    const QString path = dir.filePath(name);
    if (exists)
        QVERIFY(writeFile(path, "x\n"));

    const AtomicWrite::Result written = AtomicWrite::write(path, "xz\n");
    QCOMPARE(written.status, Status::Ok);
    QCOMPARE(written.errorText, QString());
    QCOMPARE(readFile(path), QByteArray("xz\n"));
    QCOMPARE(entries(dir.path()), QStringList{name});
}

void TestAtomicWrite::aLinkedFileStaysALink()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QDir root(dir.path());
    QVERIFY(root.mkpath(QStringLiteral("real/sub")));
    QVERIFY(root.mkpath(QStringLiteral("links")));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("real/notes.txt")), "old\n"));
    QVERIFY(writeFile(dir.filePath(QStringLiteral("links/notes.txt")), "decoy\n"));
    // The file is a relative link through a linked folder and "..": the system reads it as
    // real/notes.txt; spelled out and tidied as text it would be links/notes.txt.
    QVERIFY(QFile::link(dir.filePath(QStringLiteral("real/sub")), dir.filePath(QStringLiteral("links/sub"))));
    QCOMPARE(::symlink("sub/../notes.txt", QFile::encodeName(dir.filePath(QStringLiteral("links/alias.txt"))).constData()), 0);
    // A link to a file not yet there makes it.
    QCOMPARE(::symlink("../real/new.txt", QFile::encodeName(dir.filePath(QStringLiteral("links/dangling.txt"))).constData()), 0);

    QCOMPARE(AtomicWrite::write(dir.filePath(QStringLiteral("links/alias.txt")), "new\n").status, Status::Ok);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("real/notes.txt"))), QByteArray("new\n"));
    QCOMPARE(readFile(dir.filePath(QStringLiteral("links/notes.txt"))), QByteArray("decoy\n"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("links/alias.txt"))).isSymLink());

    QCOMPARE(AtomicWrite::write(dir.filePath(QStringLiteral("links/dangling.txt")), "made\n").status, Status::Ok);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("links/dangling.txt"))).isSymLink());
    QCOMPARE(readFile(dir.filePath(QStringLiteral("real/new.txt"))), QByteArray("made\n"));

    QCOMPARE(entries(dir.filePath(QStringLiteral("real"))), (QStringList{"new.txt", "notes.txt", "sub"}));
    QCOMPARE(entries(dir.filePath(QStringLiteral("links"))),
             (QStringList{"alias.txt", "dangling.txt", "notes.txt", "sub"}));
}

void TestAtomicWrite::permissionsAreKept()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString kept = dir.filePath(QStringLiteral("kept.txt"));
    QVERIFY(writeFile(kept, "old\n"));
    QCOMPARE(::chmod(QFile::encodeName(kept).constData(), 0751), 0);
    QCOMPARE(AtomicWrite::write(kept, "new\n").status, Status::Ok);
    QCOMPARE(modeOf(kept), mode_t(0751));

    // A new file: what the umask leaves of read and write for all.
    const mode_t mask = ::umask(027);
    const AtomicWrite::Result made = AtomicWrite::write(dir.filePath(QStringLiteral("new.txt")), "new\n");
    ::umask(mask);
    QCOMPARE(made.status, Status::Ok);
    QCOMPARE(modeOf(dir.filePath(QStringLiteral("new.txt"))), mode_t(0640));
}

void TestAtomicWrite::failuresGiveTheSystemsReason_data()
{
    QTest::addColumn<QString>("relativePath");
    QTest::addColumn<int>("error");
    // Tests run as root, which ignores permission bits: these fail for other reasons.
    QTest::newRow("missing folder") << "no/such/a.txt" << ENOENT;
    QTest::newRow("parent is a file") << "plain.txt/a.txt" << ENOTDIR;
    QTest::newRow("a folder") << "folder" << EISDIR;
    QTest::newRow("a name past 255 bytes") << QString(252, u'A') + ".txt" << ENAMETOOLONG;
    QTest::newRow("a link that loops") << "loop" << ELOOP;
}

void TestAtomicWrite::failuresGiveTheSystemsReason()
{
    QFETCH(QString, relativePath);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(writeFile(dir.filePath(QStringLiteral("plain.txt")), "plain"));
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QCOMPARE(::symlink("loop", QFile::encodeName(dir.filePath(QStringLiteral("loop"))).constData()), 0);
    const QStringList before = entries(dir.path());

    const AtomicWrite::Result written = AtomicWrite::write(dir.filePath(relativePath), "text");
    QCOMPARE(written.status, Status::CannotOpen);
    QCOMPARE(written.errorText, qt_error_string(error));
    QCOMPARE(entries(dir.path()), before);
    QCOMPARE(readFile(dir.filePath(QStringLiteral("plain.txt"))), QByteArray("plain"));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("loop"))).isSymLink());
}

void TestAtomicWrite::theFileStaysTheUsers_data()
{
    QTest::addColumn<bool>("twoNames");
    QTest::addColumn<bool>("accessList");
    QTest::newRow("one name") << false << false;
    QTest::newRow("two names") << true << false;
    QTest::newRow("one name, an access list") << false << true;
    QTest::newRow("two names, an access list") << true << true;
}

// As after sudo: root saves a user's file, which stays the user's, as the user left it.
void TestAtomicWrite::theFileStaysTheUsers()
{
    QFETCH(bool, twoNames);
    QFETCH(bool, accessList);
    if (::geteuid() != 0)
        QSKIP("needs root, to save a file of another user");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("v.txt"));
    QVERIFY(writeFile(path, "owned\n"));
    QVERIFY(changeOwner(path, User, UserGroup, 0640));
    if (twoNames)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(QStringLiteral("w.txt"))).constData()), 0);
    if (accessList && !grantAccess(path, User))
        QSKIP("the temporary folder's file system keeps no access lists");
    const QByteArray list = accessListOf(path);
    const struct stat before = statOf(path);

    const AtomicWrite::Result written = AtomicWrite::write(path, "ownedX\n");
    QCOMPARE(written.status, Status::Ok);
    const struct stat after = statOf(path);
    QCOMPARE(readFile(path), QByteArray("ownedX\n"));
    QCOMPARE(after.st_uid, User);
    QCOMPARE(after.st_gid, UserGroup);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(accessListOf(path), list);
    if (twoNames) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFile(dir.filePath(QStringLiteral("w.txt"))), QByteArray("ownedX\n"));
    }
    QCOMPARE(entries(dir.path()).size(), twoNames ? 2 : 1);
}

void TestAtomicWrite::twoNamesStayOneFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString first = dir.filePath(QStringLiteral("h1.txt"));
    const QString second = dir.filePath(QStringLiteral("h2.txt"));
    QVERIFY(writeFile(first, "hard\n"));
    QCOMPARE(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const ino_t inode = statOf(first).st_ino;

    QCOMPARE(AtomicWrite::write(first, "hardX, and longer\n").status, Status::Ok);
    QCOMPARE(readFile(second), QByteArray("hardX, and longer\n"));
    // Shorter from the other name: the rest is cut away.
    QCOMPARE(AtomicWrite::write(second, "h\n").status, Status::Ok);
    QCOMPARE(readFile(first), QByteArray("h\n"));
    QCOMPARE(AtomicWrite::write(second, QByteArray()).status, Status::Ok);
    QCOMPARE(readFile(first), QByteArray());
    QCOMPARE(statOf(first).st_ino, inode);
    QCOMPARE(statOf(second).st_ino, inode);
    QCOMPARE(statOf(first).st_nlink, nlink_t(2));
    QCOMPARE(entries(dir.path()), (QStringList{"h1.txt", "h2.txt"}));
}

void TestAtomicWrite::savesWhateverTheFolderAllows_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("copyInCache");
    // Each row but one is written in place: the same file, under its one name.
    QTest::newRow("own file, root's folder") << 0755 << uint(User) << uint(UserGroup) << 0644 << 0 << true;
    QTest::newRow("another's file, sticky folder") << 01777 << uint(OtherUser) << uint(OtherGroup) << 0666 << 0 << false;
    // Its twin may take its place.
    QTest::newRow("own file, sticky folder") << 01777 << uint(User) << uint(UserGroup) << 0600 << 0 << false;
    // A folder without the setgid bit: the group stays, so the rest of it can still write.
    QTest::newRow("root's file, a member of its group") << 0777 << 0u << uint(SharedGroup) << 0664 << 0 << false;
    QTest::newRow("own file, may not write it") << 0777 << uint(User) << uint(UserGroup) << 0444 << EACCES << false;
    QTest::newRow("own file, may not write it nor the folder")
        << 0755 << uint(User) << uint(UserGroup) << 0444 << EACCES << false;
}

// A file the user may write saves, in place where the folder takes no copy of it.
void TestAtomicWrite::savesWhateverTheFolderAllows()
{
    QFETCH(int, folderMode);
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(int, fileMode);
    QFETCH(int, error);
    QFETCH(bool, copyInCache);
    if (::geteuid() != 0)
        QSKIP("needs root, to save as another user");
    const std::optional<QTemporaryDir> dir = reachableFolder();
    QVERIFY(dir);
    const QString cache = cacheFor(*dir);
    const QString folder = dir->filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(changeOwner(folder, 0, 0, mode_t(folderMode)));
    const QString path = folder + QStringLiteral("/w.txt");
    QVERIFY(writeFile(path, "words\n"));
    QVERIFY(changeOwner(path, owner, group, mode_t(fileMode)));
    const struct stat before = statOf(path);
    MadeIn madeInCache(cache);

    const AtomicWrite::Result written = writeAsUser(path, "words, more words\n", cache);
    const struct stat after = statOf(path);
    if (error) {
        QCOMPARE(written.status, Status::CannotOpen);
        QCOMPARE(written.errorText, qt_error_string(error));
        QCOMPARE(readFile(path), QByteArray("words\n"));
    } else {
        QCOMPARE(written.errorText, QString());
        QCOMPARE(written.status, Status::Ok);
        QCOMPARE(readFile(path), QByteArray("words, more words\n"));
    }
    QCOMPARE(after.st_uid, uid_t(owner));
    QCOMPARE(after.st_gid, gid_t(group));
    QCOMPARE(after.st_mode, before.st_mode);
    if (QTest::currentDataTag() != QByteArray("own file, sticky folder"))
        QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(entries(folder), QStringList{"w.txt"});
    // The old bytes were kept where the user may write, and are gone again.
    QCOMPARE(!madeInCache.names().isEmpty(), copyInCache);
    QCOMPARE(entries(cache), QStringList{} << (copyInCache ? QStringList{"vede"} : QStringList()));
    if (copyInCache)
        QCOMPARE(entries(cache + QStringLiteral("/vede")), QStringList());
}

void TestAtomicWrite::aFullDiskLeavesTheOldBytes_data()
{
    QTest::addColumn<int>("freeKiB");
    QTest::addColumn<int>("oldKiB");
    QTest::addColumn<int>("newKiB");
    QTest::addColumn<int>("error");
    QTest::newRow("room for the copy, not for the text") << 64 << 16 << 400 << ENOSPC;
    QTest::newRow("no room even for the copy") << 8 << 16 << 400 << ENOSPC;
    QTest::newRow("a shorter text needs no room") << 0 << 16 << 4 << 0;
    // The text's room is taken first; the copy beside it would leave too little.
    QTest::newRow("room for the text, the copy in the cache") << 872 << 600 << 900 << 0;
}

// Written in place (the file has two names) on a small disk that fills up: the save stops
// before the first byte changes, or goes through where the text needs no more room.
void TestAtomicWrite::aFullDiskLeavesTheOldBytes()
{
    QFETCH(int, freeKiB);
    QFETCH(int, oldKiB);
    QFETCH(int, newKiB);
    QFETCH(int, error);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString disk = dir.filePath(QStringLiteral("disk"));
    QVERIFY(QDir().mkpath(disk));
    if (::mount("tmpfs", QFile::encodeName(disk).constData(), "tmpfs", 0, "size=2m") != 0)
        QSKIP("needs to mount a small file system (root, and a system that lets it)");
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(disk).constData(), MNT_DETACH); });
    const QString cache = dir.filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const auto noCache = qScopeGuard([] { qunsetenv("XDG_CACHE_HOME"); });

    const QByteArray old(oldKiB * 1024, 'o');
    const QString path = disk + QStringLiteral("/h1.txt");
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(disk + QStringLiteral("/h2.txt")).constData()), 0);
    // Fill the disk, then give back what the row leaves free.
    const QString fill = disk + QStringLiteral("/fill");
    {
        QFile filler(fill);
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'f');
        while (filler.write(block) == block.size() && filler.flush()) {}
        filler.close();
        QVERIFY(filler.resize(qMax<qint64>(0, filler.size() - freeKiB * 1024)));
    }

    const QByteArray text(newKiB * 1024, 'n');
    WrittenTo changed(path);
    QVERIFY(changed.watching());
    const AtomicWrite::Result written = AtomicWrite::write(path, text);
    if (error) {
        QCOMPARE(written.errorText, qt_error_string(error));
        QVERIFY(readFile(path) == old);
        // Stopped before the first byte changed, not put back afterwards.
        QVERIFY(!changed.yes());
    } else {
        QCOMPARE(written.errorText, QString());
        QVERIFY(readFile(path) == text);
    }
    QCOMPARE(entries(disk), (QStringList{"fill", "h1.txt", "h2.txt"}));
    QCOMPARE(entries(cache + QStringLiteral("/vede")), QStringList());
}

void TestAtomicWrite::aFailedSaveLeavesTheFileAsItWas_data()
{
    QTest::addColumn<int>("freeKiB");
    QTest::addColumn<int>("newKiB");
    // The room for the text runs out partway through its reserving.
    QTest::newRow("a full disk") << 0 << 54;
    QTest::newRow("room for some of the text") << 40 << 400;
}

// Written in place (the file has two names) on a small ext4 disk: a save that fails leaves the
// file's length, blocks and time as they were, so the next save asks nothing about another program.
void TestAtomicWrite::aFailedSaveLeavesTheFileAsItWas()
{
    QFETCH(int, freeKiB);
    QFETCH(int, newKiB);
    if (::geteuid() != 0)
        QSKIP("needs root, to mount a disk image");
    LoopDisk disk(QStringLiteral("ext4"), 4);
    if (!disk.isMounted())
        QSKIP("needs mkfs.ext4 and a loop device to mount a disk image on");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cache = dir.filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const auto noCache = qScopeGuard([] { qunsetenv("XDG_CACHE_HOME"); });

    const QByteArray old = QByteArray("the old text, whole\n").repeated(1300);
    const QString path = disk.path() + QStringLiteral("/h1.txt");
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(disk.path() + QStringLiteral("/h2.txt")).constData()), 0);
    QVERIFY(fillDisk(disk.path(), freeKiB));
    QVERIFY(setOldTime(path));
    const struct stat before = statOf(path);

    const AtomicWrite::Result written = AtomicWrite::write(path, QByteArray(newKiB * 1024, 'n'));
    QCOMPARE(written.errorText, qt_error_string(ENOSPC));
    const struct stat after = statOf(path);
    QVERIFY(readFile(path) == old);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_blocks, before.st_blocks);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(entries(disk.path()), (QStringList{"fill", "h1.txt", "h2.txt", "lost+found"}));
    QCOMPARE(entries(cache + QStringLiteral("/vede")), QStringList());
}

void TestAtomicWrite::aFullCopyOnWriteDiskLeavesTheFileWhole_data()
{
    QTest::addColumn<bool>("folderTakesNone");
    QTest::newRow("the copy beside the file") << false;
    // The copy goes to the cache, on another disk: the old blocks cannot come back by a clone.
    QTest::newRow("the copy on another disk") << true;
}

// Written in place (the file has two names) on a nearly full copy-on-write disk, where rewriting
// a block takes new room that no reservation holds: the save leaves the file whole, its old text
// or its new, and a failed try leaves no copy behind, try after try.
void TestAtomicWrite::aFullCopyOnWriteDiskLeavesTheFileWhole()
{
    QFETCH(bool, folderTakesNone);
    if (::geteuid() != 0)
        QSKIP("needs root, to mount a disk image");
    LoopDisk disk(QStringLiteral("btrfs"), 160);
    if (!disk.isMounted())
        QSKIP("needs mkfs.btrfs and a loop device to mount a disk image on");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cache = dir.filePath(QStringLiteral("cache"));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const auto noCache = qScopeGuard([] { qunsetenv("XDG_CACHE_HOME"); });

    const QByteArray old = QByteArray("the old text, whole\n").repeated(4 << 20 >> 5);
    const QByteArray text = QByteArray("the new text, whole\n").repeated(4 << 20 >> 5);
    const QString path = disk.path() + QStringLiteral("/h1.txt");
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(disk.path() + QStringLiteral("/h2.txt")).constData()), 0);
    QVERIFY(fillDisk(disk.path(), 1024));
    QVERIFY(setOldTime(path));
    const struct stat before = statOf(path);
    // A folder that takes no new file, not even from root.
    Descriptor folder(::open(QFile::encodeName(disk.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    int flags = 0;
    QVERIFY(::ioctl(folder.get(), FS_IOC_GETFLAGS, &flags) == 0);
    const int keptFlags = flags;
    const auto takesFilesAgain = qScopeGuard([&] { ::ioctl(folder.get(), FS_IOC_SETFLAGS, &keptFlags); });
    if (folderTakesNone) {
        flags |= FS_IMMUTABLE_FL;
        QVERIFY(::ioctl(folder.get(), FS_IOC_SETFLAGS, &flags) == 0);
    }

    for (int attempt = 0; attempt < 3; ++attempt) {
        const AtomicWrite::Result written = AtomicWrite::write(path, text);
        const QByteArray now = readFile(path);
        if (written.status == Status::Ok) {
            QVERIFY(now == text);
            break;
        }
        QCOMPARE(written.errorText, qt_error_string(ENOSPC));
        QVERIFY2(now == old, qPrintable(QStringLiteral("%1 bytes, the first %2 of them new")
                                            .arg(now.size()).arg(now.indexOf("old"))));
        const struct stat after = statOf(path);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(entries(disk.path()), (QStringList{"fill", "h1.txt", "h2.txt"}));
        QCOMPARE(entries(cache + QStringLiteral("/vede")), QStringList());
    }
    QCOMPARE(readFile(disk.path() + QStringLiteral("/h2.txt")), readFile(path));
}

// On btrfs a file written in place takes the new text's blocks by a clone: whatever the lengths,
// block-sized or not, longer or shorter than the old text, both names hold the new text and
// nothing else is left.
void TestAtomicWrite::aCopyOnWriteFileTakesTheNewBlocksWhole()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to mount a disk image");
    LoopDisk disk(QStringLiteral("btrfs"), 160);
    if (!disk.isMounted())
        QSKIP("needs mkfs.btrfs and a loop device to mount a disk image on");
    const QString path = disk.path() + QStringLiteral("/b1.txt");
    const QString other = disk.path() + QStringLiteral("/b2.txt");
    QVERIFY(writeFile(path, QByteArray(10000, 'o')));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    for (const qsizetype size : {qsizetype(10000), qsizetype(70001), qsizetype(8192), qsizetype(5), qsizetype(0),
                                 qsizetype(4096 * 3 + 1), qsizetype(3)}) {
        const QByteArray text = QByteArray::number(size).repeated(size).left(size);
        const AtomicWrite::Result written = AtomicWrite::write(path, text);
        QVERIFY2(written.errorText.isEmpty(), qPrintable(QStringLiteral("%1 bytes: %2").arg(size).arg(written.errorText)));
        QCOMPARE(readFile(path), text);
        QCOMPARE(readFile(other), text);
        QCOMPARE(statOf(path).st_ino, statOf(other).st_ino);
        QCOMPARE(entries(disk.path()), (QStringList{"b1.txt", "b2.txt"}));
    }
}

// A btrfs subvolume whose quota leaves room for a quarter of the file: written in place (the file
// has two names), the save runs into the quota as into a full disk, and leaves the file whole,
// its old text or its new, under both names.
void TestAtomicWrite::aQuotaLeavesTheFileWhole()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to mount a disk image");
    LoopDisk disk(QStringLiteral("btrfs"), 160);
    if (!disk.isMounted())
        QSKIP("needs mkfs.btrfs and a loop device to mount a disk image on");
    const QString volume = disk.path() + QStringLiteral("/volume");
    if (!runs(QStringLiteral("btrfs"), {QStringLiteral("quota"), QStringLiteral("enable"), disk.path()})
        || !runs(QStringLiteral("btrfs"), {QStringLiteral("subvolume"), QStringLiteral("create"), volume}))
        QSKIP("needs btrfs quotas");
    const QByteArray old = QByteArray("the old text, whole\n").repeated(4 << 20 >> 5);
    const QByteArray text = QByteArray("the new text, whole\n").repeated(4 << 20 >> 5);
    const QString path = volume + QStringLiteral("/q1.txt");
    const QString other = volume + QStringLiteral("/q2.txt");
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    ::sync();
    QVERIFY(runs(QStringLiteral("btrfs"), {QStringLiteral("quota"), QStringLiteral("rescan"), QStringLiteral("-w"), disk.path()}));
    // What the subvolume takes now, then a limit 1 MB above it.
    QProcess show;
    show.start(QStringLiteral("btrfs"), {QStringLiteral("qgroup"), QStringLiteral("show"), QStringLiteral("--raw"), volume});
    QVERIFY(show.waitForFinished(hangGuardMs));
    qint64 used = -1;
    for (const QByteArray &line : show.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0].startsWith("0/") && fields[0] != "0/5")
            used = fields[1].toLongLong();
    }
    QVERIFY2(used > 0, "no use shown for the subvolume");
    QVERIFY(runs(QStringLiteral("btrfs"), {QStringLiteral("qgroup"), QStringLiteral("limit"),
                                           QString::number(used + (1 << 20)), volume}));
    QVERIFY(setOldTime(path));
    const struct stat before = statOf(path);

    for (int attempt = 0; attempt < 3; ++attempt) {
        const AtomicWrite::Result written = AtomicWrite::write(path, text);
        const QByteArray now = readFile(path);
        QCOMPARE(readFile(other), now);
        if (written.status == Status::Ok) {
            QVERIFY(now == text);
            break;
        }
        QVERIFY2(now == old, qPrintable(QStringLiteral("%1: %2 bytes, the first %3 of them new")
                                            .arg(written.errorText).arg(now.size()).arg(now.indexOf("old"))));
        QCOMPARE(written.errorText, qt_error_string(EDQUOT));
        const struct stat after = statOf(path);
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
        QCOMPARE(entries(volume), (QStringList{"q1.txt", "q2.txt"}));
    }
}

void TestAtomicWrite::theOldBytesGoWhereTheUserMayWrite_data()
{
    QTest::addColumn<bool>("cacheIsAFile");
    QTest::addColumn<bool>("temporaryTakesIt");
    // The cache folder cannot be made: a file stands in its way, or its parent is root's.
    QTest::newRow("cache a file: the temporary folder") << true << true;
    QTest::newRow("no cache: the temporary folder") << false << true;
    QTest::newRow("nowhere") << true << false;
}

// The user's own file in root's folder is written in place, after a copy of its old bytes made
// wherever the user may write; where that is nowhere, the message says where it was tried.
void TestAtomicWrite::theOldBytesGoWhereTheUserMayWrite()
{
    QFETCH(bool, cacheIsAFile);
    QFETCH(bool, temporaryTakesIt);
    if (::geteuid() != 0)
        QSKIP("needs root, to save as another user");
    const std::optional<QTemporaryDir> reachable = reachableFolder();
    QVERIFY(reachable);
    const QTemporaryDir &dir = *reachable;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/w.txt");
    QVERIFY(writeFile(path, "words\n"));
    QVERIFY(changeOwner(path, User, UserGroup, 0644));
    const QString cache = cacheIsAFile ? dir.filePath(QStringLiteral("cache")) : folder + QStringLiteral("/cache");
    if (cacheIsAFile)
        QVERIFY(writeFile(cache, "not a folder\n"));
    const QString temporary = dir.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(temporary));
    QVERIFY(changeOwner(temporary, temporaryTakesIt ? User : 0, temporaryTakesIt ? UserGroup : 0, 0755));
    const struct stat before = statOf(path);
    MadeIn madeInTemporary(temporary);
    QVERIFY(madeInTemporary.watching());

    const QByteArray text = QByteArray("words, more words\n").repeated(4000);
    const AtomicWrite::Result written = writeAsUser(path, text, cache, temporary);
    const struct stat after = statOf(path);
    if (temporaryTakesIt) {
        QCOMPARE(written.errorText, QString());
        QCOMPARE(written.status, Status::Ok);
        QCOMPARE(readFile(path), text);
        QCOMPARE(after.st_ino, before.st_ino);
        // Made there, named after the file, and gone again.
        const QStringList made = madeInTemporary.names();
        QCOMPARE(made.size(), 1);
        QVERIFY2(made[0].startsWith(QStringLiteral(".w.txt.vede-")), qPrintable(made[0]));
    } else {
        QCOMPARE(written.status, Status::CannotOpen);
        QCOMPARE(written.errorText,
                 QStringLiteral("元の内容の控えを作れる場所がありませんでした。\n「%1」：%2\n「%3」：%4\n「%5」：%6")
                     .arg(folder, qt_error_string(EACCES), cache + QStringLiteral("/vede"),
                          qt_error_string(ENOTDIR), temporary, qt_error_string(EACCES)));
        QCOMPARE(readFile(path), QByteArray("words\n"));
        // The room reserved for the longer text is given back, and the file's time stays.
        QCOMPARE(after.st_size, before.st_size);
        QCOMPARE(after.st_blocks, before.st_blocks);
        QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
    QCOMPARE(entries(folder), QStringList{"w.txt"});
    QCOMPARE(entries(temporary), QStringList());
}

void TestAtomicWrite::aSaveCutOffLeavesTheOldTextWhereItIsFound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saver");
    QTest::addColumn<bool>("folderTakesNone");
    QTest::newRow("own file") << "h1.txt" << "owner" << false;
    QTest::newRow("a name of 255 bytes") << QString(251, u'A') + ".txt" << "owner" << false;
    QTest::newRow("a name cut inside a character") << QString(10, u'A') + QString(80, u'あ') << "owner" << false;
    // The file's owner may read the copy: as after sudo, root gives it to them; another user
    // who may write the file adds them to the copy's access list.
    QTest::newRow("root saves a user's file") << "h1.txt" << "root" << false;
    QTest::newRow("a member of its group saves another's file") << "h1.txt" << "another user" << false;
    QTest::newRow("the user's file in root's folder: in the cache") << "h1.txt" << "owner" << true;
}

// Written in place (the file has two names), the save is killed after its new bytes went over the
// old: the copy of the old bytes, named after the file, stays, and is found from either name.
void TestAtomicWrite::aSaveCutOffLeavesTheOldTextWhereItIsFound()
{
    QFETCH(QString, name);
    QFETCH(QString, saver);
    QFETCH(bool, folderTakesNone);
    const bool anothersFile = saver != QStringLiteral("owner");
    if ((anothersFile || folderTakesNone) && ::geteuid() != 0)
        QSKIP("needs root, to save a file of another user or as another user");
    const std::optional<QTemporaryDir> reachable = reachableFolder();
    QVERIFY(reachable);
    const QTemporaryDir &dir = *reachable;
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    if (saver == QStringLiteral("another user"))
        QVERIFY(changeOwner(folder, 0, 0, 01777));
    const QString cache = cacheFor(dir);
    // The saver: an account the database puts in the file's group.
    const std::optional<std::pair<uid_t, gid_t>> member = accountInItsGroup();
    if (saver == QStringLiteral("another user")) {
        if (!member)
            QSKIP("needs an account of the system's in a group of its own");
        QVERIFY(changeOwner(cache, member->first, member->second, 0700));
    }
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const auto noCache = qScopeGuard([] { qunsetenv("XDG_CACHE_HOME"); });
    const QString path = folder + u'/' + name;
    const QString other = folder + QStringLiteral("/h2.txt");
    const QByteArray old = "the old text, whole\nand more of it\n";
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    if (saver == QStringLiteral("another user"))
        QVERIFY(changeOwner(path, OtherUser, member->second, 0660));
    else if (anothersFile || folderTakesNone)
        QVERIFY(changeOwner(path, User, UserGroup, 0644));
    // The same name in another folder is another file.
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere/")) + name;
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("elsewhere"))));
    QVERIFY(writeFile(elsewhere, old));

    const QByteArray text = "the new\n";
    std::function<void()> asUser;
    if (saver == QStringLiteral("another user"))
        asUser = [&] { becomeAccount(cache, member->first, member->second); };
    else if (folderTakesNone)
        asUser = [&] { becomeUser(cache); };
    QVERIFY(saveCutOff(path, text, asUser));
    // Neither text whole.
    QCOMPARE(readFile(path), text + old.mid(text.size()));

    const QString keptIn = folderTakesNone ? cache + QStringLiteral("/vede") : folder;
    QStringList made = entries(keptIn);
    made.removeAll(name);
    made.removeAll(QStringLiteral("h2.txt"));
    QCOMPARE(made.size(), 1);
    const QString copy = keptIn + u'/' + made[0];
    QCOMPARE(readFile(copy), old);
    const QByteArray copyName = QFile::encodeName(made[0]);
    QVERIFY2(copyName.startsWith('.' + QFile::encodeName(name).left(24)), copyName.constData());
    // At most 32 bytes of the name, the file system's id and the inode (13 letters and digits
    // each at most) and six of its own: short, whatever the file's name.
    QVERIFY2(copyName.size() <= 1 + 32 + 6 + 14 + 14 + 6, copyName.constData());
    QCOMPARE(QFile::encodeName(QFile::decodeName(copyName)), copyName);
    // The file's owner reads it, and nobody else but the saver: it is the file's group's no more
    // than the rest's.
    const struct stat file = statOf(path);
    const auto readsIt = [&](uid_t user, gid_t group) {
        return inChild([&] {
            if (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0)
                ::_exit(3);
            return AtomicWrite::Result{readFile(copy) == old ? Status::Ok : Status::CannotOpen, QString()};
        }).status == Status::Ok;
    };
    QVERIFY(readsIt(file.st_uid, file.st_gid));
    if (::geteuid() == 0)
        QVERIFY(!readsIt(48199, file.st_gid));
    // One that only looks like it, put there by a user who may not write the file, is not told.
    if (::geteuid() == 0) {
        const QString planted = folder + u'/' + keptName(path, "PLANTD");
        QVERIFY(writeFile(planted, "planted\n"));
        QVERIFY(changeOwner(planted, 48199, 48199, 0644));
    }
    QCOMPARE(AtomicWrite::keptByCutOffSave(path), QStringList{copy});
    QCOMPARE(AtomicWrite::keptByCutOffSave(other), QStringList{copy});
    QCOMPARE(AtomicWrite::keptByCutOffSave(elsewhere), QStringList());
}

void TestAtomicWrite::aCopyIsToldOnlyForItsVeryFile_data()
{
    QTest::addColumn<QString>("comesBackAs");
    // After the file is deleted, a new file gets its inode.
    QTest::newRow("the inode back under another name") << "other.txt";
    QTest::newRow("the inode back under the same name") << "h1.txt";
}

// The copy a cut-off save left is told for the file it was made of and no other: not for a new
// file that got the deleted file's inode, whatever its name.
void TestAtomicWrite::aCopyIsToldOnlyForItsVeryFile()
{
    QFETCH(QString, comesBackAs);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/h1.txt");
    const QByteArray old = "the old text, whole\nand more of it\n";
    QVERIFY(writeFile(path, old));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + QStringLiteral("/h2.txt")).constData()), 0);
    QVERIFY(saveCutOff(path, "the new\n"));
    const QStringList copies = AtomicWrite::keptByCutOffSave(path);
    QCOMPARE(copies.size(), 1);
    const struct stat gone = statOf(path);
    const struct stat copy = statOf(copies[0]);
    // The file's times count in the system's ticks: the new file comes a tick after the copy.
    const QString tick = folder + QStringLiteral("/tick");
    do
        QVERIFY(writeFile(tick, "tick\n"));
    while (statOf(tick).st_mtim.tv_sec == copy.st_mtim.tv_sec && statOf(tick).st_mtim.tv_nsec == copy.st_mtim.tv_nsec);
    QVERIFY(QFile::remove(tick));
    // Made before the inode is free, which a new folder might take.
    const QString others = dir.filePath(QStringLiteral("others"));
    QVERIFY(QDir().mkpath(others));
    QVERIFY(QFile::remove(path));
    QVERIFY(QFile::remove(folder + QStringLiteral("/h2.txt")));

    // New files until one gets the inode, each kept so that the next is given another.
    QString reused;
    for (int made = 0; made < 2000 && reused.isEmpty(); ++made) {
        const QString name = folder + QStringLiteral("/n%1").arg(made);
        QVERIFY(writeFile(name, "new\n"));
        if (statOf(name).st_ino == gone.st_ino && statOf(name).st_dev == gone.st_dev)
            reused = name;
        else
            QVERIFY(QFile::rename(name, others + QStringLiteral("/n%1").arg(made)));
    }
    if (reused.isEmpty())
        QSKIP("the file system gave the inode to none of 2000 new files");
    const QString again = folder + u'/' + comesBackAs;
    QVERIFY(QFile::rename(reused, again));
    // Under the same name only the file's time of birth tells it from the one deleted.
    struct statx born {};
    QCOMPARE(::statx(AT_FDCWD, QFile::encodeName(again).constData(), 0, STATX_BTIME, &born), 0);
    if (comesBackAs == QStringLiteral("h1.txt") && !(born.stx_mask & STATX_BTIME))
        QSKIP("the file system keeps no time of birth");
    QCOMPARE(statOf(again).st_ino, gone.st_ino);
    QCOMPARE(AtomicWrite::keptByCutOffSave(again), QStringList());
    QCOMPARE(readFile(copies[0]), old);
}

void TestAtomicWrite::aCopyIsBelievedOnlyFromWhoCouldWriteTheFile_data()
{
    QTest::addColumn<QString>("madeBy");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("believed");
    QTest::newRow("the file's owner") << "owner" << 0644 << true;
    QTest::newRow("root") << "root" << 0644 << true;
    QTest::newRow("a member of its group, which may write it") << "member" << 0664 << true;
    QTest::newRow("a member of its group, which may not write it") << "member" << 0644 << false;
    QTest::newRow("another, given the group by a setgid folder") << "planter" << 0664 << false;
    QTest::newRow("another, the file open to all") << "planter" << 0666 << true;
    QTest::newRow("another its access list lets write it") << "listed" << 0644 << true;
    // The copy names the file's device: the same inode and name on another disk is another file.
    QTest::newRow("the owner, for the same inode on another disk") << "another disk" << 0644 << false;
}

// A copy that looks like one a cut-off save left is told only where its owner could have
// written the file, as the system judges who may: not one planted in a setgid folder, which gives
// it the file's group whoever made it.
void TestAtomicWrite::aCopyIsBelievedOnlyFromWhoCouldWriteTheFile()
{
    QFETCH(QString, madeBy);
    QFETCH(int, fileMode);
    QFETCH(bool, believed);
    if (::geteuid() != 0)
        QSKIP("needs root, to make files of other users");
    const std::optional<std::pair<uid_t, gid_t>> member = accountInItsGroup();
    if (!member)
        QSKIP("needs an account of the system's in a group of its own");
    const std::optional<QTemporaryDir> reachable = reachableFolder();
    QVERIFY(reachable);
    const QString folder = reachable->filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    // Whatever is made in it takes the file's group.
    QVERIFY(changeOwner(folder, 0, member->second, 02777));
    const QString path = folder + QStringLiteral("/h1.txt");
    QVERIFY(writeFile(path, "the text\n"));
    QVERIFY(changeOwner(path, OtherUser, member->second, mode_t(fileMode)));
    constexpr uid_t Planter = 48199;
    if (madeBy == QStringLiteral("listed") && !grantAccess(path, Planter))
        QSKIP("the temporary folder's file system keeps no access lists");
    const QString copy = folder + u'/' + keptName(path, "ABC123", madeBy == QStringLiteral("another disk"));

    if (madeBy == QStringLiteral("planter") || madeBy == QStringLiteral("listed")) {
        const AtomicWrite::Result made = inChild([&] {
            const gid_t own = Planter;
            if (::setgroups(1, &own) != 0 || ::setgid(Planter) != 0 || ::setuid(Planter) != 0)
                ::_exit(3);
            return AtomicWrite::Result{writeFile(copy, "planted\n") ? Status::Ok : Status::CannotOpen, QString()};
        });
        QCOMPARE(made.status, Status::Ok);
        QCOMPARE(statOf(copy).st_gid, member->second);
    } else {
        QVERIFY(writeFile(copy, "kept\n"));
        const uid_t owner = madeBy == QStringLiteral("root") ? 0
                            : madeBy == QStringLiteral("member") ? member->first : OtherUser;
        QVERIFY(changeOwner(copy, owner, member->second, 0600));
    }

    QCOMPARE(AtomicWrite::keptByCutOffSave(path), believed ? QStringList{copy} : QStringList());
}

void TestAtomicWrite::aFailureMidwayPutsTheOldBytesBack_data()
{
    QTest::addColumn<int>("oldKiB");
    QTest::addColumn<bool>("twoNames");
    // Written in place: the file begins to change before the limit is met, and is put back.
    QTest::newRow("two names, the old text within the limit") << 0 << true;
    // Its copy cannot be made whole: the file is never touched.
    QTest::newRow("two names, the old text past the limit") << 80 << true;
    QTest::newRow("one name") << 0 << false;
}

// Past the process's file-size limit the write fails with the system's reason, as on a full
// disk, and the program goes on: the system's signal does not end it, and it leaves the signal
// as it found it for the child processes it starts.
void TestAtomicWrite::aFailureMidwayPutsTheOldBytesBack()
{
    QFETCH(int, oldKiB);
    QFETCH(bool, twoNames);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const QString folder = dir.filePath(QStringLiteral("folder"));
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/h1.txt");
    const QByteArray old = oldKiB ? QByteArray(oldKiB * 1024, 'o') : QByteArray("the old text\n");
    QVERIFY(writeFile(path, old));
    QStringList names{"h1.txt"};
    if (twoNames) {
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + QStringLiteral("/h2.txt")).constData()), 0);
        names << QStringLiteral("h2.txt");
    }
    QVERIFY(setOldTime(path));
    const struct stat before = statOf(path);

    // As the program meets it: the signal at its default, as a shell leaves it.
    const AtomicWrite::Result written = inChild([&] {
        ::signal(SIGXFSZ, SIG_DFL);
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const struct rlimit limit = {64 * 1024, 64 * 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        AtomicWrite::Result result = AtomicWrite::write(path, QByteArray(100 * 1024, 'n'));
        // The program's children are not left ignoring the signal.
        struct sigaction now {};
        ::sigaction(SIGXFSZ, nullptr, &now);
        if (now.sa_handler == SIG_IGN)
            result.errorText += QStringLiteral(" <SIGXFSZ ignored>");
        return result;
    });
    if (oldKiB) {
        // No copy of the old bytes fits anywhere: each place tried is named with the reason.
        QStringList lines = written.errorText.split(u'\n');
        QCOMPARE(lines.takeFirst(), QStringLiteral("元の内容の控えを作れる場所がありませんでした。"));
        QVERIFY(!lines.isEmpty());
        for (const QString &line : std::as_const(lines))
            QVERIFY2(line.endsWith(QStringLiteral("」：") + qt_error_string(EFBIG)), qPrintable(line));
    } else {
        QCOMPARE(written.errorText, qt_error_string(EFBIG));
    }
    QVERIFY(written.status != Status::Ok);
    QVERIFY(readFile(path) == old);
    // Put back as it was: its length, blocks and time too.
    const struct stat after = statOf(path);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(after.st_blocks, before.st_blocks);
    QCOMPARE(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    QCOMPARE(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    QCOMPARE(entries(folder), names);
    QCOMPARE(entries(cache + QStringLiteral("/vede")), QStringList());
}

void TestAtomicWrite::aFoldersDefaultListIsNotGiven_data()
{
    QTest::addColumn<bool>("ownList");
    QTest::addColumn<bool>("exists");
    QTest::newRow("a file without a list") << false << true;
    QTest::newRow("a file with a list of its own") << true << true;
    // A new file is made as the system makes any file there.
    QTest::newRow("a new file") << false << false;
}

// The copy that takes the file's place is made in the folder, which gives it its default list;
// the saved file keeps its own list, or none, so the save lets nobody new read it.
void TestAtomicWrite::aFoldersDefaultListIsNotGiven()
{
    QFETCH(bool, ownList);
    QFETCH(bool, exists);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("a.txt"));
    if (exists) {
        QVERIFY(writeFile(path, "private\n"));
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    }
    if (ownList && !grantAccess(path, OtherUser))
        QSKIP("the temporary folder's file system keeps no access lists");
    if (!grantAccess(dir.path(), User, true))
        QSKIP("the temporary folder's file system keeps no access lists");
    const QByteArray list = accessListOf(path);
    const mode_t mode = modeOf(path);
    // What the system gives any file made there.
    const QString twin = dir.filePath(QStringLiteral("twin.txt"));
    QVERIFY(writeFile(twin, "twin\n"));

    const AtomicWrite::Result written = AtomicWrite::write(path, "private, saved\n");
    QCOMPARE(written.errorText, QString());
    QCOMPARE(readFile(path), QByteArray("private, saved\n"));
    if (exists) {
        QCOMPARE(accessListOf(path).toHex(' '), list.toHex(' '));
        QCOMPARE(modeOf(path), mode);
    } else {
        QVERIFY(!accessListOf(twin).isEmpty());
        QCOMPARE(accessListOf(path).toHex(' '), accessListOf(twin).toHex(' '));
        QCOMPARE(modeOf(path), modeOf(twin));
    }
    QCOMPARE(entries(dir.path()), (QStringList{"a.txt", "twin.txt"}));
}

void TestAtomicWrite::onlyFilesAreWritten_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("a pipe") << "pipe" << false;
    QTest::newRow("a link to a pipe") << "pipe" << true;
    QTest::newRow("a device (root)") << "device" << false;
}

// Something under the name that is no file stays what it was: a save is refused before
// anything is written, in the program's words, as the system gives no reason of its own.
void TestAtomicWrite::onlyFilesAreWritten()
{
    QFETCH(QString, kind);
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QByteArray node = QFile::encodeName(dir.filePath(QStringLiteral("node")));
    if (kind == QLatin1String("pipe"))
        QCOMPARE(::mkfifo(node.constData(), 0644), 0);
    // A twin of /dev/null: nothing written to it goes anywhere.
    else if (::mknod(node.constData(), S_IFCHR | 0644, makedev(1, 3)) != 0)
        QSKIP("needs root, to make a device");
    QString path = dir.filePath(QStringLiteral("node"));
    if (throughLink) {
        path = dir.filePath(QStringLiteral("link"));
        QCOMPARE(::symlink("node", QFile::encodeName(path).constData()), 0);
    }
    const struct stat before = statOf(dir.filePath(QStringLiteral("node")));
    const QStringList made = entries(dir.path());

    const AtomicWrite::Result written = AtomicWrite::write(path, "text\n");
    QCOMPARE(written.status, Status::CannotOpen);
    QCOMPARE(written.errorText, QStringLiteral("ファイルではありません（パイプや装置など）。"));
    const struct stat after = statOf(dir.filePath(QStringLiteral("node")));
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_rdev, before.st_rdev);
    QCOMPARE(entries(dir.path()), made);
}

void TestAtomicWrite::linksInStickyFoldersOpenToAll_data()
{
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<uint>("folderOwner");
    QTest::addColumn<uint>("linkOwner");
    QTest::addColumn<bool>("folderLink");
    QTest::addColumn<bool>("followed");
    // The test saves as root, whom the rule binds as it binds anyone.
    for (const bool folderLink : {false, true}) {
        const char *const standsFor = folderLink ? ", standing for a folder" : "";
        QTest::addRow("another's link, a sticky folder open to all%s", standsFor)
            << 01777 << 0u << uint(OtherUser) << folderLink << false;
        QTest::addRow("another's link, the folder another's again%s", standsFor)
            << 01777 << uint(User) << uint(OtherUser) << folderLink << false;
        QTest::addRow("the folder owner's link%s", standsFor)
            << 01777 << uint(OtherUser) << uint(OtherUser) << folderLink << true;
        QTest::addRow("the user's own link%s", standsFor) << 01777 << uint(OtherUser) << 0u << folderLink << true;
        QTest::addRow("another's link, a sticky folder not open to all%s", standsFor)
            << 01775 << 0u << uint(OtherUser) << folderLink << true;
        QTest::addRow("another's link, a folder open to all, not sticky%s", standsFor)
            << 0777 << 0u << uint(OtherUser) << folderLink << true;
    }
}

// As the system rules for links in /tmp: another user's link there does not lead the save into
// a file of the user's, whether it stands for the file or for a folder on the way, and whatever
// the system's own setting. Refused as the system refuses it, with nothing written anywhere.
void TestAtomicWrite::linksInStickyFoldersOpenToAll()
{
    QFETCH(int, folderMode);
    QFETCH(uint, folderOwner);
    QFETCH(uint, linkOwner);
    QFETCH(bool, folderLink);
    QFETCH(bool, followed);
    if (::geteuid() != 0)
        QSKIP("needs root, to make links and folders of other users");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString shared = dir.filePath(QStringLiteral("shared"));
    const QString secret = dir.filePath(QStringLiteral("secret"));
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(QDir().mkpath(secret));
    QVERIFY(writeFile(secret + QStringLiteral("/rc"), "the user's own\n"));
    const QString link = shared + QStringLiteral("/x");
    const QString dangling = shared + QStringLiteral("/y");
    const auto linkTo = [&](const QString &to, const QString &from) {
        return ::symlink(QFile::encodeName(to).constData(), QFile::encodeName(from).constData()) == 0
            && ::lchown(QFile::encodeName(from).constData(), linkOwner, linkOwner) == 0;
    };
    QVERIFY(linkTo(folderLink ? secret : secret + QStringLiteral("/rc"), link));
    QVERIFY(linkTo(folderLink ? secret : secret + QStringLiteral("/new"), dangling));
    const QString saved = folderLink ? link + QStringLiteral("/rc") : link;
    const QString made = folderLink ? dangling + QStringLiteral("/new") : dangling;
    QVERIFY(changeOwner(shared, folderOwner, folderOwner, mode_t(folderMode)));

    // Where the system keeps the rule, it answers as the save does.
    QFile rule(QStringLiteral("/proc/sys/fs/protected_symlinks"));
    if (rule.open(QIODevice::ReadOnly) && rule.readAll().trimmed() == "1")
        QCOMPARE(QFile(saved).open(QIODevice::ReadOnly), followed);

    const AtomicWrite::Result written = AtomicWrite::write(saved, "planted\n");
    const AtomicWrite::Result newFile = AtomicWrite::write(made, "planted\n");
    if (followed) {
        QCOMPARE(written.errorText, QString());
        QCOMPARE(newFile.errorText, QString());
        QCOMPARE(readFile(secret + QStringLiteral("/rc")), QByteArray("planted\n"));
        QCOMPARE(entries(secret), (QStringList{"new", "rc"}));
    } else {
        QCOMPARE(written.status, Status::CannotOpen);
        QCOMPARE(written.errorText, qt_error_string(EACCES));
        QCOMPARE(newFile.errorText, qt_error_string(EACCES));
        QCOMPARE(readFile(secret + QStringLiteral("/rc")), QByteArray("the user's own\n"));
        QCOMPARE(entries(secret), QStringList{"rc"});
    }
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(entries(shared), (QStringList{"x", "y"}));
}

// A file mounted over another (as containers get their /etc/hosts): no rename can replace it.
void TestAtomicWrite::aFileMountedOverIsWrittenInPlace()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString source = dir.filePath(QStringLiteral("source.txt"));
    const QString mounted = dir.filePath(QStringLiteral("hosts"));
    QVERIFY(writeFile(source, "source\n"));
    QVERIFY(writeFile(mounted, "under\n"));
    if (::mount(QFile::encodeName(source).constData(), QFile::encodeName(mounted).constData(), nullptr, MS_BIND, nullptr) != 0)
        QSKIP("needs to mount (root, and a system that lets it)");
    const auto unmount = qScopeGuard([&] { ::umount2(QFile::encodeName(mounted).constData(), MNT_DETACH); });

    const AtomicWrite::Result written = AtomicWrite::write(mounted, "hosts, edited\n");
    QCOMPARE(written.errorText, QString());
    QCOMPARE(readFile(source), QByteArray("hosts, edited\n"));
    QCOMPARE(entries(dir.path()), (QStringList{"hosts", "source.txt"}));
}

void TestAtomicWrite::whatACutOffSaveLeftEndsWithTheNext_data()
{
    QTest::addColumn<bool>("twoNames");
    QTest::addColumn<int>("cut");
    QTest::newRow("the old text, of a file written in place") << true << int(SaveCut::CuttingToLength);
    QTest::newRow("the new text, of a file replaced") << false << int(SaveCut::RenamingWithoutUnnamedFiles);
}

// What a save cut off midway left is named until the first later save of the file that goes
// well; that save takes it away.
void TestAtomicWrite::whatACutOffSaveLeftEndsWithTheNext()
{
    QFETCH(bool, twoNames);
    QFETCH(int, cut);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("c1.txt"));
    QVERIFY(writeFile(path, "the old text, whole\n"));
    if (twoNames)
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(QStringLiteral("c2.txt"))).constData()), 0);
    QVERIFY(saveCutOff(path, "the new\n", {}, SaveCut(cut)));
    const QStringList named = AtomicWrite::keptByCutOffSave(path) + AtomicWrite::writtenByCutOffSave(path);
    QCOMPARE(named.size(), 1);

    const AtomicWrite::Result written = AtomicWrite::write(path, "saved after\n");
    QCOMPARE(written.errorText, QString());
    QCOMPARE(AtomicWrite::keptByCutOffSave(path), QStringList());
    QCOMPARE(AtomicWrite::writtenByCutOffSave(path), QStringList());
    QCOMPARE(entries(dir.path()), twoNames ? (QStringList{"c1.txt", "c2.txt"}) : QStringList{"c1.txt"});
}

// A process's root under /proc leads into its mount namespace, where the text of the link ("/")
// does not: the save writes the file the name opens there, and this namespace's file of the
// same path keeps its text.
void TestAtomicWrite::aProcessRootLeadsIntoItsNamespace()
{
    if (::geteuid() != 0)
        QSKIP("needs root, to make a mount namespace");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString inner = dir.filePath(QStringLiteral("r/x"));
    QVERIFY(QDir().mkpath(inner));
    const QString file = inner + QStringLiteral("/f");
    QVERIFY(writeFile(file, "host\n"));
    int ready[2];
    int done[2];
    QVERIFY(::pipe(ready) == 0 && ::pipe(done) == 0);
    const QByteArray mountAt = QFile::encodeName(inner);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        ::close(done[1]);
        bool made = ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && ::mount("tmpfs", mountAt.constData(), "tmpfs", 0, "size=1m") == 0;
        if (made) {
            const int fd = ::open((mountAt + "/f").constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            made = fd >= 0 && ::write(fd, "container\n", 10) == 10;
            ::close(fd);
        }
        char answer = made ? 'y' : 'n';
        if (::write(ready[1], &answer, 1) == 1)
            while (::read(done[0], &answer, 1) < 0 && errno == EINTR) {}
        ::_exit(0);
    }
    ::close(ready[1]);
    ::close(done[0]);
    const auto end = qScopeGuard([&] {
        ::close(done[1]);
        ::waitpid(child, nullptr, 0);
    });
    char answer = 'n';
    const bool told = ::read(ready[0], &answer, 1) == 1;
    ::close(ready[0]);
    QVERIFY(told);
    if (answer != 'y')
        QSKIP("needs a mount namespace of its own (unshare) to mount in");
    const QString inside = QStringLiteral("/proc/%1/root%2").arg(child).arg(file);
    QCOMPARE(readFile(inside), QByteArray("container\n"));

    const AtomicWrite::Result written = AtomicWrite::write(inside, "container, edited\n");
    QCOMPARE(written.errorText, QString());
    QCOMPARE(readFile(inside), QByteArray("container, edited\n"));
    QCOMPARE(readFile(file), QByteArray("host\n"));
    QCOMPARE(entries(inner), QStringList{"f"});
    QCOMPARE(entries(QStringLiteral("/proc/%1/root%2").arg(child).arg(inner)), QStringList{"f"});

    // With a second name there, written in place.
    const QString second = QStringLiteral("/proc/%1/root%2/g").arg(child).arg(inner);
    QCOMPARE(::link(QFile::encodeName(inside).constData(), QFile::encodeName(second).constData()), 0);
    const AtomicWrite::Result again = AtomicWrite::write(inside, "container, in place\n");
    QCOMPARE(again.errorText, QString());
    QCOMPARE(readFile(second), QByteArray("container, in place\n"));
    QCOMPARE(readFile(file), QByteArray("host\n"));
    QCOMPARE(entries(inner), QStringList{"f"});
}

void TestAtomicWrite::aDescriptorsLinkLeadsToItsFile_data()
{
    QTest::addColumn<QString>("through");
    QTest::addColumn<QString>("held");
    QTest::newRow("a deleted file held open, through /proc/self/fd") << "/proc/self/fd/%1" << "deleted";
    QTest::newRow("a deleted file held open, through /proc/PID/fd") << "/proc/PID/fd/%1" << "deleted";
    QTest::newRow("a memory file") << "/proc/self/fd/%1" << "memory";
    QTest::newRow("a pipe") << "/proc/PID/fd/%1" << "pipe";
}

// A descriptor's link under /proc leads to what the descriptor holds, whose name is no path ("…
// (deleted)", "pipe:[…]"): a deleted file held open takes the new text itself, with nothing made
// under the link's text; a pipe is refused as no file.
void TestAtomicWrite::aDescriptorsLinkLeadsToItsFile()
{
    QFETCH(QString, through);
    QFETCH(QString, held);
    const bool pipe = held == QLatin1String("pipe");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("folder"));
    const QString cache = dir.filePath(QStringLiteral("cache"));
    QVERIFY(QDir().mkpath(folder));
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
    const auto noCache = qScopeGuard([] { qunsetenv("XDG_CACHE_HOME"); });
    const QString path = folder + QStringLiteral("/del.txt");
    QVERIFY(writeFile(path, "held open\n"));
    int ends[2] = {-1, -1};
    if (pipe)
        QCOMPARE(::pipe2(ends, O_CLOEXEC), 0);
    else if (held == QLatin1String("memory"))
        ends[0] = ::memfd_create("memory", MFD_CLOEXEC);
    else
        ends[0] = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    const Descriptor file(ends[0]);
    const Descriptor other(ends[1]);
    QVERIFY(file.get() >= 0);
    QCOMPARE(::unlink(QFile::encodeName(path).constData()), 0);
    const QString name = QString(through).replace(QStringLiteral("PID"), QString::number(::getpid())).arg(file.get());

    const AtomicWrite::Result written = AtomicWrite::write(name, "edited while deleted\n");
    if (pipe) {
        QCOMPARE(written.status, Status::CannotOpen);
        QVERIFY2(written.errorText.contains(QStringLiteral("ファイルではありません")), qPrintable(written.errorText));
    } else {
        QCOMPARE(written.errorText, QString());
        char bytes[64] = {};
        QCOMPARE(::pread(file.get(), bytes, sizeof bytes, 0), ssize_t(21));
        QCOMPARE(QByteArray(bytes), QByteArray("edited while deleted\n"));
    }
    QCOMPARE(entries(folder), QStringList());
    QCOMPARE(entries(cache + QStringLiteral("/vede")), QStringList());
}

// The system's own files give a size that is not what they hold (a /sys attribute gives 4096
// and holds "65536\n"): the copy of the old bytes is what reads give to its end, and the text
// goes in as it would by `echo >`, its old text or another.
void TestAtomicWrite::aFileGivingMoreSizeThanItHoldsSavesAsItReads()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("mtu"));
    // Two names: the file is written in place, as an attribute is.
    QVERIFY(writeFile(path, "65536\n"));
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(dir.filePath(QStringLiteral("mtu2"))).constData()), 0);
    AtomicWrite::Testing::givenSize = [](qint64) -> qint64 { return 4096; };
    const auto unhook = qScopeGuard([] { AtomicWrite::Testing::givenSize = nullptr; });

    for (const QByteArray &text : {QByteArray("65536\n"), QByteArray("1500\n")}) {
        const AtomicWrite::Result written = AtomicWrite::write(path, text);
        QCOMPARE(written.errorText, QString());
        QCOMPARE(readFile(path), text);
        QCOMPARE(entries(dir.path()), (QStringList{"mtu", "mtu2"}));
    }
}

void TestAtomicWrite::aSysAttributeSavesAsItReads_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QByteArray>("changed");
    // Gives 4096 as its size.
    QTest::newRow("a /sys attribute") << "/sys/class/net/lo/mtu" << QByteArray("1500\n");
    // Gives 0.
    QTest::newRow("a /proc/sys setting") << "/proc/sys/kernel/hostname" << QByteArray("saved-host\n");
}

// The system's own files, in namespaces of the test's own where the machine lets them be made
// (the network's with /sys mounted for it, the host name's): saved unchanged, then changed.
void TestAtomicWrite::aSysAttributeSavesAsItReads()
{
    QFETCH(QString, path);
    QFETCH(QByteArray, changed);
    if (::geteuid() != 0)
        QSKIP("needs root, to make a namespace");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString cache = dir.filePath(QStringLiteral("cache"));
    const QString noNamespace = QStringLiteral("<no namespace>");
    const AtomicWrite::Result written = inChild([&]() -> AtomicWrite::Result {
        if (::unshare(CLONE_NEWNET | CLONE_NEWNS | CLONE_NEWUTS) != 0
            || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0
            || ::mount("sysfs", "/sys", "sysfs", 0, nullptr) != 0)
            return {Status::CannotOpen, noNamespace};
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        const QByteArray before = readFile(path);
        for (const QByteArray &text : {before, changed}) {
            const AtomicWrite::Result result = AtomicWrite::write(path, text);
            if (result.status != Status::Ok)
                return result;
            if (readFile(path) != text)
                return {Status::WriteFailed, QStringLiteral("<reads %1>").arg(QString::fromLatin1(readFile(path)))};
        }
        return {};
    });
    if (written.errorText == noNamespace)
        QSKIP("needs namespaces of its own (unshare) and a /sys to mount for them");
    QCOMPARE(written.errorText, QString());
    QCOMPARE(written.status, Status::Ok);
    QCOMPARE(entries(cache + QStringLiteral("/vede")), QStringList());
}

QTEST_GUILESS_MAIN(TestAtomicWrite)
#include "tst_atomicwrite.moc"
