/*
 * Runs the drawing window, which holds a drawing picture and an undo copy of the same size, both
 * remade at every real resize. A canvas shows the drawing and carries the tools' rubber band on
 * its own surface. Each mouse event asks the current gesture for a step, and carryOut applies that
 * step in a fixed order: take the undo copy, draw into the picture, clear the old band area, then
 * draw the new band. Fill and open take the undo copy before changing the picture, and they and
 * the patterns repaint the whole canvas. Closing a changed drawing asks through SaveDrawing
 * whether to save.
 */
#include "drawing/DrawWindow.h"

#include "shared/Menu.h"
#include "companions/Companions.h"
#include "drawing/DrawingPalette.h"
#include "drawing/SaveDrawing.h"
#include "drawing/model/PaletteTables.h"
#include "drawing/model/PatternRecipes.h"
#include "drawing/model/Pen.h"
#include "drawing/model/RefreshArea.h"
#include "platform/PictureFile.h"
#include "platform/Services.h"
#include "platform/model/SystemNames.h"
#include "platform/model/Random.h"
#include "platform/paintBackdrop.h"

#include <QFileInfo>
#include <QPainter>
#include <QPointer>

#include <cstring>

namespace {

QString fileNameOf(const QString &path) { return SystemNames::shownFileName(path); }

// A size that cannot be allocated gives a null image, which is left unfilled so callers can test
// isNull.
QImage blankPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    if (!picture.isNull())
        picture.fill(Qt::white);
    return picture;
}

} // namespace

DrawingCommands &Drawing::instance() { return DrawWindow::instance(); }

DrawingCommands *Drawing::findOpen() { return DrawWindow::findOpen(); }

// Returns the same window as findOpen, seen through its Window base.
Window *Drawing::openWindow() { return DrawWindow::findOpen(); }

void DrawWindow::Layout() { applyDesign(DrawWindowDesign); }

void DrawWindow::CreateControls() { CreateControls0(); }

void DrawWindow::CreateControls0()
{
    // Every canvas event is forwarded to a RealCanvas_ handler, and the canvas receives
    // MouseDown's result.
    auto &canvas = createControl<Canvas>(DrawWindowDesign.control(QStringLiteral("RealCanvas")));
    canvas.MouseExit = [this](Canvas &c) { RealCanvas_MouseExit(c); };
    canvas.MouseDrag = [this](Canvas &c, int x, int y) { RealCanvas_MouseDrag(c, x, y); };
    canvas.MouseUp = [this](Canvas &c, int x, int y) { RealCanvas_MouseUp(c, x, y); };
    canvas.MouseMove = [this](Canvas &c, int x, int y) { RealCanvas_MouseMove(c, x, y); };
    canvas.MouseDown = [this](Canvas &c, int x, int y) { return RealCanvas_MouseDown(c, x, y); };
    canvas.Paint = [this](Canvas &c, QPainter &g) { RealCanvas_Paint(c, g); };
}

void DrawWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<DrawWindow> rows[] = {
        {"EditUndo", &DrawWindow::EditUndo_Action},
    };
    menuHandlers().addAll(*this, rows);
}

void DrawWindow::Event_Open()
{
    Companions::putCatAway();
    gestureNow.liftPen();
    Canvas &canvas = RealCanvas();
    canvas.setLeft(0);
    canvas.setTop(0);
    canvas.setWidth(Width());
    canvas.setHeight(Height());
    // Both pictures are made at the window's size before the pen is set. If that fails, the
    // opening stops with a Failure.
    if (!makePictures(QSize(Width(), Height())))
        throw Failure(QStringLiteral("no memory for a drawing of %1 × %2").arg(Width()).arg(Height()));
    // With Reroll::Never, a size of 2 and black stay until the palette sets something else.
    setPenSize(2, Reroll::Never);
    setColour(QColor(0, 0, 0), Reroll::Never);
    // Drops are taken and change nothing: the window has no drop handler.
    setAcceptDrops(true);
}

void DrawWindow::Event_Close()
{
    DrawingPalette::closeIfOpen();
    Companions::bringCatBack();
}

