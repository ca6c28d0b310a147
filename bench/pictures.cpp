// Reading pictures: large pictures read for the card (brought down to a full-HD screen as they
// are read), for the drawing (at its designed 300 x 300) and whole, each in a process of its own
// so that its peak memory is its own (resident, and the address space a read added: a picture's
// memory taken and never touched shows only there); small files that claim large pictures on the same roads (a
// photo turned a quarter by its orientation, and files cut short of the rows their headers
// declare); small pictures of kinds easily taken for something else, which are to be read, and
// files whose readers would take memory at sizes inside them, which are not; pictures at the
// bound on the roads that scale, readers that hold copies of their own, a file too large to hold
// beside its picture, a JPEG of endless scans and a damaged header, JPEGs whose scans or stray
// bytes walked around the count of their work and a GIF and an XPM whose readers hold copies of
// their own (each also read whole by Qt's own reader, once); then pictures whose headers
// declare more than the program reads, refused from the
// header alone, against the goal of a refusal well under a second (decoding such a picture takes
// minutes). Last, a file whose reader goes back and forth in it, read on every road beside Qt's
// own reading of the file: CPU time, read calls and bytes read.
//
//   QT_QPA_PLATFORM=offscreen bench_pictures [--runs N]        (bench/pictures.sh)

#include "platform/PictureFile.h"
#include "support/CraftedPictures.h"
#include "support/Documents.h"

#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <sys/resource.h>

namespace {

// What the card's screen is taken to be, and the drawing's size as designed.
constexpr QSize FullHD(1920, 1080);
constexpr QSize DrawingSize(300, 300);
constexpr int RefusalGoalMs = 1000;

// Photograph-like content: gradients and bands, so that the coders do real work.
bool writePhoto(const QString &path, QSize size, int quality, bool progressive = false)
{
    QImage photo(size, QImage::Format_RGB32);
    QPainter paint(&photo);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(230, 160, 60));
    gradient.setColorAt(1, QColor(30, 70, 140));
    paint.fillRect(photo.rect(), gradient);
    for (int band = 0; band < size.width(); band += 150)
        paint.fillRect(band, 0, 40, size.height(), QColor(255, 255, 255, 50));
    paint.end();
    QImageWriter writer(path);
    writer.setProgressiveScanWrite(progressive);
    if (quality > 0)
        writer.setQuality(quality);
    return writer.write(photo);
}

void appendBigEndian(QByteArray &bytes, quint32 value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        bytes.append(char((value >> (8 * i)) & 0xff));
}

bool writeChunk(QFile &file, const char *type, const QByteArray &data)
{
    QByteArray chunk;
    appendBigEndian(chunk, quint32(data.size()), 4);
    const QByteArray typed = QByteArray(type) + data;
    chunk += typed;
    appendBigEndian(chunk, quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))), 4);
    return file.write(chunk) == chunk.size();
}

// A PNG of 16 bits a channel, deflated a row at a time: a gradient across, in bands down, each
// band's rows after its first stored as no change from the row above, so that the file stays
// small (some 2 MB at 14000 x 14000) while decoding it takes every row.
bool writeDeepPng(const QString &path, QSize size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("\x89PNG\r\n\x1a\n", 8) != 8)
        return false;
    QByteArray header;
    appendBigEndian(header, quint32(size.width()), 4);
    appendBigEndian(header, quint32(size.height()), 4);
    header += QByteArray("\x10\x02\x00\x00\x00", 5);   // 16 bits, red green blue, not interlaced
    if (!writeChunk(file, "IHDR", header))
        return false;

    z_stream stream{};
    if (deflateInit(&stream, Z_BEST_SPEED) != Z_OK)
        return false;
    constexpr int band = 500;
    QByteArray row(1 + qsizetype(size.width()) * 6, '\0');
    QByteArray out(1 << 20, '\0');
    bool ok = true;
    const auto deflateRow = [&](int flush) {
        stream.next_in = reinterpret_cast<Bytef *>(row.data());
        stream.avail_in = flush == Z_FINISH ? 0 : uInt(row.size());
        int status = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef *>(out.data());
            stream.avail_out = uInt(out.size());
            status = deflate(&stream, flush);
            const qsizetype made = out.size() - stream.avail_out;
            if (made > 0)
                ok = ok && writeChunk(file, "IDAT", out.left(made));
        } while (ok && (stream.avail_out == 0 || (flush == Z_FINISH && status != Z_STREAM_END)));
    };
    for (int y = 0; y < size.height() && ok; ++y) {
        if (y % band == 0) {
            row[0] = 0;   // the samples as they are
            const quint32 green = quint32(y / band * 9973) & 0xffff;
            for (int x = 0; x < size.width(); ++x) {
                const quint32 red = quint32(qint64(x) * 65535 / std::max(1, size.width() - 1));
                char *pixel = row.data() + 1 + qsizetype(x) * 6;
                for (const quint32 sample : {red, green, 65535 - red}) {
                    *pixel++ = char(sample >> 8);
                    *pixel++ = char(sample & 0xff);
                }
            }
        } else if (y % band == 1) {
            row.fill('\0');
            row[0] = 2;   // each sample the same as above
        }
        deflateRow(Z_NO_FLUSH);
    }
    if (ok)
        deflateRow(Z_FINISH);
    deflateEnd(&stream);
    return ok && writeChunk(file, "IEND", {});
}

