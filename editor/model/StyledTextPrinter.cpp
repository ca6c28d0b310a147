#include "editor/model/StyledTextPrinter.h"

#include <QAbstractTextDocumentLayout>
#include <QPagedPaintDevice>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

StyledTextPrinter::StyledTextPrinter(const QTextDocument &text, QPagedPaintDevice &device, int width)
    : device(device), scale(device.logicalDpiY() / 72.0)
{
    if (text.isEmpty())
        return;
    layout.reset(text.clone());
    layout->documentLayout()->setPaintDevice(&device);
    // The block's corner is where the first line starts.
    layout->setDocumentMargin(0);
    layout->setTextWidth(std::max(1.0, width * scale));
    layout->documentLayout()->documentSize();   // lays the whole text out

    for (QTextBlock block = layout->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *lineLayout = block.layout();
        if (!lineLayout)
            continue;
        const qreal blockTop = lineLayout->position().y();
        for (int i = 0; i < lineLayout->lineCount(); ++i) {
            const QTextLine line = lineLayout->lineAt(i);
            lines.append({blockTop + line.y(), blockTop + line.y() + line.height()});
        }
    }
}

StyledTextPrinter::~StyledTextPrinter() { finish(); }

void StyledTextPrinter::finish()
{
    if (painter.isActive())
        painter.end();
}

void StyledTextPrinter::drawBlock(int left, int top, int height)
{
    if (done())
        return;
    if (!painter.isActive() && !painter.begin(&device)) {
        // A device that cannot be opened takes nothing; the run ends.
        next = lines.size();
        return;
    }

    const qreal from = lines[next].top;
    const qreal limit = from + height * scale;
    qsizetype last = next;
    while (last + 1 < lines.size() && lines[last + 1].bottom <= limit)
        ++last;
    const qreal until = lines[last].bottom;
    next = last + 1;
    if (until <= from)
        return;

    // The painter starts at the corner of the page's printable area; blocks are placed from
    // the paper's corner.
    const QPointF printable = device.pageLayout().paintRectPixels(device.logicalDpiX()).topLeft();
    painter.save();
    painter.translate(-printable + QPointF(left * scale, top * scale - from));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    // Lines that only touch the block's edges belong to the blocks before and after it.
    const qreal inset = std::min<qreal>(1, (until - from) / 4);
    context.clip = QRectF(0, from + inset, layout->textWidth(), until - from - 2 * inset);
    layout->documentLayout()->draw(&painter, context);
    painter.restore();
}
