// The drawing window's costs at 1000 × 1000 and 4096 × 4096: a press (the undo copy), a full
// refresh shown on the screen, a resize keeping the pixels, a rubber-band drag step, a pen
// segment and a release; then Open Picture of a large photo into a 300 × 300 drawing; and the
// peak memory.
//
//   QT_QPA_PLATFORM=offscreen bench_drawing [--runs N]

#include "app/App.h"
#include "app/Startup.h"
#include "drawing/DrawWindow.h"
#include "drawing/ToolWindow.h"
#include "platform/Services.h"

#include "BenchSupport.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Answers the open dialog with one path; everything else cancels.
class BenchDialogs : public Dialogs
{
public:
    QString path;
    QString openFile(const QString &) override { return path; }
    QString saveFile(const QString &, const QString &) override { return {}; }
    std::optional<QColor> chooseColour(const QString &, const QColor &) override { return {}; }
    void message(const QString &text) override { std::fprintf(stderr, "message: %s\n", qPrintable(text)); }
    bool question(const QString &) override { return false; }
    void beep() override {}
    bool pageSetup(QString &) override { return false; }
    std::unique_ptr<QPrinter> print(const QString &) override { return {}; }
};

// The canvas paints what is pending, as the event loop would.
void show(DrawWindow &) { QApplication::processEvents(); }

void measure(int side, int runs)
{
    DrawWindow &drawing = DrawWindow::instance();
    drawing.setWidth(side);
    drawing.setHeight(side);
    Canvas &canvas = drawing.RealCanvas();
    std::printf("%d x %d\n", side, side);

    drawing.setTool(DrawingTool::Rectangle);
    std::printf("  press (undo copy)     %8.3f ms\n", BenchSupport::medianMs(runs, [&] { drawing.RealCanvas_MouseDown(canvas, 10, 10); }));
    std::printf("  full refresh, shown   %8.3f ms\n", BenchSupport::medianMs(runs, [&] {
                    drawing.refreshWholeCanvas();
                    show(drawing);
                }));
    int step = 0;
    std::printf("  drag step, shown      %8.3f ms\n", BenchSupport::medianMs(runs, [&] {
                    ++step;
                    drawing.RealCanvas_MouseDrag(canvas, 200 + step % 50, 150 + step % 40);
                    show(drawing);
                }));
    std::printf("  release, shown        %8.3f ms\n", BenchSupport::medianMs(runs, [&] {
                    drawing.RealCanvas_MouseUp(canvas, 300, 200);
                    show(drawing);
                }, [&] { drawing.RealCanvas_MouseDown(canvas, 10, 10); }));
    // The pen put down with a point, as by hand (a move, then a click): every move draws a segment.
    drawing.setTool(DrawingTool::Pen);
    drawing.RealCanvas_MouseMove(canvas, 100, 100);
    drawing.RealCanvas_MouseDown(canvas, 100, 100);
    drawing.RealCanvas_MouseUp(canvas, 100, 100);
    drawing.setPenSize(3, DrawingCommands::Reroll::Never);
    std::printf("  pen segment, shown    %8.3f ms\n", BenchSupport::medianMs(runs, [&] {
                    ++step;
                    drawing.RealCanvas_MouseMove(canvas, 100 + step % 300, 100 + (step * 7) % 300);
                    show(drawing);
                }));
    drawing.setTool(DrawingTool::Pen);   // lifts the pen
    int grow = 0;
    std::printf("  resize keeping pixels %8.3f ms\n", BenchSupport::medianMs(runs, [&] {
                    grow = grow ? 0 : 16;
                    drawing.setWidth(side + grow);
                }));
    drawing.setWidth(side);
    std::printf("  peak memory so far    %8.1f MiB\n", BenchSupport::peakMiB());
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    int runs = 15;
    const QStringList args = QCoreApplication::arguments();
    if (const qsizetype at = args.indexOf("--runs"); at >= 0 && at + 1 < args.size())
        runs = std::max(1, args[at + 1].toInt());

    Startup::EarlyStartup();
    const qsizetype openOnly = args.indexOf("--open-only");
    auto dialogs = std::make_unique<BenchDialogs>();
    BenchDialogs *answers = dialogs.get();
    Services::setDialogs(std::move(dialogs));

    if (openOnly >= 0 && openOnly + 1 < args.size()) {
        // In a process of its own, so its peak memory is its own.
        answers->path = args[openOnly + 1];
        ToolWindow::instance().Show();
        DrawWindow &drawing = DrawWindow::instance();
        drawing.Show();
        QApplication::processEvents();
        const double before = BenchSupport::peakMiB();
        std::printf("Open Picture, 6000 x 4000 JPEG into 300 x 300: %8.1f ms", BenchSupport::medianMs(std::min(runs, 5), [&] {
                        drawing.openPicture();
                    }));
        std::printf(", peak memory %.1f MiB (%.1f MiB before)\n", BenchSupport::peakMiB(), before);
        drawing.discardChanges();
        return 0;
    }

    // A large photo-like picture, made once, opened by a second run of this program.
    QTemporaryDir dir;
    {
        QImage photo(6000, 4000, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                line[x] = qRgb((x * 7 + y) & 255, (y * 3) & 255, (x ^ y) & 255);
        }
        photo.save(dir.filePath("photo.jpg"), "JPEG", 90);
    }
    QProcess opener;
    opener.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    opener.start(QCoreApplication::applicationFilePath(),
                 {"--runs", QString::number(runs), "--open-only", dir.filePath("photo.jpg")});
    opener.waitForFinished(-1);

    ToolWindow::instance().Show();
    DrawWindow &drawing = DrawWindow::instance();
    drawing.Show();
    for (int side : {1000, 4096})
        measure(side, runs);
    drawing.discardChanges();
    return 0;
}
