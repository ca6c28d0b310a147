#include "platform/model/AtomicWrite.h"
#include "support/Documents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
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

QTEST_GUILESS_MAIN(TestAtomicWrite)
#include "tst_atomicwrite.moc"
