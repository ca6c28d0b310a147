/*
 * Reads and sets character sizes in a QTextDocument so that sizes on screen live as pixel sizes:
 * of reports the size in force, setSize rewrites the typing format or each formatting run of a
 * selection to one pixel size, and forPaper turns a pixel size back into the same number of
 * points.
 */
#include "editor/model/TextSizes.h"

#include "editor/model/FormatRun.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace TextSizes {

namespace {

// The size a font shows: its pixels when it is sized in pixels, else its points.
double shown(const QFont &font) { return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF(); }

QTextCharFormat sized(QTextCharFormat format, int size)
{
    // Clearing the point size leaves the pixel size as the only size the format carries.
    format.clearProperty(QTextFormat::FontPointSize);
    format.setProperty(QTextFormat::FontPixelSize, size);
    return format;
}

} // namespace

double of(const QTextCharFormat &format, const QTextDocument &document)
{
    // With both sizes set, the one the format's font takes is in force.
    if (format.hasProperty(QTextFormat::FontPixelSize) || format.hasProperty(QTextFormat::FontPointSize))
        return shown(format.font());
    return shown(document.defaultFont());
}

void setSize(QTextCursor &cursor, int size)
{
    if (!cursor.hasSelection()) {
        cursor.setCharFormat(sized(cursor.charFormat(), size));
        return;
    }
    // Each run keeps its own other properties and only its size is replaced, so bold or colour
    // differing across the selection survives.
    const QList<FormatRun> runs =
        FormatRun::within(*cursor.document(), cursor.selectionStart(), cursor.selectionEnd());
    QTextCursor run(cursor.document());
    // One edit block makes the whole change a single undo step.
    run.beginEditBlock();
    for (const FormatRun &r : runs) {
        run.setPosition(r.position);
        run.setPosition(r.position + r.length, QTextCursor::KeepAnchor);
        run.setCharFormat(sized(r.format, size));
    }
    run.endEditBlock();
}

QTextCharFormat forPaper(QTextCharFormat format)
{
    if (!format.hasProperty(QTextFormat::FontPixelSize))
        return format;
    const QFont font = format.font();
    format.clearProperty(QTextFormat::FontPixelSize);
    // A pixel-size property whose font reports zero or less is only cleared, so the format falls
    // back to the default size.
    if (font.pixelSize() > 0)
        format.setFontPointSize(font.pixelSize());
    return format;
}

} // namespace TextSizes