enum class Road { Card, Drawing, Whole };

// What the program is to make of a picture.
enum class Outcome {
    Read,
    Refused,  // past the program's bounds: the time and memory of saying so
    Cut,      // shorter than its rows: no picture, and no memory taken for one
};

struct Picture
{
    const char *name;
    QSize size;
    int quality;   // for JPEG; DeepPng, ProgressiveJpeg, or Made by madeBytes
    const char *about;
    std::vector<Road> roads;
    Outcome outcome;
    const char *kind = nullptr;  // made by pictureOfKind
    bool besideQt = false;       // also read whole by Qt's own reader, once, for comparison
};

constexpr int DeepPng = -1;
constexpr int ProgressiveJpeg = -3;
constexpr int Made = -2;
const std::vector<Road> everyRoad = {Road::Card, Road::Drawing, Road::Whole};

const Picture pictures[] = {
    {"camera.jpg", QSize(8256, 5504), 85, "8256 x 5504 JPEG (camera photo)", {Road::Card, Road::Whole}, Outcome::Read},
    {"large.png", QSize(7000, 7000), 0, "7000 x 7000 PNG", everyRoad, Outcome::Read},
    {"large.bmp", QSize(7000, 5000), 0, "7000 x 5000 BMP (no scaling decoder)", {Road::Card, Road::Whole}, Outcome::Read},
    {"deep.png", QSize(7000, 7000), DeepPng, "7000 x 7000 16-bit PNG", {Road::Card, Road::Drawing}, Outcome::Read},
    {"deeper.png", QSize(14000, 14000), DeepPng, "14000 x 14000 16-bit PNG (1.6 GB)", {Road::Card, Road::Drawing}, Outcome::Refused},
    // Decoded from all its coefficients at once (432 MB), on every road.
    {"progressive.jpg", QSize(12000, 12000), ProgressiveJpeg, "12000 x 12000 progressive JPEG", {Road::Card, Road::Drawing}, Outcome::Read},
    {"progressive-whole.jpg", QSize(12000, 12000), ProgressiveJpeg, "12000 x 12000 progressive JPEG", {Road::Whole}, Outcome::Refused},
    {"turned.jpg", QSize(14142, 14142), Made, "14142 x 14142 JPEG turned, tiny file", everyRoad, Outcome::Refused},
    {"turned-half.jpg", QSize(10001, 10000), Made, "10001 x 10000 JPEG turned, tiny file", {Road::Card, Road::Drawing}, Outcome::Read},
    {"turned-half-whole.jpg", QSize(10001, 10000), Made, "10001 x 10000 JPEG turned, tiny file", {Road::Whole}, Outcome::Refused},
    {"cut.pbm", QSize(32767, 6103), Made, "32767 x 6103 PBM cut short", everyRoad, Outcome::Cut},
    {"cut.ppm", QSize(14142, 14142), Made, "14142 x 14142 PPM cut short", everyRoad, Outcome::Cut},
    {"cut.bmp", QSize(14142, 14142), Made, "14142 x 14142 BMP cut short", everyRoad, Outcome::Cut},
    // Read whole by Qt, and easily taken for something else.
    {"plain.tga", QSize(37, 23), Made, "37 x 23 TGA, no image id", everyRoad, Outcome::Read, "tga"},
    {"plain", QSize(37, 23), Made, "37 x 23 TGA, no image id, no suffix", everyRoad, Outcome::Read, "tga"},
    {"colour.tif", QSize(40, 24), Made, "40 x 24 TIFF of subsampled YCbCr", everyRoad, Outcome::Read, "tiff ycbcr"},
    {"grey.pgm", QSize(2, 2), Made, "2 x 2 PGM, comment ending in CR", everyRoad, Outcome::Read, "pgm cr comment"},
    {"icon.icns", QSize(16, 16), Made, "16 x 16 ICNS", everyRoad, Outcome::Read, "icns"},
    // Readers that would take memory at sizes inside the file, and a TGA header Qt takes for a
    // cursor's.
    {"long.icns", QSize(16, 16), Made, "ICNS entry listed at 1 GB", everyRoad, Outcome::Cut, "icns long entry"},
    {"moving.mng", QSize(16, 16), Made, "MNG holding a 14000 x 14000 PNG", everyRoad, Outcome::Cut, "mng large inside"},
    {"cursor", QSize(8193, 8192), Made, "8193 x 8192 TGA taken for a cursor", everyRoad, Outcome::Cut},
    // Pictures whose roads that scale would copy them whole into a wider picture first, readers
    // that hold a second copy of their own, and a file read from the file, not from memory.
    {"zeros16.png", QSize(10000, 10000), Made, "10000 x 10000 16-bit RGBA PNG of zeros", everyRoad, Outcome::Read},
    {"grey16.png", QSize(10000, 10000), Made, "10000 x 10000 16-bit grey PNG", everyRoad, Outcome::Read},
    {"rle4.bmp", QSize(14000, 14000), Made, "14000 x 14000 RLE4 BMP ending at once", everyRoad, Outcome::Read},
    {"lossless.webp", QSize(14000, 14000), Made, "14000 x 14000 lossless WebP (28 bytes)", everyRoad, Outcome::Refused},
    {"lossless-small.webp", QSize(10000, 8000), Made, "10000 x 8000 lossless WebP (28 bytes)", everyRoad, Outcome::Read},
    {"deflated.tif", QSize(14000, 14000), Made, "14000 x 14000 TIFF in one deflated strip", everyRoad, Outcome::Refused},
    {"deflated-small.tif", QSize(10000, 10000), Made, "10000 x 10000 TIFF in one deflated strip", everyRoad, Outcome::Read},
    {"deflated16.tif", QSize(10000, 10000), Made, "10000 x 10000 16-bit TIFF, one deflated strip", everyRoad, Outcome::Refused},
    {"plain14000.bmp", QSize(14000, 14000), Made, "14000 x 14000 BMP as it is (588 MB)", everyRoad, Outcome::Read},
    // Refused before decoding: minutes of work in 600 KB, and a header its reader cannot read.
    {"scans.jpg", QSize(2000, 2000), Made, "2000 x 2000 JPEG of 60000 empty scans", everyRoad, Outcome::Cut},
    {"damaged.tga", QSize(), Made, "damaged JPEG header named TGA", everyRoad, Outcome::Cut},
    // The work of every scan, whatever it holds, and bytes between markers its decoder skips.
    {"scans3.jpg", QSize(2000, 2000), Made, "2000 x 2000 JPEG, 60003 one-colour scans", everyRoad, Outcome::Cut, nullptr, true},
    {"scans-stray.jpg", QSize(2000, 2000), Made, "2000 x 2000 JPEG, 60000 scans, a 00 before", everyRoad, Outcome::Cut, nullptr, true},
    {"stray14000.jpg", QSize(14000, 14000), Made, "14000 x 14000 progressive JPEG, a 00 before", everyRoad, Outcome::Refused, nullptr, true},
    {"passes704.jpg", QSize(1601, 1199), Made, "1601 x 1199 grey JPEG of 704 passes", everyRoad, Outcome::Read, nullptr, true},
    // Readers' own copies: a GIF frame kept to be restored, an XPM's colour table.
    {"restoring.gif", QSize(14000, 14000), Made, "14000 x 14000 GIF restoring (70 KB)", everyRoad, Outcome::Refused, nullptr, true},
    {"restoring-small.gif", QSize(10000, 8000), Made, "10000 x 8000 GIF restoring (40 KB)", everyRoad, Outcome::Read, nullptr, true},
    {"colours.xpm", QSize(2, 2), Made, "2 x 2 XPM of 14 million colours", everyRoad, Outcome::Refused, nullptr, true},
};

