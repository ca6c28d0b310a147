#pragma once

#include "shared/Menu.h"
#include "drawing/model/Gesture.h"
#include "drawing/model/PatternTarget.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Window.h"

#include <QColor>
#include <QImage>
#include <QRect>

class RandomSource;

// The drawing window: the drawing `jpicture`, its one-level undo copy `kpicture`, and the
// canvas over the whole content that shows the drawing and the tools' rubber band.
class DrawWindow : public WindowClass<DrawWindow>, public WindowMenuItems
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

    // The palette's one way to the gestures.
    void setTool(DrawingTool tool) { gestureNow.setTool(tool); }
    const Gesture &gesture() const { return gestureNow; }
    // Goes on from a state a run of mouse events could have left (tests, benchmark).
    void resumeGesture(const GestureState &state) { gestureNow = Gesture(state); }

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

    // Runs a pattern command on the drawing and shows the result once, when it is done.
    void runPattern(void (*command)(PatternTarget &, std::int64_t, RandomSource &));

    // Asks for a name and writes the drawing as JPEG; true when written. A failure says why.
    bool saveJpeg();
    // The whole drawing in the current colour.
    void fill();
    // Asks for a picture and draws it stretched over the whole drawing; true when one was read.
    bool openPicture();

    QImage jpicture;
    QColor Dcolor = Qt::black;
    qint64 DSize = 2;
    QImage kpicture;

private:
    QSize canvasSize() const;
    bool makePictures(QSize size);
    // Draws what a mouse event asked for.
    void carryOut(const GestureStep &step);

    Gesture gestureNow;
    bool changed = false;
};

extern const WindowDesign DrawWindowDesign;
