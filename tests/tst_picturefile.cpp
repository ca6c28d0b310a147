#include "platform/PictureFile.h"
#include "support/CraftedPictures.h"
#include "support/Documents.h"
#include "support/EventLoop.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtTest>

#include <functional>

#include <csignal>

#include <dlfcn.h>

#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using Status = PictureFile::ReadResult::Status;
using WriteStatus = PictureFile::WriteResult::Status;

namespace {

// Left half red, right half blue.
QImage twoHalves(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    return picture;
}

bool near(QRgb pixel, QRgb wanted)
{
    return qAbs(qRed(pixel) - qRed(wanted)) < 40 && qAbs(qGreen(pixel) - qGreen(wanted)) < 40
           && qAbs(qBlue(pixel) - qBlue(wanted)) < 40;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The most address space the process has held, in bytes.
qint64 peakAddressSpace()
{
    const QList<QByteArray> lines = contents(QStringLiteral("/proc/self/status")).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("VmPeak:"))
            return line.mid(7).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// The resident size or its high-water mark, in bytes.
qint64 residentSize(const char *field)
{
    const QList<QByteArray> lines = contents(QStringLiteral("/proc/self/status")).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toLongLong() * 1024;
    return -1;
}

// What one read, run in a child process, raised the process's peaks by, and the status it read.
struct Peak
{
    qint64 address = -1;   // address space: memory taken counts even where it is never touched
    qint64 resident = -1;  // memory the read really used
    int status = -1;
    QString trouble;       // why there are no figures

    bool measured() const { return trouble.isEmpty(); }
    QString about(qint64 figure) const { return measured() ? QString::number(figure >> 20) + " MB" : trouble; }
};

// How many threads the process has.
qint64 threadCount()
{
    const QList<QByteArray> lines = contents(QStringLiteral("/proc/self/status")).split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toLongLong();
    return -1;
}

// The threads of the test itself, before any picture is read: the main one and QtTest's watchdog.
qint64 testThreads = 0;

// The CPU time a process has had so far, in clock ticks; -1 where it is gone.
qint64 cpuTicksOf(pid_t process)
{
    const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(process));
    // Its name, in brackets, may hold spaces; user and system time are the 12th and 13th fields
    // after it.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 12 ? fields[11].toLongLong() + fields[12].toLongLong() : -1;
}

// Where a process stands still: its state and what the system says it waits in.
QString whereWaiting(pid_t process)
{
    const QByteArray stat = contents(QStringLiteral("/proc/%1/stat").arg(process));
    const QByteArray state = stat.mid(stat.lastIndexOf(')') + 2, 1);
    const QByteArray kernel = contents(QStringLiteral("/proc/%1/stack").arg(process)).split('\n').value(0);
    return QStringLiteral("state %1, waiting in %2 %3")
        .arg(QString::fromLatin1(state),
             QString::fromLatin1(contents(QStringLiteral("/proc/%1/wchan").arg(process))),
             QString::fromLatin1(kernel));
}

// Runs one read in a child process, whose peaks start where its parent stands: the address space
// peak it inherits, and the resident one reset once the child stands apart.
Peak peakOf(const std::function<int()> &read)
{
    Peak peak;
    int ends[2];
    if (::pipe(ends) != 0) {
        peak.trouble = QStringLiteral("no pipe");
        return peak;
    }
    // Qt scales and converts large pictures on its global thread pool: a child forked while the
    // pool's threads stand would hand its work to threads it does not have, and wait for ever.
    QThreadPool::globalInstance()->waitForDone();
    // The threads it ends may still be on their way out: under the address sanitizer, one forked
    // there can hold the allocator's lock, which the child then waits on for ever (seen on a
    // loaded machine). Forked once only the test's own threads are left.
    if (!waitUntil([] { return threadCount() <= testThreads; })) {
        peak.trouble = QStringLiteral("the thread pool's threads never ended");
        return peak;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ends[0]);
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        const bool reset = clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
        clear.close();
        const qint64 address = peakAddressSpace();
        const qint64 resident = residentSize("VmRSS:");
        // The high-water mark is the resident size at the reset where nothing since went above
        // it, which memory handed back meanwhile can leave below the size read after the reset.
        const qint64 status = read();
        const qint64 highWater = residentSize("VmHWM:");
        const qint64 answer[3] = {status, address < 0 ? -1 : peakAddressSpace() - address,
                                  !reset || resident < 0 || highWater < 0 ? -1 : std::max<qint64>(highWater - resident, 0)};
        const bool sent = ::write(ends[1], answer, sizeof answer) == sizeof answer;
        ::_exit(sent ? 0 : 1);
    }
    ::close(ends[1]);
    qint64 answer[3] = {-1, -1, -1};
    // A read that hangs (a decoder that deadlocks) is ended once its CPU time has stood still for
    // as long as only a hang lasts, and shows as its own row's failure rather than the suite's at
    // CTest's limit. However loaded the machine, a read at work gains CPU time every second or so.
    const auto answered = [&] {
        pollfd waiting{ends[0], POLLIN, 0};
        constexpr int lookMs = 1000;
        qint64 ticks = cpuTicksOf(child);
        for (int stillMs = 0; stillMs < hangGuardMs; stillMs += lookMs) {
            const int ready = ::poll(&waiting, 1, lookMs);
            if (ready > 0)
                return true;
            if (ready < 0 && errno != EINTR)
                return false;
            const qint64 now = cpuTicksOf(child);
            if (now != ticks)
                stillMs = -lookMs;
            ticks = now;
        }
        return false;
    };
    if (child < 0)
        peak.trouble = QStringLiteral("no child process");
    else if (!answered())
        peak.trouble = QStringLiteral("no answer, and no CPU time used for %1 s: the read hung (%2)")
                           .arg(hangGuardMs / 1000)
                           .arg(whereWaiting(child));
    else if (::read(ends[0], answer, sizeof answer) != sizeof answer)
        peak.trouble = QStringLiteral("the read's process ended without an answer");
    ::close(ends[0]);
    if (child > 0) {
        if (!peak.measured())
            ::kill(child, SIGKILL);
        int how = 0;
        ::waitpid(child, &how, 0);
        if (WIFSIGNALED(how) && WTERMSIG(how) != SIGKILL)
            peak.trouble = QStringLiteral("the read ended by signal %1").arg(WTERMSIG(how));
    }
    if (peak.measured()) {
        peak.status = int(answer[0]);
        peak.address = answer[1];
        peak.resident = answer[2];
        if (peak.address < 0 || peak.resident < 0)
            peak.trouble = QStringLiteral("no figures from /proc");
    }
    return peak;
}

// A TIFF of red, green and blue rows stored as they are, in one strip after the header, followed
// by few bytes of its rows.
QByteArray tiffDeclaring(quint32 width, quint32 height)
{
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    const auto append = [&tiff](quint32 value, int count) {
        for (int i = 0; i < count; ++i)
            tiff.append(char(value >> (8 * i)));
    };
    const struct
    {
        quint16 tag, type;
        quint32 value;
    } fields[] = {{256, 4, width},  {257, 4, height}, {258, 3, 8},        {259, 3, 1},
                  {262, 3, 2},      {273, 4, 0},      {277, 3, 3},        {278, 4, height},
                  {279, 4, width * height * 3}};
    constexpr quint32 rowsAt = 8 + 2 + 9 * 12 + 4;
    append(9, 2);
    for (const auto &field : fields) {
        append(field.tag, 2);
        append(field.type, 2);
        append(1, 4);
        append(field.tag == 273 ? rowsAt : field.value, 4);
    }
    append(0, 4);
    return tiff + QByteArray(64, '\x40');
}

// A TGA with a footer and with a name of its own ahead of its rows: without one, its first bytes
// would be taken for an icon's.
QByteArray tgaDeclaring(quint32 width, quint32 height)
{
    QByteArray tga = pictureDeclaring("tga", width, height);
    tga[0] = 1;
    return tga.insert(18, 'T');
}

QByteArray written(const QImage &picture, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (QByteArray(format) == "tiff")
        writer.setCompression(0);  // rows as they are
    return writer.write(picture) ? bytes : QByteArray();
}

// The file a test watches: every read of a picture's bytes goes through pread, so the test's own
// pread below sees each read of it before the system does. It counts them, and cuts the file
// short as a read reaches a given place in it, as another program truncating it then would.
struct WatchedFile
{
    dev_t device = 0;
    ino_t inode = 0;  // none where 0
    QByteArray path;
    qint64 cutWhenReaching = -1;  // the place whose read cuts the file; none where negative
    qint64 cutTo = 0;             // or, where negative, every read from there on fails
    bool failing = false;
    qint64 calls = 0;
    qint64 bytes = 0;
    // Where given, the file is not cut but written over with these, as another program rewriting it
    // in place would; every time a read reaches the place where there are two.
    QList<QByteArray> rewrites;
    int passesLeft = 0;  // reads over the place before the one that rewrites it
    int rewritten = 0;
};
WatchedFile watched;

bool watch(const QString &path, qint64 cutWhenReaching = -1, qint64 cutTo = 0)
{
    struct stat info;
    watched = WatchedFile();
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    watched = {info.st_dev, info.st_ino, QFile::encodeName(path), cutWhenReaching, cutTo, false, 0, 0, {}, 0, 0};
    return true;
}

