#pragma once

#include <QFont>
#include <QPainter>
#include <QTextBlock>
#include <QTextOption>
#include <memory>

class QPagedPaintDevice;
class QTextDocument;
class QTextLayout;

// Prints a styled text block by block. Each paragraph is laid out only when the printing
// reaches it, at the given width, with the device's own font metrics, so printing costs the
// same for every page however long the text is. Each block takes the next whole lines that fit
// its height, so no line is split between two pages. Nothing is drawn, and the device is never
// opened, for an empty text. The text must not change while it is printed.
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
    bool done() const { return !paragraph; }

    // Ends the printing; the destructor does it too.
    void finish();

private:
    // Lays out the next paragraph once the current one's lines are all drawn; none at the end.
    void moveOn();

    QPagedPaintDevice &device;
    QPainter painter;
    QFont font;           // the text's own font, at the device's resolution
    QTextOption option;   // the text's wrapping, tabs and whole-text alignment
    QTextBlock next;      // the paragraph after the one laid out
    std::unique_ptr<QTextLayout> paragraph;   // the paragraph being printed
    int line = 0;         // its next line to draw
    qreal width = 1;      // device pixels
    qreal scale = 1;      // device pixels per point
};
