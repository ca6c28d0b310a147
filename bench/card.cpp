// The presentation card with six large pictures: how long switching the card on takes, and how
// long one step of a live resize takes at full-HD size (the resize rule, then the whole card
// painted, every picture stretched anew for its new size).
//
//   bench_card [--steps N]      run with QT_QPA_PLATFORM=offscreen or on a display

#include "app/App.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "platform/FontMap.h"
#include "platform/PictureFile.h"
#include "app/Startup.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// A 4000 × 3000 photograph-like picture: gradients and bands, so the decoder and scaler do real
// work.
QImage largePicture(int seed)
{
    QImage picture(4000, 3000, QImage::Format_RGB32);
    QPainter paint(&picture);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, QColor::fromHsv((seed * 60) % 360, 200, 230));
    gradient.setColorAt(1, QColor::fromHsv((seed * 60 + 150) % 360, 180, 90));
    paint.fillRect(picture.rect(), gradient);
    for (int band = 0; band < 40; ++band)
        paint.fillRect(band * 100, 0, 30, 3000, QColor(255, 255, 255, 40));
    return picture;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void paintNow(PowerWindow &card)
{
    card.toolkitWindow().repaint();
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    FontMap::installSubstitutions();
    Startup::EarlyStartup();
    int steps = 20;
    const QStringList arguments = QCoreApplication::arguments();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--steps")); at >= 0 && at + 1 < arguments.size())
        steps = std::max(1, arguments[at + 1].toInt());

    QTemporaryDir folder;
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        const QString path = folder.filePath(QStringLiteral("picture%1.jpg").arg(i));
        if (PictureFile::writeJpeg(path, largePicture(i)).status != PictureFile::WriteResult::Status::Ok) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
        paths << path;
    }

    QElapsedTimer clock;
    clock.start();
    App::instance().Expower_Action();
    PowerWindow &card = *PowerWindow::findOpen();
    paintNow(card);
    const double switchOn = clock.nsecsElapsed() / 1e6;

    const CardPicture places[] = {CardPicture::BackDrop, CardPicture::Canvas1, CardPicture::Canvas2,
                                  CardPicture::Canvas3, CardPicture::Canvas4, CardPicture::CenterCanvas};
    clock.restart();
    // As the palette reads them, here for a full-HD screen.
    for (int i = 0; i < 6; ++i)
        card.setPicture(places[i], PictureFile::readWithin(paths[i], QSize(1920, 1080)).picture);
    const double reading = clock.nsecsElapsed() / 1e6;

    card.setWidth(1920);
    card.setHeight(1080);
    clock.restart();
    paintNow(card);
    const double firstPaint = clock.nsecsElapsed() / 1e6;

    // Each step a new size, as a drag gives: nothing scaled before can be reused.
    std::vector<double> stepTimes;
    std::vector<double> repaintTimes;
    for (int step = 0; step < steps; ++step) {
        clock.restart();
        card.setWidth(1920 - 1 - (step % 2) * 7 - step);
        card.setHeight(1080 - 1 - step);
        paintNow(card);
        stepTimes.push_back(clock.nsecsElapsed() / 1e6);
        clock.restart();
        paintNow(card);
        repaintTimes.push_back(clock.nsecsElapsed() / 1e6);
    }

    std::printf("card switched on (card, palette, first paint): %8.1f ms\n", switchOn);
    std::printf("six 4000 x 3000 JPEGs read for the card and set: %7.1f ms\n", reading);
    std::printf("first paint at 1920 x 1080:                     %8.1f ms\n", firstPaint);
    std::printf("live-resize step at ~1920 x 1080 (median of %d): %6.1f ms\n", steps, median(stepTimes));
    std::printf("repaint at an unchanged size (median):          %8.1f ms\n", median(repaintTimes));
    App::instance().Expower_Action();
    return 0;
}