// Writes the next of the rewrites over the file's bytes, once the system's clock has moved past the
// file's change time: it marks a change with that clock, whose ticks are some milliseconds apart.
void rewriteWatched()
{
    struct stat info;
    if (::stat(watched.path.constData(), &info) != 0)
        std::abort();
    const auto later = [&info] {
        timespec now;
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        return now.tv_sec > info.st_ctim.tv_sec
               || (now.tv_sec == info.st_ctim.tv_sec && now.tv_nsec > info.st_ctim.tv_nsec);
    };
    while (!later())
        ;
    const QByteArray &bytes = watched.rewrites[watched.rewritten++ % watched.rewrites.size()];
    const int descriptor = ::open(watched.path.constData(), O_WRONLY);
    if (descriptor < 0 || ::pwrite(descriptor, bytes.constData(), size_t(bytes.size()), 0) != bytes.size())
        std::abort();
    ::close(descriptor);
}

using ReadAt = ssize_t (*)(int, void *, size_t, off_t);

ssize_t watchedRead(ReadAt read, int descriptor, void *to, size_t count, off_t at)
{
    struct stat info;
    const bool watching = watched.inode != 0 && ::fstat(descriptor, &info) == 0 && info.st_ino == watched.inode
                          && info.st_dev == watched.device;
    if (watching && !watched.rewrites.isEmpty()) {
        // A read that covers the place; those beyond it (the end of the file, looked at first for
        // a footer) leave it to a later read.
        if (watched.cutWhenReaching >= 0 && qint64(at) <= watched.cutWhenReaching
            && qint64(at) + qint64(count) > watched.cutWhenReaching && --watched.passesLeft < 0) {
            rewriteWatched();
            if (watched.rewrites.size() == 1)
                watched.cutWhenReaching = -1;
        }
    } else if (watching && watched.cutWhenReaching >= 0 && qint64(at) + qint64(count) > watched.cutWhenReaching) {
        watched.cutWhenReaching = -1;
        watched.failing = watched.cutTo < 0;
        if (!watched.failing && ::truncate(watched.path.constData(), off_t(watched.cutTo)) != 0)
            std::abort();
    }
    if (watching && watched.failing) {
        errno = EIO;
        return -1;
    }
    const ssize_t got = read(descriptor, to, count, at);
    if (watching) {
        ++watched.calls;
        watched.bytes += std::max<ssize_t>(got, 0);
    }
    return got;
}

} // namespace

extern "C" ssize_t pread(int descriptor, void *to, size_t count, off_t at)
{
    static const auto read = reinterpret_cast<ReadAt>(::dlsym(RTLD_NEXT, "pread"));
    return watchedRead(read, descriptor, to, count, at);
}

extern "C" ssize_t pread64(int descriptor, void *to, size_t count, off64_t at)
{
    static const auto read = reinterpret_cast<ReadAt>(::dlsym(RTLD_NEXT, "pread64"));
    return watchedRead(read, descriptor, to, count, at);
}

namespace {

// A BMP of one colour, its rows stored bottom first.
QByteArray bmpOf(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return written(picture, "bmp");
}

// Whether the reads at the bound on every road are left to a run of their own (CTest's entry
// tst_picturefile_peaks); run by hand, the suite runs them all.
bool peaksApart()
{
    return qEnvironmentVariableIsSet("VEDE_PICTURE_PEAKS_APART");
}

enum class Road { Drawing, Card, Whole };

const char *nameOf(Road road)
{
    return road == Road::Drawing ? "drawing" : road == Road::Card ? "card" : "whole";
}

PictureFile::ReadResult readBy(Road road, const QString &path)
{
    switch (road) {
    case Road::Drawing:
        return PictureFile::read(path, QSize(300, 300));
    case Road::Card:
        return PictureFile::readWithin(path, QSize(1920, 1080));
    case Road::Whole:
        break;
    }
    return PictureFile::read(path);
}

} // namespace

class TestPictureFile : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { testThreads = threadCount(); }
    void init() { QVERIFY(dir.isValid()); }
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void unreadableFileIsNoPicture();
    void readsStraightAtTargetSize();
    void readsWholeWithoutTarget();
    void orientationIsApplied();
    void readsWithinBound();
    void readsPastQtsAllocationLimit();
    void declaredHugePictureIsRefusedUnread_data();
    void declaredHugePictureIsRefusedUnread();
    void withinTheBoundIsDecoded();
    void deepPictureIsShownAtEightBits();
    void turnedPictureCountsItsCopy_data();
    void turnedPictureCountsItsCopy();
    void jpegInScansCountsItsCoefficients_data();
    void jpegInScansCountsItsCoefficients();
    void cutPictureIsNoPicture_data();
    void cutPictureIsNoPicture();
    void wholePictureIsNotTakenForCut_data();
    void wholePictureIsNotTakenForCut();
    void fileCutWhileReadIsNoPicture_data();
    void fileCutWhileReadIsNoPicture();
    void fileCutWhileReadShowsNoEarlierPicture();
    void fileRewrittenWhileReadIsNoMixedPicture_data();
    void fileRewrittenWhileReadIsNoMixedPicture();
    void fileIsReadAboutOnce();
    void readablePictureOpensOnEveryRoad_data();
    void readablePictureOpensOnEveryRoad();
    void misnamedPictureOpensAsItsBytesAre_data();
    void misnamedPictureOpensAsItsBytesAre();
    void refusalIsWhatQtMakesOfTheFile_data();
    void refusalIsWhatQtMakesOfTheFile();
    void readerTakesNoMemoryPastTheBound_data();
    void readerTakesNoMemoryPastTheBound();
    void everyRoadKeepsTheBoundAtThePeak_data();
    void everyRoadKeepsTheBoundAtThePeak();
    void damagedHeaderIsNoPicture_data();
    void damagedHeaderIsNoPicture();
    void jpegOfEndlessScansIsRefusedUnread();
    void jpegWorkIsBoundWhateverItsScans_data();
    void jpegWorkIsBoundWhateverItsScans();
    void jpegSegmentsAreReadAsLibjpegReadsThem_data();
    void jpegSegmentsAreReadAsLibjpegReadsThem();
    void xpmColourTableCounts_data();
    void xpmColourTableCounts();
    void noPictureIsSaidInTheProgramsWords_data();
    void noPictureIsSaidInTheProgramsWords();
    void writeFailsWhereNoFileCanBe_data();
    void writeFailsWhereNoFileCanBe();
    void writesOverAnExistingPicture();
    void writesUnderTheLongestName();

private:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

void TestPictureFile::onlyRegularFilesAreRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("systemSays");
    QTest::newRow("folder") << "folder" << int(Status::NotRegularFile) << true;
    QTest::newRow("pipe") << "pipe" << int(Status::NotRegularFile) << false;
    QTest::newRow("link loop") << "loop" << int(Status::NotRegularFile) << true;
    QTest::newRow("missing") << "missing.png" << int(Status::Missing) << false;
}

void TestPictureFile::onlyRegularFilesAreRead()
{
    QFETCH(QString, name);
    QFETCH(int, status);
    QFETCH(bool, systemSays);
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    ::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600);
    QFile::link(path("loop"), path("loop"));
    // A pipe with no writer would hold the reader forever if it were opened.
    const PictureFile::ReadResult result = PictureFile::read(dir.filePath(name), QSize(30, 30));
    QCOMPARE(int(result.status), status);
    QCOMPARE(!result.errorText.isEmpty(), systemSays);
    QVERIFY(result.picture.isNull());
}