bool DrawWindow::Event_CancelClose(bool)
{
    // An unchanged drawing closes without asking.
    if (!changed)
        return false;
    // Should the prompt itself fail, the drawing stays.
    bool keepOpen = true;
    Dispatch::catchAll([&] {
        QPointer<DrawWindow> self(this);
        const SaveAnswer answer = SaveDrawing::ask(*this);
        // The prompt runs modally, and this window may be gone by the time it returns. A null self
        // means nothing more of it is touched.
        if (!self)
            return;
        switch (answer) {
        // A cancelled save dialog or a failed write makes saveJpeg return false, so the window
        // stays open.
        case SaveAnswer::Save: keepOpen = !saveJpeg(); break;
        case SaveAnswer::DontSave: keepOpen = false; break;
        case SaveAnswer::Cancel: keepOpen = true; break;
        }
    });
    return keepOpen;
}

// Undo is always enabled, even before any undo copy has been taken.
void DrawWindow::Event_EnableMenuItems() { EditUndo()->setEnabled(true); }

void DrawWindow::Event_Resized()
{
    if (jpicture.isNull())
        return;   // the open event makes the first pictures
    Canvas &canvas = RealCanvas();
    canvas.setWidth(Width());
    canvas.setHeight(Height());
    const QSize oldSize = jpicture.size();
    // A resize back to the pictures' own size, such as the rollback below asks for, makes no new
    // pictures.
    if (QSize(Width(), Height()) == oldSize)
        return;
    const QSize asked(Width(), Height());
    if (!makePictures(asked)) {
        // The old drawing stays, at its old size; the message names the size that was asked.
        setWidth(oldSize.width());
        setHeight(oldSize.height());
        Services::dialogs().warning(
            QStringLiteral("%1 × %2 の絵を作るメモリがないため、大きさを変えませんでした。")
                .arg(asked.width()).arg(asked.height()));
        return;
    }
    refreshWholeCanvas();
}

bool DrawWindow::makePictures(QSize size)
{
    // Both pictures are made at the new size, or neither is: the undo copy is tried only when the
    // drawing was made. On failure the old pair stays untouched.
    QImage drawing = blankPicture(size);
    QImage undoCopy = drawing.isNull() ? QImage() : blankPicture(size);
    if (drawing.isNull() || undoCopy.isNull())
        return false;
    // A new size keeps what was drawn, at the top left.
    if (!jpicture.isNull()) {
        // Growing keeps the old pixels at the top left with white beyond them, and shrinking crops
        // the right and bottom. The undo copy is carried over the same way, so undo after a resize
        // lines up.
        QPainter(&drawing).drawImage(0, 0, jpicture);
        QPainter(&undoCopy).drawImage(0, 0, kpicture);
    }
    jpicture = std::move(drawing);
    kpicture = std::move(undoCopy);
    return true;
}

void DrawWindow::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void DrawWindow::RealCanvas_Paint(Canvas &canvas, QPainter &g)
{
    // Covers the box from the origin to the canvas size, widened by DSize and then kept within
    // both the picture and the canvas. Only the drawing is painted here.
    const QRect area = RefreshArea::between(0, 0, canvas.Width(), canvas.Height(), DSize)
                           .clippedTo(jpicture.size())
                           .intersected(QRect(0, 0, canvas.Width(), canvas.Height()));
    if (!area.isEmpty())
        g.drawImage(area, jpicture, area);
}

void DrawWindow::RealCanvas_MouseExit(Canvas &canvas) { refreshCanvas(0, 0, canvas.Width(), canvas.Height()); }

QRect DrawWindow::refreshCanvas(qint64 x1, qint64 y1, qint64 x2, qint64 y2)
{
    Canvas &canvas = RealCanvas();
    // Uses the same area rule as the paint. An empty area clears nothing and asks for no repaint.
    const QRect area = RefreshArea::between(x1, y1, x2, y2, DSize)
                           .clippedTo(jpicture.size())
                           .intersected(QRect(0, 0, canvas.Width(), canvas.Height()));
    if (area.isEmpty())
        return area;
    // The rubber band lies on the canvas's surface over the drawing: clearing it there shows
    // the drawing again.
    QImage &band = canvas.surface();
    {
        QPainter clear(&band);
        clear.setCompositionMode(QPainter::CompositionMode_Clear);
        clear.fillRect(area, Qt::transparent);
    }
    // Only the cleared area is asked to repaint, so the drawing shows through it again.
    canvas.RefreshRect(area);
    return area;
}

