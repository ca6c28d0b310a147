// Reading pictures: large pictures read for the card (brought down to a full-HD screen as they
// are read) and whole, each in a process of its own so that its peak memory is its own; then
// pictures whose headers declare more than the program reads, refused from the header alone,
// against the goal of a refusal well under a second (decoding such a picture takes minutes).
//
//   QT_QPA_PLATFORM=offscreen bench_pictures [--runs N]        (bench/pictures.sh)

#include "platform/PictureFile.h"
#include "support/Documents.h"

#include "BenchSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// What the card's screen is taken to be.
constexpr QSize FullHD(1920, 1080);
constexpr int RefusalGoalMs = 1000;

// Photograph-like content: gradients and bands, so that the coders do real work.
bool writePhoto(const QString &path, QSize size, int quality)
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
    if (quality > 0)
        writer.setQuality(quality);
    return writer.write(photo);
}

struct Picture
{
    const char *name;
    QSize size;
    int quality;
    const char *about;
};

const Picture pictures[] = {
    {"camera.jpg", QSize(8256, 5504), 85, "8256 x 5504 JPEG (camera photo)"},
    {"large.png", QSize(7000, 7000), 0, "7000 x 7000 PNG"},
    {"large.bmp", QSize(7000, 5000), 0, "7000 x 5000 BMP (no scaling decoder)"},
};

// One read of one picture, in this process: its time and the process's peak memory.
int readOne(const QString &path, bool forCard, int runs)
{
    const double before = BenchSupport::peakMiB();
    QSize got;
    bool ok = true;
    const double ms = BenchSupport::medianMs(runs, [&] {
        const PictureFile::ReadResult result = forCard ? PictureFile::readWithin(path, FullHD)
                                                       : PictureFile::read(path);
        ok = ok && result.status == PictureFile::ReadResult::Status::Ok;
        got = result.picture.size();
    });
    std::printf("%8.1f ms  peak %7.1f MiB (%.1f before)  %d x %d%s\n", ms, BenchSupport::peakMiB(), before, got.width(),
                got.height(), ok ? "" : "  FAILED");
    return ok ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    int runs = 5;
    if (const qsizetype at = args.indexOf("--runs"); at >= 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());
    if (const qsizetype at = args.indexOf("--read"); at >= 0 && at + 2 < args.size())
        return readOne(args[at + 1], args[at + 2] == "card", runs);

    QTemporaryDir dir;
    for (const Picture &picture : pictures)
        if (!writePhoto(dir.filePath(picture.name), picture.size, picture.quality)) {
            std::fprintf(stderr, "cannot write %s\n", picture.name);
            return 1;
        }

    int failures = 0;
    for (const Picture &picture : pictures) {
        for (const char *road : {"card", "whole"}) {
            std::printf("%-38s %-6s", picture.about, road);
            std::fflush(stdout);
            QProcess reader;
            reader.setProcessChannelMode(QProcess::ForwardedOutputChannel);
            reader.start(QCoreApplication::applicationFilePath(),
                         {"--runs", QString::number(runs), "--read", dir.filePath(picture.name), road});
            reader.waitForFinished(-1);
            failures += reader.exitCode() != 0;
        }
        QFile::remove(dir.filePath(picture.name));
    }

    std::printf("\nrefused from the header (goal: under %d ms)\n", RefusalGoalMs);
    const struct
    {
        const char *format;
        QSize declared;
    } bombs[] = {{"png", {60000, 60000}}, {"jpeg", {60000, 60000}}, {"bmp", {60000, 60000}},
                 {"ppm", {60000, 60000}}, {"xpm", {60000, 60000}}, {"tga", {65535, 65535}}};
    for (const auto &bomb : bombs) {
        const QString path = dir.filePath(QStringLiteral("bomb.%1").arg(bomb.format));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)
            || file.write(pictureDeclaring(bomb.format, bomb.declared.width(), bomb.declared.height())) <= 0) {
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
        std::printf("  %-5s %d x %d  %8.2f ms  %s\n", bomb.format, bomb.declared.width(), bomb.declared.height(),
                    ms, !refused ? "NOT REFUSED" : met ? "ok" : "OVER THE GOAL");
        failures += !met;
    }
    return failures ? 1 : 0;
}
