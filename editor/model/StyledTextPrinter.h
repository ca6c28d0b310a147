#pragma once

#include <QList>
#include <QPainter>
#include <QPointF>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;

// Prints a styled text block by block. The text is laid out once, at the given width, with the
// device's own font metrics; each block then takes the next whole lines that fit its height,
// so no line is split between two pages. Nothing is drawn, and the device is never opened,
// for an empty text.
//
//     StyledTextPrinter text(document, printer, 492);
//     while (!text.done()) {
//         text.drawBlock(36, 36, 600);
//         if (!text.done())
//             printer.newPage();
//     }
class StyledTextPrinter
{
public:
    // Width in points.
    StyledTextPrinter(const QTextDocument &text, QPagedPaintDevice &device, int width);
    ~StyledTextPrinter();
    StyledTextPrinter(const StyledTextPrinter &) = delete;
    StyledTextPrinter &operator=(const StyledTextPrinter &) = delete;

    // Draws the next lines that fit into a block of that height whose top-left corner lies at
    // left, top (points from the paper's top-left corner) on the current page. A line taller
    // than the block is drawn alone, so every block moves the printing on.
    void drawBlock(int left, int top, int height);

    // All of the text has been drawn.
    bool done() const { return next >= lines.size(); }

    // Ends the printing; the destructor does it too.
    void finish();

private:
    struct Line
    {
        qreal top;      // device pixels, in the laid-out text
        qreal bottom;
    };

    std::unique_ptr<QTextDocument> layout;
    QPagedPaintDevice &device;
    QPainter painter;
    QList<Line> lines;
    qsizetype next = 0;
    qreal scale = 1;   // device pixels per point
};