void TestPictureFile::unreadableFileIsNoPicture()
{
    QFile file(path("notes.jpg"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("these are words, not a picture\n");
    file.close();
    const PictureFile::ReadResult result = PictureFile::read(file.fileName(), QSize(300, 300));
    QCOMPARE(result.status, Status::NotPicture);
    QVERIFY(result.picture.isNull());
    QVERIFY(!result.errorText.isEmpty());

    const PictureFile::ReadResult empty = PictureFile::read(path("empty.png"));
    QCOMPARE(empty.status, Status::Missing);
    QFile blank(path("empty.png"));
    QVERIFY(blank.open(QIODevice::WriteOnly));
    blank.close();
    QCOMPARE(PictureFile::read(blank.fileName()).status, Status::NotPicture);
}

void TestPictureFile::readsStraightAtTargetSize()
{
    QVERIFY(twoHalves(600, 150).save(path("wide.png")));
    const PictureFile::ReadResult result = PictureFile::read(path("wide.png"), QSize(300, 300));
    QCOMPARE(result.status, Status::Ok);
    // Stretched: the aspect ratio is not kept.
    QCOMPARE(result.picture.size(), QSize(300, 300));
    QVERIFY(near(result.picture.pixel(10, 10), qRgb(255, 0, 0)));
    QVERIFY(near(result.picture.pixel(140, 290), qRgb(255, 0, 0)));
    QVERIFY(near(result.picture.pixel(160, 10), qRgb(0, 0, 255)));
    QVERIFY(near(result.picture.pixel(290, 290), qRgb(0, 0, 255)));

    // A JPEG is decoded at the smaller size straight away.
    QVERIFY(twoHalves(600, 150).save(path("wide.jpg"), "jpeg", 95));
    const PictureFile::ReadResult photo = PictureFile::read(path("wide.jpg"), QSize(300, 300));
    QCOMPARE(photo.status, Status::Ok);
    QCOMPARE(photo.picture.size(), QSize(300, 300));
    QVERIFY(near(photo.picture.pixel(20, 150), qRgb(255, 0, 0)));
    QVERIFY(near(photo.picture.pixel(280, 150), qRgb(0, 0, 255)));
}

void TestPictureFile::readsWholeWithoutTarget()
{
    QVERIFY(twoHalves(60, 15).save(path("small.png")));
    const PictureFile::ReadResult result = PictureFile::read(path("small.png"));
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.picture.size(), QSize(60, 15));
}

void TestPictureFile::orientationIsApplied()
{
    // Stored 600 x 150 with a note that it is to be shown turned a quarter: upright it is
    // 150 x 600, and the target size applies to the upright picture.
    QImageWriter writer(path("turned.jpg"), "jpeg");
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
        QSKIP("the JPEG writer cannot record an orientation here");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QVERIFY(writer.write(twoHalves(600, 150)));

    const PictureFile::ReadResult whole = PictureFile::read(path("turned.jpg"));
    QCOMPARE(whole.status, Status::Ok);
    QCOMPARE(whole.picture.size(), QSize(150, 600));
    // Turned clockwise: the red left half is now the top.
    QVERIFY(near(whole.picture.pixel(75, 100), qRgb(255, 0, 0)));
    QVERIFY(near(whole.picture.pixel(75, 500), qRgb(0, 0, 255)));

    const PictureFile::ReadResult sized = PictureFile::read(path("turned.jpg"), QSize(100, 300));
    QCOMPARE(sized.picture.size(), QSize(100, 300));
    QVERIFY(near(sized.picture.pixel(50, 40), qRgb(255, 0, 0)));
    QVERIFY(near(sized.picture.pixel(50, 260), qRgb(0, 0, 255)));
}

void TestPictureFile::readsWithinBound()
{
    // Larger than the bound: brought down to fit, its proportions kept, by a decoder that scales
    // while it reads (PNG, JPEG) and by one that does not (BMP).
    for (const char *name : {"wide.png", "wide.jpg", "wide.bmp"}) {
        QVERIFY(twoHalves(1200, 600).save(path(name), nullptr, 95));
        const PictureFile::ReadResult result = PictureFile::readWithin(path(name), QSize(300, 300));
        QCOMPARE(result.status, Status::Ok);
        QCOMPARE(result.picture.size(), QSize(300, 150));
        QVERIFY(near(result.picture.pixel(20, 75), qRgb(255, 0, 0)));
        QVERIFY(near(result.picture.pixel(280, 75), qRgb(0, 0, 255)));
    }
    // Smaller in both directions: whole, never enlarged.
    QVERIFY(twoHalves(60, 15).save(path("small.png")));
    QCOMPARE(PictureFile::readWithin(path("small.png"), QSize(300, 300)).picture.size(), QSize(60, 15));
    // Larger one way only: brought down that way, the other following.
    QCOMPARE(PictureFile::readWithin(path("small.png"), QSize(30, 300)).picture.size(), QSize(30, 7));

    // The bound holds for the upright picture: stored 600 x 150 and turned, it is 150 x 600.
    QImageWriter writer(path("turned.jpg"), "jpeg");
    if (!writer.supportsOption(QImageIOHandler::ImageTransformation))
        QSKIP("the JPEG writer cannot record an orientation here");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    QVERIFY(writer.write(twoHalves(600, 150)));
    const PictureFile::ReadResult turned = PictureFile::readWithin(path("turned.jpg"), QSize(100, 100));
    QCOMPARE(turned.picture.size(), QSize(25, 100));
    QVERIFY(near(turned.picture.pixel(12, 15), qRgb(255, 0, 0)));
    QVERIFY(near(turned.picture.pixel(12, 85), qRgb(0, 0, 255)));
}

void TestPictureFile::readsPastQtsAllocationLimit()
{
    // Qt refuses to allocate more than its limit for a picture (128 MB unless set, some 33
    // million pixels); a picture within the program's own bound is read all the same, and the
    // limit is back as it was afterwards. Lowered here, so that small pictures show it.
    const auto restore = qScopeGuard([before = QImageReader::allocationLimit()] {
        QImageReader::setAllocationLimit(before);
    });
    QImageReader::setAllocationLimit(1);
    for (const char *name : {"over.bmp", "over.ppm", "over.png"}) {
        QVERIFY(twoHalves(1000, 600).save(path(name)));
        QCOMPARE(PictureFile::read(path(name)).picture.size(), QSize(1000, 600));
        QCOMPARE(PictureFile::read(path(name), QSize(900, 500)).picture.size(), QSize(900, 500));
        const PictureFile::ReadResult within = PictureFile::readWithin(path(name), QSize(500, 500));
        QCOMPARE(within.status, Status::Ok);
        QCOMPARE(within.picture.size(), QSize(500, 300));
        QVERIFY(near(within.picture.pixel(480, 150), qRgb(0, 0, 255)));
        QCOMPARE(QImageReader::allocationLimit(), 1);
    }
}

void TestPictureFile::declaredHugePictureIsRefusedUnread_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("declared");
    // Qt's own readers give the size of some of these and turn the others away unread.
    for (const char *format : {"bmp", "ppm", "xpm", "png", "jpeg"})
        QTest::newRow(format) << QStringLiteral("bomb.%1").arg(format) << pictureDeclaring(format, 60000, 60000)
                              << QSize(60000, 60000);
    const QByteArray tga = pictureDeclaring("tga", 65535, 65535);
    QTest::newRow("tga") << "bomb.tga" << tga << QSize(65535, 65535);
    // Without the footer a TGA is known by its name alone.
    QTest::newRow("tga of the first version") << "bomb.tga" << tga.chopped(26) << QSize(65535, 65535);
    QTest::newRow("tga under another name") << "bomb.tga.part" << tga << QSize(65535, 65535);
    // Within the program's bound but past the sides Qt's PPM reader takes.
    QTest::newRow("ppm past the reader's sides") << "long.ppm" << pictureDeclaring("ppm", 40000, 100)
                                                 << QSize(40000, 100);
    // Without name or footer a TGA is known by its header once no reader would take it.
    const QByteArray firstTga = pictureDeclaring("tga", 60000, 60000).chopped(26);
    QTest::newRow("tga of the first version without a suffix") << "bomb" << firstTga << QSize(60000, 60000);
    QTest::newRow("tga of the first version named png") << "bomb.png" << firstTga << QSize(60000, 60000);
    // Within the pixel bound, past the memory bound: 16 bits a channel decode to twice the bytes.
    QTest::newRow("16-bit colour png") << "deep.png" << pngDeclaring(14000, 14000, 16, 2) << QSize(14000, 14000);
    QTest::newRow("16-bit grey png") << "deep.png" << pngDeclaring(14000, 14000, 16, 0) << QSize(14000, 14000);
    QTest::newRow("16-bit png just past") << "deep.png" << pngDeclaring(10000, 10001, 16, 2) << QSize(10000, 10001);
    // Under another format's name, counted as what the bytes are.
    QTest::newRow("png named jpg") << "bomb.jpg" << pictureDeclaring("png", 60000, 60000) << QSize(60000, 60000);
    QTest::newRow("jpeg named png") << "bomb.png" << pictureDeclaring("jpeg", 60000, 60000) << QSize(60000, 60000);
    QTest::newRow("bmp named gif") << "bomb.gif" << pictureDeclaring("bmp", 60000, 60000) << QSize(60000, 60000);
    QTest::newRow("16-bit png named tga") << "deep.tga" << pngDeclaring(14000, 14000, 16, 2) << QSize(14000, 14000);
}

void TestPictureFile::declaredHugePictureIsRefusedUnread()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, declared);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeFile(dir.filePath(name), bytes));
    for (const QSize target : {QSize(), QSize(300, 300)}) {
        for (const bool within : {false, true}) {
            const PictureFile::ReadResult result = within ? PictureFile::readWithin(dir.filePath(name), target)
                                                          : PictureFile::read(dir.filePath(name), target);
            QCOMPARE(result.status, Status::TooLarge);
            QCOMPARE(result.declaredSize, declared);
            QVERIFY(result.picture.isNull());
        }
    }
}

void TestPictureFile::withinTheBoundIsDecoded()
{
    // Just within the bound the header passes, and the short data gives no picture: 8 bits a
    // channel up to the pixel bound, 16 bits a channel up to half of it, each a row short of it
    // for the 30 x 30 copy the scaling makes.
    for (const QByteArray &png : {pngDeclaring(20000, 9999), pngDeclaring(10000, 9999, 16, 2)}) {
        QVERIFY(writeFile(path("within.png"), png));
        QCOMPARE(PictureFile::read(path("within.png"), QSize(30, 30)).status, Status::NotPicture);
        QCOMPARE(PictureFile::readWithin(path("within.png"), QSize(30, 30)).status, Status::NotPicture);
    }
}

void TestPictureFile::deepPictureIsShownAtEightBits()
{
    // Stored at 16 bits a channel: read to be shown smaller, it comes at 8 bits, as the screen
    // shows it; read for the drawing or whole, as the reader gives it.
    QVERIFY(twoHalves(600, 150).convertToFormat(QImage::Format_RGBX64).save(path("deep.png")));
    QCOMPARE(QImageReader(path("deep.png")).imageFormat(), QImage::Format_RGBX64);
    const PictureFile::ReadResult within = PictureFile::readWithin(path("deep.png"), QSize(300, 300));
    QCOMPARE(within.status, Status::Ok);
    QCOMPARE(within.picture.size(), QSize(300, 75));
    QCOMPARE(within.picture.depth(), 32);
    QVERIFY(near(within.picture.pixel(20, 40), qRgb(255, 0, 0)));
    QVERIFY(near(within.picture.pixel(280, 40), qRgb(0, 0, 255)));
    // Smaller than the bound, so read whole, and still brought to 8 bits.
    QCOMPARE(PictureFile::readWithin(path("deep.png"), QSize(900, 900)).picture.depth(), 32);
    QCOMPARE(PictureFile::read(path("deep.png"), QSize(30, 30)).picture.size(), QSize(30, 30));
}

