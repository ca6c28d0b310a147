#pragma once

#include "drawing/model/Gesture.h"

#include <QColor>
#include <QtGlobal>

class Window;

// What the palette may ask of the drawing, and all it reads of it. The drawing window
// implements it; the palette reaches it through Drawing::instance() and never names the window.
class DrawingCommands
{
public:
    // A colour or pen size set by the palette either stays, or is drawn again at every mouse
    // move over the canvas (the palette's "Free" rows).
    enum class Reroll { Never, OnEveryMove };
    enum class Pattern { Auto, Generator };

    virtual void setTool(DrawingTool tool) = 0;
    virtual void setColour(const QColor &colour, Reroll reroll) = 0;
    virtual void setPenSize(qint64 size, Reroll reroll) = 0;
    // The colour that draws now.
    virtual QColor colour() const = 0;

    // Asks for a name and writes the drawing as JPEG; true when written. A failure says why.
    virtual bool saveJpeg() = 0;
    // The whole drawing in the current colour.
    virtual void fill() = 0;
    // Asks for a picture and draws it stretched over the whole drawing; true when one was read.
    virtual bool openPicture() = 0;
    // Draws the pattern the pen size names (1 to 10) and shows it once, when it is done.
    virtual void drawPattern(Pattern pattern) = 0;

protected:
    ~DrawingCommands() = default;
};

namespace Drawing {

// The drawing, opened when none is open: the palette brings back its drawing.
DrawingCommands &instance();
// The open drawing, or null; never opens one.
DrawingCommands *findOpen();
// The open drawing's window, which its palette stays above; null when none is open.
Window *openWindow();

} // namespace Drawing
