#include "editor/model/StyledTextPrinter.h"

#include "editor/model/TextSizes.h"

#include <QPagedPaintDevice>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

// A size N is N points on paper, whether the text sizes it in pixels for the screen or not.
QFont paperFont(QFont font)
{
    if (font.pixelSize() > 0)
        font.setPointSizeF(font.pixelSize());
    return font;
}

} // namespace

StyledTextPrinter::StyledTextPrinter(const QTextDocument &text, QPagedPaintDevice &device, int width)
    : device(device), font(paperFont(text.defaultFont()), &device), option(text.defaultTextOption()),
      width(std::max(1.0, width * (device.logicalDpiY() / 72.0))), scale(device.logicalDpiY() / 72.0)
{
    if (text.isEmpty())
        return;
    // Lines past the paper's edge would be lost.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    next = text.begin();
    moveOn();
}

StyledTextPrinter::~StyledTextPrinter() { finish(); }

void StyledTextPrinter::finish()
{
    if (painter.isActive())
        painter.end();
}

void StyledTextPrinter::moveOn()
{
    if (paragraph && line < paragraph->lineCount())
        return;
    paragraph.reset();
    line = 0;
    if (!next.isValid())
        return;
    const QTextBlock block = next;
    next = block.next();

    paragraph = std::make_unique<QTextLayout>(block.text(), font, &device);
    QTextOption own = option;
    if (block.blockFormat().hasProperty(QTextFormat::BlockAlignment))
        own.setAlignment(block.blockFormat().alignment());
    paragraph->setTextOption(own);
    QList<QTextLayout::FormatRange> formats = block.textFormats();
    for (QTextLayout::FormatRange &range : formats)
        range.format = TextSizes::forPaper(range.format);
    paragraph->setFormats(formats);
    paragraph->beginLayout();
    qreal y = 0;
    for (QTextLine l = paragraph->createLine(); l.isValid(); l = paragraph->createLine()) {
        l.setLineWidth(width);
        l.setPosition(QPointF(0, y));
        y += l.height();
    }
    paragraph->endLayout();
    // An empty paragraph still has its one line.
    moveOn();
}

void StyledTextPrinter::drawBlock(int left, int top, int height)
{
    if (done())
        return;
    if (!painter.isActive() && !painter.begin(&device)) {
        // A device that cannot be opened takes nothing; the run ends.
        paragraph.reset();
        next = QTextBlock();
        return;
    }

    // The painter starts at the corner of the page's printable area; blocks are placed from
    // the paper's corner.
    const QPointF printable = device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
    const QPointF corner = -printable + QPointF(left * scale, top * scale);
    const qreal limit = height * scale;
    painter.setPen(Qt::black);
    qreal used = 0;
    bool first = true;
    while (!done()) {
        const QTextLine l = paragraph->lineAt(line);
        if (!first && used + l.height() > limit)
            break;
        l.draw(&painter, corner + QPointF(0, used - l.y()));
        used += l.height();
        first = false;
        ++line;
        moveOn();
    }
}