void TestPictureFile::turnedPictureCountsItsCopy_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("refused");
    // 14142 x 14142 is just within the bound at four bytes a pixel; turned, it takes twice that
    // read whole, and more than it on every road. The roads that read it small go first: on them
    // the reader scales while it decodes, so they cost little wherever the bound is not kept.
    const QSize square(14142, 14142);
    QTest::newRow("square, drawing") << square << int(Road::Drawing) << true;
    QTest::newRow("square, card") << square << int(Road::Card) << true;
    QTest::newRow("square, whole") << square << int(Road::Whole) << true;
    // Half the bound read small, its turned copy small: read; read whole, past it.
    const QSize half(10001, 10000);
    QTest::newRow("half, drawing") << half << int(Road::Drawing) << false;
    QTest::newRow("half, card") << half << int(Road::Card) << false;
    QTest::newRow("half, whole") << half << int(Road::Whole) << true;
}

void TestPictureFile::turnedPictureCountsItsCopy()
{
    QFETCH(QSize, stored);
    QFETCH(int, road);
    QFETCH(bool, refused);
    const QByteArray jpeg = pictureDeclaring("jpeg", stored.width(), stored.height(),
                                             QImageIOHandler::TransformationRotate90);
    QVERIFY(writeFile(path("turned.jpg"), jpeg));
    if (QImageReader(path("turned.jpg")).transformation() != QImageIOHandler::TransformationRotate90)
        QSKIP("the JPEG writer cannot record an orientation here");
    const PictureFile::ReadResult result = readBy(Road(road), path("turned.jpg"));
    if (refused) {
        QCOMPARE(result.status, Status::TooLarge);
        QCOMPARE(result.declaredSize, stored);
        QVERIFY(result.picture.isNull());
    } else {
        QCOMPARE(result.status, Status::Ok);
        // Stretched for the drawing; for the card upright, so taller than wide.
        if (Road(road) == Road::Drawing)
            QCOMPARE(result.picture.size(), QSize(300, 300));
        else
            QVERIFY(result.picture.height() > result.picture.width());
    }
    // Unturned, the same picture is within the bound on every road.
    QVERIFY(writeFile(path("upright.jpg"), pictureDeclaring("jpeg", stored.width(), stored.height())));
    if (Road(road) != Road::Whole)
        QCOMPARE(readBy(Road(road), path("upright.jpg")).status, Status::Ok);
}

void TestPictureFile::jpegInScansCountsItsCoefficients_data()
{
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("road");
    QTest::addColumn<bool>("refused");
    // A progressive JPEG is decoded from all its coefficients at once: at the usual sampling of
    // its colours, three bytes a pixel, on every road. 12000 x 12000 takes 432 MB of them, and
    // 576 MB more read whole. Read small it is within the bound; the picture bench shows that
    // road, where reading it takes the memory.
    QTest::newRow("progressive 12000, whole") << QByteArray("progressive jpeg") << 12000 << int(Road::Whole) << true;
    QTest::newRow("progressive 2000, whole") << QByteArray("progressive jpeg") << 2000 << int(Road::Whole) << false;
    // A baseline JPEG may store one component a scan, and is then decoded from all its
    // coefficients as well: 12000 x 12000 in three components takes 864 MB of them.
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card})
        QTest::addRow("one component a scan 12000, road %d", int(road))
            << QByteArray("one component a scan") << 12000 << int(road) << true;
    // Read small, it is decoded at an eighth of its size and brought down from there: 798.5 MB
    // of coefficients, 8 MB decoded and the copy the scaling makes are past the bound; 780 MB are
    // within it.
    QTest::newRow("one component a scan 11536, drawing") << QByteArray("one component a scan") << 11536
                                                         << int(Road::Drawing) << true;
    QTest::newRow("one component a scan 11400, drawing") << QByteArray("one component a scan") << 11400
                                                         << int(Road::Drawing) << false;
}

void TestPictureFile::jpegInScansCountsItsCoefficients()
{
    QFETCH(QByteArray, format);
    QFETCH(int, side);
    QFETCH(int, road);
    QFETCH(bool, refused);
    const QByteArray bytes = format == "one component a scan"
                                 ? jpegOf(0xc0, side, 3, scanOf(1, 0, 63) + scanOf(2, 0, 63) + scanOf(3, 0, 63))
                                 : pictureDeclaring(format, side, side);
    QVERIFY(writeFile(path("photo.jpg"), bytes));
    const PictureFile::ReadResult result = readBy(Road(road), path("photo.jpg"));
    if (refused) {
        QCOMPARE(result.status, Status::TooLarge);
        QCOMPARE(result.declaredSize, QSize(side, side));
    } else {
        // Past the header the file holds little: no picture, but not for its size.
        QVERIFY(result.status != Status::TooLarge);
    }
}

void TestPictureFile::cutPictureIsNoPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Each declares a picture within the bounds (the copy the card's scaling makes beside it) and
    // holds few bytes of it: Qt's readers take the memory of the whole picture first (hundreds of
    // megabytes), then fail or show the rest as whatever that memory held.
    const QByteArray few("0 1 1 0 1 0 1 1 0 0\n");
    QTest::newRow("pbm 32767 x 6000") << "cut.pbm" << QByteArray("P4\n32767 6000\n") + few;
    QTest::newRow("pbm as text") << "cut.pbm" << QByteArray("P1\n10000 10000\n") + few;
    QTest::newRow("pgm") << "cut.pgm" << QByteArray("P5\n14100 14100\n255\n") + few;
    QTest::newRow("pgm of 16 bits") << "cut.pgm" << QByteArray("P5\n14100 14100\n65535\n") + few;
    QTest::newRow("pgm as text") << "cut.pgm" << QByteArray("P2\n14100 14100\n255\n") + few;
    QTest::newRow("ppm 14100 x 14100") << "cut.ppm" << pictureDeclaring("ppm", 14100, 14100);
    QTest::newRow("ppm as text") << "cut.ppm" << QByteArray("P3\n14100 14100\n255\n") + few;
    QTest::newRow("ppm under another name") << "cut.png" << pictureDeclaring("ppm", 14100, 14100);
    // Qt's readers of these give a picture of what the memory held, which the smaller roads
    // scale: smaller sizes keep that cheap where the cut is not found.
    QTest::newRow("bmp") << "cut.bmp" << pictureDeclaring("bmp", 4000, 3000);
    QTest::newRow("tga") << "cut.tga" << tgaDeclaring(4000, 3000);
    QTest::newRow("tiff") << "cut.tif" << tiffDeclaring(14100, 14100);
    QTest::newRow("xpm") << "cut.xpm" << pictureDeclaring("xpm", 14100, 14100);
    // Under another format's name: the rows counted as what the bytes are.
    QTest::newRow("bmp named jpg") << "cut.jpg" << pictureDeclaring("bmp", 4000, 3000);
    QTest::newRow("tiff named png") << "cut.png" << tiffDeclaring(14100, 14100);
    QTest::newRow("xbm") << "cut.xbm"
                         << QByteArray("#define cut_width 4000\n#define cut_height 3000\n"
                                       "static char cut_bits[] = {\n 0x00, 0xff, 0x0f,\n");
}

void TestPictureFile::cutPictureIsNoPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeFile(dir.filePath(name), bytes));
    for (const Road road : {Road::Drawing, Road::Card, Road::Whole}) {
        const PictureFile::ReadResult result = readBy(road, dir.filePath(name));
        QCOMPARE(result.status, Status::NotPicture);
        QVERIFY(!result.errorText.isEmpty());
        QVERIFY(result.picture.isNull());
        // Found out before the picture's memory is taken: well under the 25 MB of the PBM.
        const Peak peak = peakOf([&] { return int(readBy(road, dir.filePath(name)).status); });
        QVERIFY2(peak.measured() && peak.address < 8 << 20, qPrintable(peak.about(peak.address)));
    }
}

void TestPictureFile::wholePictureIsNotTakenForCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("rowsLast");
    // Pictures complete to their last byte are read, whatever follows their rows; where the rows
    // come last, one byte fewer is a cut picture.
    const QImage picture = twoHalves(37, 23);
    for (const char *format : {"pbm", "pgm", "ppm", "bmp"})
        QTest::newRow(format) << QStringLiteral("whole.%1").arg(format) << written(picture, format) << true;
    QTest::newRow("bmp of 8 bits") << "whole.bmp" << written(picture.convertToFormat(QImage::Format_Indexed8), "bmp")
                                   << true;
    QTest::newRow("bmp with transparency") << "whole.bmp"
                                           << written(picture.convertToFormat(QImage::Format_ARGB32), "bmp") << true;
    QTest::newRow("pgm as text") << "whole.pgm" << QByteArray("P2\n2 2\n255\n0 64\n128 255\n") << false;
    QTest::newRow("tga") << "whole.tga" << tgaDeclaring(4, 4) << false;
    QTest::newRow("tiff") << "whole.tif" << written(picture, "tiff") << false;
    QTest::newRow("tiff by hand") << "whole.tif" << tiffDeclaring(4, 4) << false;
    QTest::newRow("tiff of subsampled YCbCr") << "whole.tif" << pictureOfKind("tiff ycbcr") << true;
    QTest::newRow("tiff of YCbCr subsampled unsaid") << "whole.tif" << pictureOfKind("tiff ycbcr implied") << true;
    QTest::newRow("pgm with a carriage return in its comment") << "whole.pgm" << pictureOfKind("pgm cr comment")
                                                               << true;
    QTest::newRow("xpm") << "whole.xpm" << written(picture, "xpm") << false;
    QTest::newRow("xbm") << "whole.xbm" << written(picture, "xbm") << false;
}