// A 2 x 2 XPM whose colour table lists count colours.
QByteArray xpmOfColours(int count)
{
    QByteArray text = "/* XPM */\nstatic char *colours[] = {\n\"2 2 " + QByteArray::number(count) + " 4\",\n";
    text.reserve(qsizetype(count) * 18 + 100);
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
    for (int colour = 0; colour < count; ++colour) {
        text += '"';
        for (int place = 0; place < 4; ++place)
            text += digits[colour >> (6 * place) & 63];
        text += " c #102030\",\n";
    }
    return text + "\"AAAAAAAA\",\n\"AAAAAAAA\"};\n";
}

// The bytes of the small files above that claim large pictures.
QByteArray madeBytes(const Picture &picture)
{
    const quint32 width = picture.size.width();
    const quint32 height = picture.size.height();
    const QByteArray name(picture.name);
    if (picture.kind)
        return pictureOfKind(picture.kind);
    if (name == "zeros16.png")
        return pngOfZeros(width, height, 16, 6, 8);
    if (name == "grey16.png")
        return pngOfZeros(width, height, 16, 0, 2);
    if (name == "rle4.bmp")
        return rle4Bmp(width);
    if (name.endsWith(".webp"))
        return losslessWebp(width, height);
    if (name.startsWith("deflated"))
        return name.contains("16") ? tiffOfZeros(width, height, 16, 4) : tiffOfZeros(width, height, 8, 3);
    if (name == "plain14000.bmp")
        return plainBmpHeader(width);  // its rows are the zeros of the file made longer
    if (name == "scans.jpg")
        return jpegOf(0xc2, width, 1, scanOf(1, 0, 0) + scanOf(1, 1, 63).repeated(60000));
    const QByteArray averages = scanOfEach("\x01\x02\x03", 0, 0);
    const QByteArray eachColour = scanOf(1, 1, 63) + scanOf(2, 1, 63) + scanOf(3, 1, 63);
    if (name == "scans3.jpg")
        return jpegOf(0xc2, width, 3, averages + eachColour.repeated(20001));
    if (name == "scans-stray.jpg") {
        QByteArray jpeg = jpegOf(0xc2, width, 1, scanOf(1, 0, 0) + scanOf(1, 1, 63).repeated(60000));
        return jpeg.insert(jpeg.indexOf("\xff\xda"), '\0');
    }
    if (name == "stray14000.jpg") {
        QByteArray jpeg = jpegOf(0xc2, width, 3, averages + eachColour);
        return jpeg.insert(jpeg.indexOf("\xff\xc2"), '\0');
    }
    if (name == "passes704.jpg")
        return jpegSampled(0xc2, width, height, "\x11", scanOf(1, 0, 0) + scanOf(1, 1, 63).repeated(703));
    if (name.endsWith(".gif"))
        return gifOfZeros(quint16(width), quint16(height), 3);
    if (name == "colours.xpm")
        return xpmOfColours(14'000'000);
    if (name == "damaged.tga")
        return QByteArray::fromHex("ffd803b4f3301827df6ad3dc3754100042c3");
    if (name == "cursor")
        return pictureDeclaring("tga", width, height).chopped(26);  // no footer, no suffix
    if (name.endsWith(".jpg"))
        return pictureDeclaring("jpeg", width, height, QImageIOHandler::TransformationRotate90);
    if (name.endsWith(".pbm"))
        return "P4\n" + QByteArray::number(width) + ' ' + QByteArray::number(height) + "\n" + QByteArray(16, '\0');
    return pictureDeclaring(name.sliced(name.lastIndexOf('.') + 1), width, height);
}

