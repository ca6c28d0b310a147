#pragma once

#include "drawing/DrawingCommands.h"
#include "drawing/model/Gesture.h"
#include "drawing/model/PatternTarget.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "shared/Menu.h"

#include <QColor>
#include <QImage>
#include <QRect>

class RandomSource;

// The drawing window: the drawing `jpicture`, its one-level undo copy `kpicture`, and the
// canvas over the whole content that shows the drawing and the tools' rubber band. It keeps the
// tool, the colour `Dcolor` and the pen size `DSize` the palette last set.
class DrawWindow : public WindowClass<DrawWindow>, public WindowMenuItems, public DrawingCommands
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();
    void AddMenuHandlers() override;
    void Event_Open() override;
    void Event_Close() override;
    bool Event_CancelClose(bool appQuitting) override;
    void Event_EnableMenuItems() override;
    void Event_Resized() override;
    void Event_Paint(QPainter &g) override;
    // Undo is reached only through the bar, so the window shows a view of the shared one.
    bool showsMenuBar() const override { return true; }

    Canvas &RealCanvas() const { return control<Canvas>(QStringLiteral("RealCanvas")); }

    void RealCanvas_MouseExit(Canvas &canvas);
    void RealCanvas_MouseDrag(Canvas &canvas, qint64 x, qint64 y);
    void RealCanvas_MouseUp(Canvas &canvas, qint64 x, qint64 y);
    void RealCanvas_MouseMove(Canvas &canvas, qint64 x, qint64 y);
    bool RealCanvas_MouseDown(Canvas &canvas, qint64 x, qint64 y);
    void RealCanvas_Paint(Canvas &canvas, QPainter &g);

    bool EditUndo_Action();

    // What the palette sets and reads.
    void setTool(DrawingTool tool) override { gestureNow.setTool(tool); }
    void setColour(const QColor &colour, Reroll reroll) override;
    void setPenSize(qint64 size, Reroll reroll) override;
    QColor colour() const override { return Dcolor; }
    qint64 penSize() const { return DSize; }
    const Gesture &gesture() const { return gestureNow; }

    // The drawing and its undo copy.
    const QImage &picture() const { return jpicture; }
    const QImage &undoCopy() const { return kpicture; }

    // Shows the drawing again in the box spanned by the two points, widened by the pen size to
    // the right and downward; the rubber band there goes. Returns the part of the canvas shown.
    QRect refreshCanvas(qint64 x1, qint64 y1, qint64 x2, qint64 y2);
    // The whole canvas shows the drawing again.
    void refreshWholeCanvas();

    // Copies the whole drawing into the undo copy.
    void takeUndoCopy();
    // The drawing changed in a way a save would keep.
    void markChanged() { changed = true; }
    bool hasUnsavedChanges() const { return changed; }
    // Forgets the changes: the next close asks nothing.
    void discardChanges() { changed = false; }

    // The palette's picture commands.
    bool saveJpeg() override;
    void fill() override;
    bool openPicture() override;
    void drawPattern(Pattern pattern) override;

private:
    QSize canvasSize() const;
    bool makePictures(QSize size);
    // Draws what a mouse event asked for.
    void carryOut(const GestureStep &step);
    // Runs a pattern command on the drawing and shows the result once, when it is done.
    void runPattern(void (*command)(PatternTarget &, std::int64_t, RandomSource &));

    QImage jpicture;
    QImage kpicture;
    QColor Dcolor = Qt::black;
    qint64 DSize = 2;
    // The palette's "Free" rows: a new colour or pen size at every mouse move.
    Reroll colourReroll = Reroll::Never;
    Reroll sizeReroll = Reroll::Never;
    Gesture gestureNow;
    bool changed = false;
};

extern const WindowDesign DrawWindowDesign;