void TestPictureFile::wholePictureIsNotTakenForCut()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, rowsLast);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeFile(dir.filePath(name), bytes));
    const PictureFile::ReadResult whole = PictureFile::read(dir.filePath(name));
    QCOMPARE(whole.status, Status::Ok);
    QVERIFY(!whole.picture.isNull());
    if (rowsLast) {
        QVERIFY(writeFile(dir.filePath(name), bytes.chopped(1)));
        QCOMPARE(PictureFile::read(dir.filePath(name)).status, Status::NotPicture);
    }
}

void TestPictureFile::fileCutWhileReadIsNoPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<double>("cutWhenReaching");  // of the file's length
    QTest::addColumn<double>("cutTo");  // negative: every read from there on fails
    // Qt's BMP reader leaves the rows it could not read as the memory held them, and its JPEG
    // reader fills the rest of a picture whose data ends early with grey: both answer a picture.
    const QByteArray bmp = bmpOf(1900, 1400, qRgb(0, 0, 255));
    QTest::newRow("bmp cut to nothing") << "cut.bmp" << bmp << 0.5 << 0.0;
    QTest::newRow("bmp cut to half") << "cut.bmp" << bmp << 0.75 << 0.5;
    QTest::newRow("bmp cut by a byte") << "cut.bmp" << bmp << 1.0 << 1.0;
    // A row longer than the reading window is read in one piece.
    QTest::newRow("bmp of long rows cut to half") << "cut.bmp" << bmpOf(25000, 60, qRgb(0, 0, 255)) << 0.75 << 0.5;
    QTest::newRow("jpeg cut to half") << "cut.jpg" << written(twoHalves(1900, 1400), "jpeg") << 0.75 << 0.5;
    // Not cut, but failing from half way on, as a disk going bad.
    QTest::newRow("bmp failing") << "cut.bmp" << bmp << 0.5 << -1.0;
}

void TestPictureFile::fileCutWhileReadIsNoPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(double, cutWhenReaching);
    QFETCH(double, cutTo);
    QVERIFY(!bytes.isEmpty());
    const QString file = dir.filePath(name);
    // Cut by a byte: as the read reaches the last byte, the file loses it.
    const qint64 reaching = std::min<qint64>(qint64(bytes.size() * cutWhenReaching), bytes.size() - 1);
    const qint64 to = cutTo < 0 ? -1 : std::min<qint64>(qint64(bytes.size() * cutTo), bytes.size() - 1);
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        watched = WatchedFile();
        QVERIFY(writeFile(file, bytes));
        QCOMPARE(readBy(road, file).status, Status::Ok);
        QVERIFY(watch(file, reaching, to));
        const PictureFile::ReadResult result = readBy(road, file);
        QVERIFY2(watched.cutWhenReaching < 0, "the read never reached the place to cut");
        QVERIFY2(result.status == Status::NotPicture,
                 qPrintable(QStringLiteral("%1: status %2").arg(nameOf(road)).arg(int(result.status))));
        QVERIFY(result.picture.isNull());
        QVERIFY(result.errorText.contains(QStringLiteral("変わ")));
    }
}

// A picture read after another and cut while it is read: the rows never read would show what the
// memory held, the earlier picture.
void TestPictureFile::fileCutWhileReadShowsNoEarlierPicture()
{
    const QString red = path("red.bmp");
    const QString blue = path("blue.bmp");
    QVERIFY(writeFile(red, bmpOf(1900, 1400, qRgb(255, 0, 0))));
    QVERIFY(writeFile(blue, bmpOf(1900, 1400, qRgb(0, 0, 255))));
    QCOMPARE(PictureFile::read(red).status, Status::Ok);
    QVERIFY(watch(blue, QFileInfo(blue).size() / 2, QFileInfo(blue).size() / 2));
    const PictureFile::ReadResult result = PictureFile::read(blue);
    // Stored bottom row first: the top rows are the ones never read.
    const QString shown = result.picture.isNull() ? QString()
                                                  : QStringLiteral(", top left %1, bottom left %2")
                                                        .arg(QColor(result.picture.pixel(0, 0)).name(),
                                                             QColor(result.picture.pixel(0, 1399)).name());
    QVERIFY2(result.status == Status::NotPicture, qPrintable(QStringLiteral("status %1").arg(int(result.status)) + shown));
    QVERIFY(result.picture.isNull());
}

void TestPictureFile::fileRewrittenWhileReadIsNoMixedPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("red");
    QTest::addColumn<QByteArray>("blue");
    QTest::addColumn<bool>("everyTime");
    QTest::addColumn<int>("passes");  // reads over the place before the rewriting one
    // Another picture of the same size written over the file as its read reaches half way, as
    // `dd conv=notrunc` would: the rows read before are red, those after blue.
    QTest::newRow("bmp") << "rewritten.bmp" << bmpOf(1600, 1000, qRgb(255, 0, 0)) << bmpOf(1600, 1000, qRgb(0, 0, 255))
                         << false << 0;
    // JPEGs of one length, the shorter padded after its end, which its decoder does not read; of
    // fine grain, so that they take far more than the few windows of the file kept while it is read.
    // Their markers are walked through to the end before they are decoded: the decoder's read of
    // the place is the second.
    QImage red(1900, 1400, QImage::Format_RGB32);
    QImage blue(1900, 1400, QImage::Format_RGB32);
    quint32 noise = 1;
    for (int y = 0; y < red.height(); ++y)
        for (int x = 0; x < red.width(); ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = int(noise >> 27);
            red.setPixel(x, y, qRgb(255 - grain, grain, grain));
            blue.setPixel(x, y, qRgb(grain, grain, 255 - grain));
        }
    const auto finest = [](const QImage &picture) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(100);
        return writer.write(picture) ? bytes : QByteArray();
    };
    QByteArray redJpeg = finest(red), blueJpeg = finest(blue);
    const qsizetype longer = std::max(redJpeg.size(), blueJpeg.size());
    redJpeg.append(QByteArray(longer - redJpeg.size(), '\0'));
    blueJpeg.append(QByteArray(longer - blueJpeg.size(), '\0'));
    QVERIFY2(redJpeg.size() > 1 << 20, qPrintable(QString::number(redJpeg.size())));
    QTest::newRow("jpeg") << "rewritten.jpg" << redJpeg << blueJpeg << false << 1;
    // Written over again at every read: it never holds still, and is no picture.
    QTest::newRow("bmp rewritten at every read") << "rewritten.bmp" << bmpOf(1600, 1000, qRgb(255, 0, 0))
                                                  << bmpOf(1600, 1000, qRgb(0, 0, 255)) << true << 0;
}

void TestPictureFile::fileRewrittenWhileReadIsNoMixedPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, red);
    QFETCH(QByteArray, blue);
    QFETCH(bool, everyTime);
    QFETCH(int, passes);
    QCOMPARE(red.size(), blue.size());
    const QString file = dir.filePath(name);
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        watched = WatchedFile();
        QVERIFY(writeFile(file, red));
        QVERIFY(watch(file, red.size() / 2));
        watched.rewrites = everyTime ? QList<QByteArray>{blue, red} : QList<QByteArray>{blue};
        watched.passesLeft = passes;
        const PictureFile::ReadResult result = readBy(road, file);
        QVERIFY2(watched.rewritten > 0, "the read never reached the place to rewrite");
        const QImage &picture = result.picture;
        const QString said = QStringLiteral("%1: status %2 %3")
                                 .arg(nameOf(road))
                                 .arg(int(result.status))
                                 .arg(result.errorText)
                             + (picture.isNull() ? QString()
                                                 : QStringLiteral(", top left %1, bottom left %2")
                                                       .arg(QColor(picture.pixel(0, 0)).name(),
                                                            QColor(picture.pixel(0, picture.height() - 1)).name()));
        if (everyTime) {
            QVERIFY2(result.status == Status::NotPicture, qPrintable(said));
        } else {
            // Read again once it held still: the picture the file holds now, all of it.
            QVERIFY2(result.status == Status::Ok, qPrintable(said));
            for (const QPoint at : {QPoint(0, 0), QPoint(picture.width() - 1, 0), QPoint(0, picture.height() - 1),
                                    QPoint(picture.width() - 1, picture.height() - 1)})
                QVERIFY2(near(picture.pixel(at), qRgb(0, 0, 255)), qPrintable(said));
        }
        if (result.status != Status::Ok) {
            QVERIFY(picture.isNull());
            QVERIFY(result.errorText.contains(QStringLiteral("変わ")));
        }
    }
}

// A reader that goes back and forth in the file costs about what Qt's own reading of the file
// costs, some 16 KB a read: the file read about once, however its reader walks it.
void TestPictureFile::fileIsReadAboutOnce()
{
    // The reader and the checks before it walk the tables of where each row lies beside the rows.
    constexpr quint32 width = 16, height = 20000;
    const QString file = path("strips.tif");
    const QByteArray header = tiffOfRowStrips(width, height);
    QVERIFY(writeFile(file, header));
    QVERIFY(QFile::resize(file, header.size() + qint64(width) * height));
    const qint64 size = QFileInfo(file).size();
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        QVERIFY(watch(file));
        const PictureFile::ReadResult result = readBy(road, file);
        QVERIFY2(result.status == Status::Ok, qPrintable(result.errorText));
        const QString counted = QStringLiteral("%1: %2 reads, %3 KB of a %4 KB file")
                                    .arg(nameOf(road))
                                    .arg(watched.calls)
                                    .arg(watched.bytes >> 10)
                                    .arg(size >> 10);
        QVERIFY2(watched.calls <= size / (16 << 10) + 100, qPrintable(counted));
        QVERIFY2(watched.bytes <= 2 * size + (1 << 20), qPrintable(counted));
    }
}