void DrawWindow::refreshWholeCanvas()
{
    Canvas &canvas = RealCanvas();
    refreshCanvas(0, 0, canvas.Width(), canvas.Height());
    canvas.Refresh();
}

void DrawWindow::takeUndoCopy()
{
    // One to one into the existing copy: both have the window's size, so no picture is made.
    if (kpicture.size() == jpicture.size() && kpicture.format() == jpicture.format())
        std::memcpy(kpicture.bits(), jpicture.constBits(), size_t(jpicture.sizeInBytes()));
    else
        QPainter(&kpicture).drawImage(kpicture.rect(), jpicture, jpicture.rect());
}

bool DrawWindow::EditUndo_Action()
{
    // Undo over an identical copy changes nothing that a save would keep.
    if (jpicture != kpicture)
        markChanged();
    // The copy is painted over the drawing and kpicture itself is kept. A second undo therefore
    // gives the same picture again rather than stepping further back.
    QPainter(&jpicture).drawImage(QRect(0, 0, kpicture.width(), kpicture.height()), kpicture,
                                  QRect(0, 0, jpicture.width(), jpicture.height()));
    refreshWholeCanvas();
    return false;
}

QSize DrawWindow::canvasSize() const
{
    const Canvas &canvas = RealCanvas();
    return QSize(canvas.Width(), canvas.Height());
}

bool DrawWindow::RealCanvas_MouseDown(Canvas &, qint64 x, qint64 y)
{
    // Press, drag and release give the gesture the canvas size, while a move passes only the
    // point.
    carryOut(gestureNow.press(x, y, canvasSize()));
    return true;
}

void DrawWindow::RealCanvas_MouseDrag(Canvas &, qint64 x, qint64 y) { carryOut(gestureNow.drag(x, y, canvasSize())); }

void DrawWindow::RealCanvas_MouseUp(Canvas &, qint64 x, qint64 y) { carryOut(gestureNow.release(x, y, canvasSize())); }

void DrawWindow::RealCanvas_MouseMove(Canvas &, qint64 x, qint64 y)
{
    QPointer<DrawWindow> self(this);
    // A closed palette comes back, and its opening sets its start values here.
    DrawingPalette::bringBack();
    // Tells whether this window still exists once bringBack returns.
    if (!self)
        return;
    // A Free row draws a new colour or size before the move step is carried out, so the band for
    // this move already uses it.
    if (colourReroll == Reroll::OnEveryMove)
        Dcolor = PaletteTables::movingFreeColour(Random::source());
    if (sizeReroll == Reroll::OnEveryMove)
        DSize = PaletteTables::movingFreeSize(Random::source());
    carryOut(gestureNow.move(x, y));
}

void DrawWindow::setColour(const QColor &colour, Reroll reroll)
{
    Dcolor = colour;
    colourReroll = reroll;
}

void DrawWindow::setPenSize(qint64 size, Reroll reroll)
{
    DSize = size;
    sizeReroll = reroll;
}

void DrawWindow::carryOut(const GestureStep &step)
{
    // The copy is taken before anything is drawn, so it holds the picture as it was before this
    // step.
    if (step.takeUndoCopy)
        takeUndoCopy();
    if (step.drawn) {
        {
            // The painter ends inside this block, so the pixels are finished before markChanged
            // and any refresh.
            QPainter g(&jpicture);
            Pen pen(g, Dcolor, DSize);
            step.drawn.drawWith(pen);
        }
        markChanged();
    }
    // The old band area is cleared before the new band is drawn. In the opposite order the clear
    // would erase the new band where the two overlap.
    if (step.reshow)
        refreshCanvas(step.reshow->x1, step.reshow->y1, step.reshow->x2, step.reshow->y2);
    if (step.band) {
        Canvas &canvas = RealCanvas();
        {
            QPainter g(&canvas.surface());
            Pen pen(g, Gesture::BandColour, DSize);
            step.band.drawWith(pen);
        }
        const auto &[x1, y1, x2, y2] = step.band.span;
        // Only the band's span, widened by DSize and kept within the canvas, is asked to repaint.
        canvas.RefreshRect(RefreshArea::between(x1, y1, x2, y2, DSize).clippedTo(canvasSize()));
    }
}