const char *nameOf(Road road)
{
    switch (road) {
    case Road::Card:
        return "card";
    case Road::Drawing:
        return "drawing";
    case Road::Whole:
        break;
    }
    return "whole";
}

// One read of one picture, in this process: its time and the process's peak memory.
int readOne(const QString &path, const QString &road, Outcome outcome, int runs)
{
    const double before = BenchSupport::peakMiB();
    const double addressBefore = BenchSupport::peakAddressMiB();
    QSize got;
    bool ok = true;
    using Status = PictureFile::ReadResult::Status;
    const double ms = BenchSupport::medianMs(runs, [&] {
        const PictureFile::ReadResult result = road == nameOf(Road::Card) ? PictureFile::readWithin(path, FullHD)
                                               : road == nameOf(Road::Drawing) ? PictureFile::read(path, DrawingSize)
                                                                               : PictureFile::read(path);
        const Status wanted = outcome == Outcome::Refused ? Status::TooLarge
                              : outcome == Outcome::Cut   ? Status::NotPicture
                                                          : Status::Ok;
        ok = ok && result.status == wanted;
        got = result.picture.size();
    });
    const QString what = outcome == Outcome::Refused ? QStringLiteral("refused")
                         : outcome == Outcome::Cut   ? QStringLiteral("no picture")
                                                     : QStringLiteral("%1 x %2").arg(got.width()).arg(got.height());
    std::printf("%8.1f ms  peak %7.1f MiB (%.1f before), address space +%7.1f MiB  %s%s\n", ms, BenchSupport::peakMiB(),
                before, BenchSupport::peakAddressMiB() - addressBefore, qPrintable(what),
                ok ? "" : outcome == Outcome::Refused ? "  NOT REFUSED" : outcome == Outcome::Cut ? "  NOT FOUND CUT" : "  FAILED");
    return ok ? 0 : 1;
}