void TestPictureFile::readablePictureOpensOnEveryRoad_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("size");
    // Each is read whole by Qt when read by its path.
    const QByteArray tga = pictureOfKind("tga");
    QTest::newRow("tga") << "plain.tga" << tga << QSize(37, 23);
    // Its footer says what it is where its name does not.
    QTest::newRow("tga without a suffix") << "plain" << tga << QSize(37, 23);
    QTest::newRow("tga named png") << "plain.png" << tga << QSize(37, 23);
    QTest::newRow("tiff of subsampled YCbCr") << "colour.tif" << pictureOfKind("tiff ycbcr") << QSize(40, 24);
    QTest::newRow("tiff of YCbCr subsampled unsaid") << "colour.tif" << pictureOfKind("tiff ycbcr implied")
                                                     << QSize(40, 24);
    // Past the comment that a carriage return does not end, the header says 2 x 2.
    const QByteArray pgm = pictureOfKind("pgm cr comment");
    QTest::newRow("pgm claiming past the bound in its comment") << "grey.pgm" << pgm << QSize(2, 2);
    QTest::newRow("pgm claiming more rows in its comment")
        << "grey.pgm" << QByteArray(pgm).replace("99999 99999", "9000 9000") << QSize(2, 2);
    QTest::newRow("icns") << "icon.icns" << pictureOfKind("icns") << QSize(16, 16);
}

void TestPictureFile::readablePictureOpensOnEveryRoad()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, size);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeFile(dir.filePath(name), bytes));
    for (const Road road : {Road::Drawing, Road::Card, Road::Whole}) {
        const PictureFile::ReadResult result = readBy(road, dir.filePath(name));
        QVERIFY2(result.status == Status::Ok, qPrintable(result.errorText));
        // Stretched for the drawing; smaller than the card's bound, so whole there.
        QCOMPARE(result.picture.size(), road == Road::Drawing ? QSize(300, 300) : size);
    }
}

void TestPictureFile::misnamedPictureOpensAsItsBytesAre_data()
{
    QTest::addColumn<QString>("format");  // the suffix of its own
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("name");
    const QImage picture = twoHalves(37, 23);
    QList<QPair<QString, QByteArray>> pictures;
    for (const char *format : {"png", "jpeg", "bmp", "pbm", "pgm", "ppm", "xbm", "xpm", "tiff", "webp", "ico", "cur",
                               "icns", "wbmp"})
        if (QImageWriter::supportedImageFormats().contains(format))
            pictures.append({QString::fromLatin1(format), written(picture, format)});
    // Formats Qt does not write.
    pictures.append({QStringLiteral("gif"), gifOfZeros(37, 23, 1)});
    pictures.append({QStringLiteral("tga"), pictureOfKind("tga")});
    // A TGA of the first version, which Qt's reader does not take even under its own name.
    pictures.append({QStringLiteral("tga"), pictureOfKind("tga").chopped(26)});
    const QStringList suffixes = {QString(), "png", "jpg", "jpeg", "JPG", "gif", "bmp", "pbm", "pgm", "ppm", "xbm",
                                  "xpm", "tif", "tiff", "webp", "ico", "cur", "icns", "wbmp", "tga", "TGA"};
    for (const auto &[format, bytes] : pictures) {
        QVERIFY(!bytes.isEmpty());
        for (const QString &suffix : suffixes) {
            const QString name = suffix.isEmpty() ? QStringLiteral("picture") : QStringLiteral("picture.") + suffix;
            const bool firstTga = format == "tga" && !bytes.endsWith(QByteArray("XFILE.", 7));
            QTest::addRow("%s%s as %s", qPrintable(format), firstTga ? " v1" : "", qPrintable(name))
                << format << bytes << name;
        }
    }
}

// Whatever its name, a picture opens as Qt opens it under its own: a GIF saved as .jpg is a GIF.
void TestPictureFile::misnamedPictureOpensAsItsBytesAre()
{
    QFETCH(QString, format);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, name);
    QVERIFY(writeFile(dir.filePath(QStringLiteral("own.") + format), bytes));
    QVERIFY(writeFile(dir.filePath(name), bytes));
    const QImage expected = QImageReader(dir.filePath(QStringLiteral("own.") + format)).read();
    for (const Road road : {Road::Whole, Road::Card, Road::Drawing}) {
        const PictureFile::ReadResult result = readBy(road, dir.filePath(name));
        const QString said =
            QStringLiteral("%1: status %2 %3").arg(nameOf(road)).arg(int(result.status)).arg(result.errorText);
        if (expected.isNull()) {
            QVERIFY2(result.status == Status::NotPicture, qPrintable(said));
            continue;
        }
        QVERIFY2(result.status == Status::Ok, qPrintable(said));
        if (road == Road::Drawing) {
            QCOMPARE(result.picture.size(), QSize(300, 300));
            const QImage stretched = expected.scaled(300, 300, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            for (const QPoint at : {QPoint(60, 150), QPoint(240, 150)})
                QVERIFY2(near(result.picture.pixel(at), stretched.pixel(at)), qPrintable(said));
        } else {
            QCOMPARE(result.picture.convertToFormat(QImage::Format_ARGB32),
                     expected.convertToFormat(QImage::Format_ARGB32));
        }
    }
}

void TestPictureFile::refusalIsWhatQtMakesOfTheFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    // A TGA header past the TGA reader's pixels (8192 x 8192) and within the program's bound.
    const QByteArray tga = pictureDeclaring("tga", 8193, 8192);
    // Without name or footer Qt takes it for a cursor, which it cannot read: no picture.
    QTest::newRow("taken for a cursor") << "plain" << tga.chopped(26) << int(Status::NotPicture);
    // Known as a TGA, it is turned away by the TGA reader for its size.
    QTest::newRow("known as a tga") << "plain" << tga << int(Status::TooLarge);
    QTest::newRow("named tga") << "plain.tga" << tga << int(Status::TooLarge);
}

void TestPictureFile::refusalIsWhatQtMakesOfTheFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QVERIFY(writeFile(dir.filePath(name), bytes));
    for (const Road road : {Road::Drawing, Road::Card, Road::Whole}) {
        const PictureFile::ReadResult result = readBy(road, dir.filePath(name));
        QCOMPARE(int(result.status), status);
        QVERIFY(result.picture.isNull());
    }
}

void TestPictureFile::readerTakesNoMemoryPastTheBound_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // Readers that take memory at sizes given inside the file, none of which the file's header
    // declares: an ICNS entry as long as its table of contents says, the pictures inside an MNG.
    QTest::newRow("icns entry longer than the file") << "icon.icns" << pictureOfKind("icns long entry");
    QByteArray shorter = pictureOfKind("icns");
    shorter.replace(20, 4, QByteArray("\0\0\0\x04", 4));  // shorter than its own header
    QTest::newRow("icns entry shorter than its header") << "icon.icns" << shorter;
    QTest::newRow("icns entry longer than the file, named png") << "icon.png" << pictureOfKind("icns long entry");
    QTest::newRow("mng holding a large picture") << "moving.mng" << pictureOfKind("mng large inside");
}

void TestPictureFile::readerTakesNoMemoryPastTheBound()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeFile(dir.filePath(name), bytes));
    for (const Road road : {Road::Drawing, Road::Card, Road::Whole}) {
        const Peak peak = peakOf([&] { return int(readBy(road, dir.filePath(name)).status); });
        QVERIFY2(peak.measured() && peak.address < 8 << 20, qPrintable(peak.about(peak.address)));
        const PictureFile::ReadResult result = readBy(road, dir.filePath(name));
        QCOMPARE(result.status, Status::NotPicture);
        QVERIFY(!result.errorText.isEmpty());
    }
}

void TestPictureFile::everyRoadKeepsTheBoundAtThePeak_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("length");  // the file's, where its rows follow the bytes unwritten
    QTest::addColumn<int>("status");        // read whole
    QTest::addColumn<int>("scaledStatus");  // read for the drawing and the card
    // Most of the suite's time, minutes on a busy machine: run by an entry of its own, with a
    // limit of its own, and its files not made where it is not run.
    if (peaksApart())
        return;
    const int ok = int(Status::Ok);
    const int tooLarge = int(Status::TooLarge);
    // At the bound read whole; brought down for the drawing and the card, the copy the scaling
    // makes is held beside them, which takes them past it.
    QTest::newRow("16-bit colour png 10000") << "deep.png" << pngOfZeros(10000, 10000, 16, 6, 8) << qint64(0) << ok
                                             << tooLarge;
    QTest::newRow("16-bit grey png 10000") << "grey.png" << pngOfZeros(10000, 10000, 16, 0, 2) << qint64(0) << ok
                                           << tooLarge;
    // Within it with that copy: Qt's scaling would first copy each into a wider picture of the
    // same size.
    QTest::newRow("16-bit colour png 9880 x 10000") << "deep.png" << pngOfZeros(9880, 10000, 16, 6, 8) << qint64(0)
                                                    << ok << ok;
    QTest::newRow("16-bit grey png 9880 x 10000") << "grey.png" << pngOfZeros(9880, 10000, 16, 0, 2) << qint64(0)
                                                  << ok << ok;
    QTest::newRow("4-bit bmp 14000 run-length coded, ending at once") << "short.bmp" << rle4Bmp(14000) << qint64(0)
                                                                     << ok << ok;
    // Readers that hold a second copy of their own: a lossless WebP decoded in the decoder's own
    // pixels; a TIFF in one deflated strip decoded whole into a buffer beside the picture (its
    // packed strip held as well, which takes a 16-bit one just past the bound).
    QTest::newRow("lossless webp 14000") << "one.webp" << losslessWebp(14000, 14000) << qint64(0) << tooLarge
                                         << tooLarge;
    QTest::newRow("lossless webp 10000 x 8000") << "one.webp" << losslessWebp(10000, 8000) << qint64(0) << ok << ok;
    QTest::newRow("tiff 14000 in one deflated strip") << "one.tif" << tiffOfZeros(14000, 14000, 8, 3) << qint64(0)
                                                      << tooLarge << tooLarge;
    QTest::newRow("tiff 10000 in one deflated strip") << "one.tif" << tiffOfZeros(10000, 10000, 8, 3) << qint64(0)
                                                      << ok << ok;
    QTest::newRow("16-bit colour tiff 10000 in one deflated strip") << "deep.tif" << tiffOfZeros(10000, 10000, 16, 4)
                                                                    << qint64(0) << tooLarge << tooLarge;
    // A GIF whose frame is to be disposed of by restoring what was under it: its reader keeps
    // that beside the picture, as large as the frame.
    QTest::newRow("gif 14000 restoring the picture before") << "restoring.gif" << gifOfZeros(14000, 14000, 3)
                                                           << qint64(0) << tooLarge << tooLarge;
    QTest::newRow("gif 6000 x 4000 restoring the picture before") << "restoring.gif" << gifOfZeros(6000, 4000, 3)
                                                                  << qint64(0) << ok << ok;
    // The file's own bytes: 588 MB of rows, which are not read into memory beside the picture.
    QTest::newRow("bmp 14000 as it is") << "plain.bmp" << plainBmpHeader(14000) << qint64(54 + 42000LL * 14000) << ok
                                        << ok;
}