void DrawWindow::drawPattern(Pattern pattern)
{
    switch (pattern) {
    case Pattern::Auto: runPattern(&PatternRecipes::runAuto); break;
    case Pattern::Generator: runPattern(&PatternRecipes::runGenerator); break;
    }
}

void DrawWindow::runPattern(void (*command)(PatternTarget &, std::int64_t, RandomSource &))
{
    // Made just before the run: it holds the pictures' pixel memory.
    ImagePatternTarget target(QSize(Width(), Height()), drawingSurface(), jpicture, kpicture);
    // DSize picks the recipe. Only 1 to 10 mark the drawing changed, so a size of 0 or 11 still
    // runs the command but leaves the changed flag as it was.
    const qint64 recipe = DSize;
    command(target, recipe, Random::source());
    // A pen size that picks no recipe draws nothing: there is nothing to save.
    if (recipe >= 1 && recipe <= 10)
        markChanged();
    // The recipes write the pictures directly and ask for no repaint.
    refreshWholeCanvas();
}

bool DrawWindow::saveJpeg()
{
    QString path = Services::dialogs().saveFile(QStringLiteral("image/jpeg"), QStringLiteral("untitled.jpg"));
    // An empty path means the dialog was cancelled: nothing is written and false keeps a closing
    // window open.
    if (path.isEmpty())
        return false;
    // A name without a suffix gets ".jpg", so "cat" becomes "cat.jpg".
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".jpg");
    const PictureFile::WriteResult result = PictureFile::writeJpeg(path, jpicture);
    if (result.status != PictureFile::WriteResult::Status::Ok) {
        Services::dialogs().warning(
            QStringLiteral("「%1」を保存できませんでした。\n%2").arg(fileNameOf(path), result.errorText));
        return false;
    }
    // Only a file that was written clears changed, so the next close asks nothing.
    changed = false;
    refreshWholeCanvas();
    return true;
}

void DrawWindow::fill()
{
    // The undo copy is taken first, so undo brings back the picture as it was before the fill.
    takeUndoCopy();
    QPainter(&jpicture).fillRect(QRect(0, 0, Width(), Height()), Dcolor);
    markChanged();
    refreshWholeCanvas();
}

bool DrawWindow::openPicture()
{
    const QString path = Services::dialogs().openFile(QStringLiteral("accept/all"));
    if (path.isEmpty())
        return false;
    const QSize size(Width(), Height());
    // The picture is then stretched over the window's size with smooth scaling, whatever its own
    // size is.
    const PictureFile::ReadResult result = PictureFile::read(path, size);
    if (result.status != PictureFile::ReadResult::Status::Ok) {
        QString why = result.errorText;
        // Missing, not-a-file and too-large each get their own message, and other failures show
        // the reader's error text.
        if (result.status == PictureFile::ReadResult::Status::Missing)
            why = QStringLiteral("ファイルがありません。");
        else if (result.status == PictureFile::ReadResult::Status::NotRegularFile)
            why = QStringLiteral("普通のファイルではありません。")
                  + (result.errorText.isEmpty() ? QString() : QLatin1Char('\n') + result.errorText);
        else if (result.status == PictureFile::ReadResult::Status::TooLarge)
            why = QStringLiteral("大きすぎる絵です（%1 × %2 ピクセル）。")
                      .arg(result.declaredSize.width()).arg(result.declaredSize.height());
        Services::dialogs().warning(QStringLiteral("「%1」を絵として開けませんでした。\n%2").arg(fileNameOf(path), why));
        return false;
    }
    takeUndoCopy();
    {
        QPainter g(&jpicture);
        g.setRenderHint(QPainter::SmoothPixmapTransform);
        g.drawImage(QRect(QPoint(0, 0), size), result.picture, result.picture.rect());
    }
    markChanged();
    refreshWholeCanvas();
    return true;
}