// One read of one picture whole by Qt's own reader, without its allocation limit: its time and
// the process's peak memory.
int readByQt(const QString &path)
{
    const double before = BenchSupport::peakMiB();
    QImageReader::setAllocationLimit(0);
    QSize got;
    const double ms = BenchSupport::medianMs(1, [&] {
        QImageReader reader(path);
        reader.setAutoTransform(true);
        got = reader.read().size();
    });
    std::printf("%8.1f ms  peak %7.1f MiB (%.1f before)  %s\n", ms, BenchSupport::peakMiB(), before,
                got.isValid() ? qPrintable(QStringLiteral("%1 x %2").arg(got.width()).arg(got.height())) : "no picture");
    return 0;
}

// What the process has read so far: read calls of any kind and their bytes, from /proc.
struct ReadCounts
{
    qint64 calls = -1;
    qint64 bytes = -1;
};

ReadCounts readCounts()
{
    ReadCounts counts;
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return counts;
    for (const QByteArray &line : io.readAll().split('\n')) {
        if (line.startsWith("syscr:"))
            counts.calls = line.mid(6).trimmed().toLongLong();
        else if (line.startsWith("rchar:"))
            counts.bytes = line.mid(6).trimmed().toLongLong();
    }
    return counts;
}

double cpuMs()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
           + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// One read of one picture on one road, or by Qt's own reader of files ("qt"): its CPU time and
// the reads it made of the file.
int readCounted(const QString &path, const QString &road)
{
    const ReadCounts before = readCounts();
    const double cpuBefore = cpuMs();
    QElapsedTimer wall;
    wall.start();
    QSize got;
    if (road == QLatin1String("qt")) {
        QImageReader::setAllocationLimit(0);  // as the program raises it for a picture within its bound
        got = QImageReader(path).read().size();
    } else {
        const PictureFile::ReadResult result = road == nameOf(Road::Card)      ? PictureFile::readWithin(path, FullHD)
                                               : road == nameOf(Road::Drawing) ? PictureFile::read(path, DrawingSize)
                                                                               : PictureFile::read(path);
        got = result.picture.size();
    }
    const double cpu = cpuMs() - cpuBefore;
    const qint64 ms = wall.elapsed();
    const ReadCounts after = readCounts();
    std::printf("%8.1f ms CPU (%lld ms)  %9lld reads  %8.1f MiB read  %d x %d%s\n", cpu, ms,
                after.calls - before.calls, (after.bytes - before.bytes) / 1048576.0, got.width(), got.height(),
                got.isEmpty() ? "  FAILED" : "");
    return got.isEmpty() ? 1 : 0;
}