void TestPictureFile::everyRoadKeepsTheBoundAtThePeak()
{
    if (peaksApart())
        QSKIP("run by the entry tst_picturefile_peaks");
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, length);
    QFETCH(int, status);
    QFETCH(int, scaledStatus);
    QVERIFY(!bytes.isEmpty());
    QVERIFY(writeFile(dir.filePath(name), bytes));
    if (length > 0)
        QVERIFY(QFile::resize(dir.filePath(name), length));  // zeros the file system does not store
    // A read's own working memory, beside what the bound counts (the scaled copy among it): some
    // 8 MB, as much as a read refused at once takes; under the address sanitizer also its shadow,
    // an eighth of the memory the read takes, and the freed memory its allocator holds back.
#ifdef __SANITIZE_ADDRESS__
    constexpr qint64 beside = (48 << 20) + PictureFile::maxBytes / 8;
#else
    constexpr qint64 beside = 16 << 20;
#endif
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        const Peak peak = peakOf([&] { return int(readBy(road, dir.filePath(name)).status); });
        QVERIFY2(peak.measured(), qPrintable(QStringLiteral("%1: %2").arg(nameOf(road)).arg(peak.trouble)));
        qInfo("%s: %lld MB at the peak", nameOf(road), peak.resident >> 20);
        QVERIFY2(peak.resident <= PictureFile::maxBytes + beside,
                 qPrintable(QStringLiteral("%1: %2").arg(nameOf(road)).arg(peak.about(peak.resident))));
        QCOMPARE(peak.status, road == Road::Whole ? status : scaledStatus);
    }
}

void TestPictureFile::damagedHeaderIsNoPicture_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    // The start of a JPEG whose header its reader cannot read, named or marked as a TGA: the JPEG
    // reader takes it by its first bytes, fails, and answers for the format it decodes to with
    // whatever its memory held.
    const QByteArray start = QByteArray::fromHex("ffd803b4f3301827df6ad3dc3754100042c3");
    QTest::newRow("named tga") << "damaged.tga" << start;
    QTest::newRow("with a tga footer") << "damaged" << start + QByteArray(8, '\0') + QByteArray("TRUEVISION-XFILE.", 18);
}

void TestPictureFile::damagedHeaderIsNoPicture()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeFile(dir.filePath(name), bytes));
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        // In a child whose new memory holds no zeros, as a program's heap after some use: what
        // the reader left unset is then never a harmless value by chance.
        const Peak peak = peakOf([&] {
            ::mallopt(M_PERTURB, 0x41);
            return int(readBy(road, dir.filePath(name)).status);
        });
        QVERIFY2(peak.measured(), qPrintable(peak.trouble));
        QCOMPARE(peak.status, int(Status::NotPicture));
        const PictureFile::ReadResult result = readBy(road, dir.filePath(name));
        QCOMPARE(result.status, Status::NotPicture);
        QVERIFY(!result.errorText.isEmpty());
    }
}

void TestPictureFile::jpegOfEndlessScansIsRefusedUnread()
{
    // One scan of the colours' averages, then 60000 scans that take ten bytes each and a pass
    // over every block each to decode: 600 KB that take minutes.
    // Whatever its name.
    for (const char *name : {"scans.jpg", "scans.png", "scans"}) {
        QVERIFY(writeFile(path(name), jpegOf(0xc2, 2000, 1, scanOf(1, 0, 0) + scanOf(1, 1, 63).repeated(60000))));
        for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
            const PictureFile::ReadResult result = readBy(road, path(name));
            QCOMPARE(result.status, Status::NotPicture);
            QVERIFY(result.errorText.contains(QStringLiteral("走査")));
        }
    }
    // A photo stored progressively, as an encoder makes one, opens on every road.
    QImageWriter writer(path("progressive.jpg"), "jpeg");
    writer.setProgressiveScanWrite(true);
    QVERIFY(writer.write(twoHalves(640, 480)));
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        const PictureFile::ReadResult result = readBy(road, path("progressive.jpg"));
        QCOMPARE(result.status, Status::Ok);
        QVERIFY(near(result.picture.pixel(10, 10), qRgb(255, 0, 0)));
    }
}

void TestPictureFile::jpegWorkIsBoundWhateverItsScans_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("status");
    const int ok = int(Status::Ok);
    const int refused = int(Status::NotPicture);
    const QByteArray averages = scanOfEach("\x01\x02\x03", 0, 0);
    const QByteArray eachColour = scanOf(1, 1, 63) + scanOf(2, 1, 63) + scanOf(3, 1, 63);
    // 600 KB whose 60003 scans of one component each go over the picture 20001 times.
    QTest::newRow("60003 scans of one colour each") << jpegOf(0xc2, 2000, 3, averages + eachColour.repeated(20001))
                                                    << refused;
    QByteArray refining = scanOf(1, 1, 63);
    refining[refining.size() - 1] = '\x10';
    QTest::newRow("60000 refining scans") << jpegOf(0xc2, 2000, 1, scanOf(1, 0, 0) + refining.repeated(60000))
                                          << refused;
    QTest::newRow("60000 scans of all colours at once") << jpegOf(0xc2, 2000, 3, averages.repeated(60000))
                                                        << refused;
    QTest::newRow("60000 baseline scans") << jpegOf(0xc0, 2000, 1, scanOf(1, 0, 63).repeated(60000)) << refused;

    // Bytes its decoder skips where a marker should be, before the first scan.
    const QByteArray endless = jpegOf(0xc2, 2000, 1, scanOf(1, 0, 0) + scanOf(1, 1, 63).repeated(60000));
    const qsizetype firstScan = endless.indexOf("\xff\xda");
    const struct
    {
        const char *name;
        QByteArray bytes;
    } strays[] = {{"a zero", QByteArray(1, '\0')},
                  {"a stuffed zero", QByteArray("\xff\x00", 2)},
                  {"a restart", QByteArray("\xff\xd0", 2)},
                  {"words and fill", QByteArray("words\xff\xff\xff", 8)}};
    for (const auto &stray : strays)
        QTest::addRow("60000 scans, %s before the first", stray.name)
            << QByteArray(endless).insert(firstScan, stray.bytes) << refused;
    // A zero before the frame of a picture whose coefficients take past the bound.
    QByteArray large = jpegOf(0xc2, 14000, 3, averages + eachColour);
    large.insert(large.indexOf("\xff\xc2"), '\0');
    QTest::newRow("progressive 14000, a zero before its frame") << large << int(Status::TooLarge);
    QTest::newRow("a scan before the frame")
        << QByteArray(endless).insert(2, scanOf(1, 0, 0)) << refused;

    // A hundred passes over a picture sampled 4:2:0 are within; a scan more is past.
    const QByteArray hundred = averages + eachColour.repeated(99);
    QTest::newRow("100 passes") << jpegSampled(0xc2, 4800, 4800, "\x22\x11\x11", hundred) << ok;
    QTest::newRow("100 passes and a colour's scan")
        << jpegSampled(0xc2, 4800, 4800, "\x22\x11\x11", hundred + scanOf(2, 1, 63)) << refused;
    // Many passes over a small picture are little work.
    QTest::newRow("704 passes, grey 1601 x 1199")
        << jpegSampled(0xc2, 1601, 1199, "\x11", scanOf(1, 0, 0) + scanOf(1, 1, 63).repeated(703)) << ok;
}

void TestPictureFile::jpegWorkIsBoundWhateverItsScans()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, status);
    QVERIFY(writeFile(path("scans.jpg"), bytes));
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        const PictureFile::ReadResult result = readBy(road, path("scans.jpg"));
        QVERIFY2(int(result.status) == status,
                 qPrintable(QStringLiteral("%1: %2 %3").arg(nameOf(road)).arg(int(result.status)).arg(result.errorText)));
    }
}

void TestPictureFile::jpegSegmentsAreReadAsLibjpegReadsThem_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("qtReads");
    const QByteArray baseline = written(twoHalves(64, 48), "jpeg");
    QVERIFY(baseline.startsWith("\xff\xd8") && baseline.endsWith("\xff\xd9"));
    const auto afterStart = [&baseline](const char *segment, int length) {
        return QByteArray(baseline).insert(2, QByteArray(segment, length));
    };
    // A segment libjpeg skips by its length reads on after that length where it is shorter than
    // the length itself: none of it is skipped.
    QTest::newRow("comment of length 0") << afterStart("\xff\xfe\x00\x00", 4) << true;
    QTest::newRow("comment of length 1") << afterStart("\xff\xfe\x00\x01", 4) << true;
    QTest::newRow("APP0 of length 0") << afterStart("\xff\xe0\x00\x00", 4) << true;
    QTest::newRow("APP1 of length 1") << afterStart("\xff\xe1\x00\x01", 4) << true;
    QTest::newRow("APP2 of length 0") << afterStart("\xff\xe2\x00\x00", 4) << true;
    QTest::newRow("APP14 of length 1") << afterStart("\xff\xee\x00\x01", 4) << true;
    QTest::newRow("APP15 of length 0") << afterStart("\xff\xef\x00\x00", 4) << true;
    QTest::newRow("DNL of length 0") << afterStart("\xff\xdc\x00\x00", 4) << true;
    // The end of the picture damaged: what follows the last scan is a segment whose length the file
    // ends in or before, where the decoder meets the file's end and takes it for the picture's.
    QTest::newRow("last marker an APP10") << QByteArray(baseline).replace(baseline.size() - 1, 1, "\xea") << true;
    QTest::newRow("last marker a comment") << QByteArray(baseline).replace(baseline.size() - 1, 1, "\xfe") << true;
    QTest::newRow("last marker an APP10 with a byte of length")
        << QByteArray(baseline).replace(baseline.size() - 1, 1, "\xea\x00") << true;
    QTest::newRow("last marker cut") << baseline.chopped(1) << true;
    // Between the scans of a progressive picture.
    QByteArray progressive;
    {
        QBuffer buffer(&progressive);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setProgressiveScanWrite(true);
        QVERIFY(writer.write(twoHalves(64, 48)));
    }
    const qsizetype secondScan = progressive.indexOf("\xff\xda", progressive.indexOf("\xff\xda") + 2);
    QVERIFY(secondScan > 0);
    QTest::newRow("comment of length 0 between scans")
        << QByteArray(progressive).insert(secondScan, QByteArray("\xff\xfe\x00\x00", 4)) << true;
    // Segments whose length the decoder checks: it stops at them, and so no picture comes.
    QTest::newRow("quantization tables of length 0") << afterStart("\xff\xdb\x00\x00", 4) << false;
    QTest::newRow("Huffman tables of length 1") << afterStart("\xff\xc4\x00\x01", 4) << false;
    QTest::newRow("restart interval of length 0") << afterStart("\xff\xdd\x00\x00", 4) << false;
    QTest::newRow("JPG0 of length 0") << afterStart("\xff\xf0\x00\x00", 4) << false;
}

void TestPictureFile::jpegSegmentsAreReadAsLibjpegReadsThem()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, qtReads);
    QVERIFY(writeFile(path("segments.jpg"), bytes));
    const QImage qts = QImageReader(path("segments.jpg")).read();
    QCOMPARE(!qts.isNull(), qtReads);
    for (const Road road : {Road::Whole, Road::Card, Road::Drawing}) {
        const PictureFile::ReadResult result = readBy(road, path("segments.jpg"));
        const QString said =
            QStringLiteral("%1: status %2 %3").arg(nameOf(road)).arg(int(result.status)).arg(result.errorText);
        QVERIFY2(result.status == (qtReads ? Status::Ok : Status::NotPicture), qPrintable(said));
        if (qtReads && road != Road::Drawing)
            QCOMPARE(result.picture.convertToFormat(QImage::Format_RGB32), qts.convertToFormat(QImage::Format_RGB32));
    }
}

void TestPictureFile::xpmColourTableCounts_data()
{
    QTest::addColumn<int>("colours");
    QTest::addColumn<int>("status");
    // Its reader keeps each colour in a map of its own, some 60 bytes a colour, before the picture.
    QTest::newRow("2 x 2 of 14 million colours") << 14'000'000 << int(Status::TooLarge);
    QTest::newRow("2 x 2 of 100000 colours") << 100'000 << int(Status::Ok);
}

void TestPictureFile::xpmColourTableCounts()
{
    QFETCH(int, colours);
    QFETCH(int, status);
    QFile file(path("colours.xpm"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text = "/* XPM */\nstatic char *colours[] = {\n\"2 2 " + QByteArray::number(colours) + " 4\",\n";
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
    for (int colour = 0; colour < colours; ++colour) {
        text += '"';
        for (int place = 0; place < 4; ++place)
            text += digits[colour >> (6 * place) & 63];
        text += " c #102030\",\n";
        if (text.size() > (1 << 20)) {
            QCOMPARE(file.write(text), text.size());
            text.clear();
        }
    }
    text += "\"AAAAAAAA\",\n\"AAAAAAAA\"};\n";
    QCOMPARE(file.write(text), text.size());
    file.close();
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        const Peak peak = peakOf([&] { return int(readBy(road, file.fileName()).status); });
        QVERIFY2(peak.measured(), qPrintable(QStringLiteral("%1: %2").arg(nameOf(road)).arg(peak.trouble)));
        QCOMPARE(peak.status, status);
        QVERIFY2(peak.resident <= PictureFile::maxBytes,
                 qPrintable(QStringLiteral("%1: %2").arg(nameOf(road)).arg(peak.about(peak.resident))));
    }
}

void TestPictureFile::noPictureIsSaidInTheProgramsWords_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("words named jpg") << "notes.jpg" << QByteArray("these are words, not a picture\n");
    QTest::newRow("words without a suffix") << "notes" << QByteArray("these are words, not a picture\n");
    QTest::newRow("empty") << "nothing.png" << QByteArray();
    QTest::newRow("png cut in its rows") << "cut.png" << written(twoHalves(64, 64), "png").chopped(40);
    QTest::newRow("gif without a frame") << "empty.gif" << gifOfZeros(64, 64, 1).left(6 + 7 + 12) + ';';
}

void TestPictureFile::noPictureIsSaidInTheProgramsWords()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QVERIFY(writeFile(dir.filePath(name), bytes));
    QImageReader qts(dir.filePath(name));
    QVERIFY(qts.read().isNull());
    for (const Road road : {Road::Whole, Road::Drawing, Road::Card}) {
        const PictureFile::ReadResult result = readBy(road, dir.filePath(name));
        QCOMPARE(result.status, Status::NotPicture);
        // Not Qt's English reason: words of the program's own.
        QVERIFY2(!result.errorText.contains(qts.errorString()) && result.errorText.contains(QChar(u'。')),
                 qPrintable(result.errorText));
    }
}

void TestPictureFile::writeFailsWhereNoFileCanBe_data()
{
    // Tests run as root, which ignores permission bits: these paths fail for other reasons.
    QTest::addColumn<QString>("name");
    QTest::newRow("parent is a file") << "plain.txt/drawing.jpg";
    QTest::newRow("missing folder") << "nowhere/drawing.jpg";
}

void TestPictureFile::writeFailsWhereNoFileCanBe()
{
    QFETCH(QString, name);
    QFile plain(path("plain.txt"));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.write("text");
    plain.close();

    const QString target = dir.filePath(name);
    const PictureFile::WriteResult result = PictureFile::writeJpeg(target, twoHalves(40, 40));
    QCOMPARE(result.status, WriteStatus::CannotOpen);
    QVERIFY(!result.errorText.isEmpty());
    QVERIFY(!QFile::exists(target));
    QCOMPARE(contents(plain.fileName()), QByteArray("text"));
}

void TestPictureFile::writesOverAnExistingPicture()
{
    const QString target = path("drawing.jpg");
    QCOMPARE(PictureFile::writeJpeg(target, twoHalves(40, 20)).status, WriteStatus::Ok);
    const QByteArray before = contents(target);
    QVERIFY(before.startsWith("\xff\xd8"));

    QImage green(30, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    QCOMPARE(PictureFile::writeJpeg(target, green).status, WriteStatus::Ok);
    const PictureFile::ReadResult result = PictureFile::read(target);
    QCOMPARE(result.status, Status::Ok);
    QCOMPARE(result.picture.size(), QSize(30, 30));
    QVERIFY(near(result.picture.pixel(15, 15), qRgb(0, 255, 0)));
    // Only the picture is left: no temporary twin beside it.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("drawing*")}, QDir::Files),
             QStringList{QStringLiteral("drawing.jpg")});

    // A picture that cannot be encoded leaves the old bytes.
    const QByteArray now = contents(target);
    QCOMPARE(PictureFile::writeJpeg(target, QImage()).status, WriteStatus::EncodeFailed);
    QCOMPARE(contents(target), now);
}

// A name of 255 bytes, the most the system allows: the temporary copy still fits beside it.
void TestPictureFile::writesUnderTheLongestName()
{
    QTemporaryDir here;
    QVERIFY(here.isValid());
    const QString name = QString(251, u'P') + QStringLiteral(".jpg");
    const QString target = here.filePath(name);
    QCOMPARE(PictureFile::writeJpeg(target, twoHalves(40, 20)).status, WriteStatus::Ok);
    QImage green(30, 30, QImage::Format_RGB32);
    green.fill(Qt::green);
    const PictureFile::WriteResult result = PictureFile::writeJpeg(target, green);
    QCOMPARE(result.status, WriteStatus::Ok);
    QCOMPARE(result.errorText, QString());
    QCOMPARE(PictureFile::read(target).picture.size(), QSize(30, 30));
    QCOMPARE(QDir(here.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{name});
}

QTEST_GUILESS_MAIN(TestPictureFile)
#include "tst_picturefile.moc"