// Files whose readers go back and forth in them, read on every road beside Qt's own reading of
// the file: reading through the program's window is to cost about what Qt's own costs.
int compareWithQt(const QTemporaryDir &dir)
{
    std::printf("\nbeside Qt's own reading of the file (CPU time, read calls, bytes read)\n");
    const QString path = dir.filePath(QStringLiteral("strips.tif"));
    constexpr quint32 width = 150, height = 1'000'000;
    if (!writeFile(path, tiffOfRowStrips(width, height))
        || !QFile::resize(path, QFileInfo(path).size() + qint64(width) * height)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return 1;
    }
    int failures = 0;
    for (const char *road : {"qt", "whole", "drawing", "card"}) {
        std::printf("%-38s %-8s", "150 x 1000000 TIFF a row a strip", road);
        std::fflush(stdout);
        QProcess reader;
        reader.setProcessChannelMode(QProcess::ForwardedOutputChannel);
        reader.start(QCoreApplication::applicationFilePath(), {"--counted", path, QString::fromLatin1(road)});
        reader.waitForFinished(-1);
        failures += reader.exitCode() != 0;
    }
    QFile::remove(path);
    return failures;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int runs = 5;
    if (const qsizetype at = args.indexOf("--runs"); at >= 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());
    if (const qsizetype at = args.indexOf("--qt"); at >= 0 && at + 1 < args.size())
        return readByQt(args[at + 1]);
    if (const qsizetype at = args.indexOf("--read"); at >= 0 && at + 2 < args.size())
        return readOne(args[at + 1], args[at + 2],
                       args.contains("--refused") ? Outcome::Refused
                       : args.contains("--cut")   ? Outcome::Cut
                                                  : Outcome::Read,
                       runs);
    if (const qsizetype at = args.indexOf("--counted"); at >= 0 && at + 2 < args.size())
        return readCounted(args[at + 1], args[at + 2]);

    QTemporaryDir dir;
    for (const Picture &picture : pictures) {
        const QString path = dir.filePath(picture.name);
        if (!(picture.quality == Made      ? writeFile(path, madeBytes(picture))
              : picture.quality == DeepPng ? writeDeepPng(path, picture.size)
              : picture.quality == ProgressiveJpeg ? writePhoto(path, picture.size, 85, true)
                                           : writePhoto(path, picture.size, picture.quality))) {
            std::fprintf(stderr, "cannot write %s\n", picture.name);
            return 1;
        }
        if (QByteArray(picture.name) == "plain14000.bmp"
            && !QFile::resize(path, 54 + qint64(picture.size.width()) * 3 * picture.size.height())) {
            std::fprintf(stderr, "cannot write %s\n", picture.name);
            return 1;
        }
    }

    int failures = 0;
    for (const Picture &picture : pictures) {
        for (const Road road : picture.roads) {
            std::printf("%-38s %-8s", picture.about, nameOf(road));
            std::fflush(stdout);
            QStringList arguments{"--runs", QString::number(runs), "--read", dir.filePath(picture.name), nameOf(road)};
            if (picture.outcome == Outcome::Refused)
                arguments << "--refused";
            else if (picture.outcome == Outcome::Cut)
                arguments << "--cut";
            QProcess reader;
            reader.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            reader.start(QCoreApplication::applicationFilePath(), arguments);
            reader.waitForFinished(-1);
            failures += reader.exitCode() != 0;
        }
        if (picture.besideQt) {
            std::printf("%-38s %-8s", picture.about, "Qt");
            std::fflush(stdout);
            QProcess reader;
            reader.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            reader.start(QCoreApplication::applicationFilePath(), {"--qt", dir.filePath(picture.name)});
            reader.waitForFinished(-1);
        }
        QFile::remove(dir.filePath(picture.name));
    }
    failures += compareWithQt(dir);

    std::printf("\nrefused from the header (goal: under %d ms)\n", RefusalGoalMs);
    const struct
    {
        const char *name;
        QSize declared;
        QByteArray bytes;
    } bombs[] = {{"bomb.png", {60000, 60000}, pictureDeclaring("png", 60000, 60000)},
                 {"bomb.jpeg", {60000, 60000}, pictureDeclaring("jpeg", 60000, 60000)},
                 {"bomb.bmp", {60000, 60000}, pictureDeclaring("bmp", 60000, 60000)},
                 {"bomb.ppm", {60000, 60000}, pictureDeclaring("ppm", 60000, 60000)},
                 {"bomb.xpm", {60000, 60000}, pictureDeclaring("xpm", 60000, 60000)},
                 {"bomb.tga", {65535, 65535}, pictureDeclaring("tga", 65535, 65535)},
                 {"bomb", {60000, 60000}, pictureDeclaring("tga", 60000, 60000).chopped(26)},   // TGA, no footer
                 {"deep.png", {14000, 14000}, pngDeclaring(14000, 14000, 16, 2)}};
    for (const auto &bomb : bombs) {
        const QString path = dir.filePath(QString::fromLatin1(bomb.name));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bomb.bytes) <= 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        file.close();
        using Status = PictureFile::ReadResult::Status;
        bool refused = PictureFile::read(path).status == Status::TooLarge;
        const double ms = BenchSupport::medianMs(runs, [&] {
            refused = refused && PictureFile::readWithin(path, FullHD).status == Status::TooLarge;
        });
        const bool met = refused && ms < RefusalGoalMs;
        std::printf("  %-9s %d x %d  %8.2f ms  %s\n", bomb.name, bomb.declared.width(), bomb.declared.height(),
                    ms, !refused ? "NOT REFUSED" : met ? "ok" : "OVER THE GOAL");
        failures += !met;
    }
    return failures ? 1 : 0;
}
