/*
 * Works out the bold, italic, underline and size marks for a cursor. With nothing selected it
 * reads the format that typing would use; otherwise it combines every format run the selection
 * covers. Sizes go through TextSizes::of() with the document, so they are counted the way the Size
 * menu counts them.
 */
#include "editor/model/SelectionStyle.h"

#include "editor/model/FormatRun.h"
#include "editor/model/TextSizes.h"

#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Any weight above Medium counts, so DemiBold already shows as bold.
bool isBold(const QTextCharFormat &format) { return format.fontWeight() > QFont::Medium; }

} // namespace

SelectionStyle SelectionStyle::of(const QTextCursor &cursor)
{
    SelectionStyle style;
    const QTextDocument *document = cursor.document();
    if (!document)
        return style;

    if (!cursor.hasSelection()) {
        const QTextCharFormat format = cursor.charFormat();
        style.bold = isBold(format);
        style.italic = format.fontItalic();
        style.underline = format.fontUnderline();
        style.size = TextSizes::of(format, *document);
        return style;
    }

    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // Each flag starts true, and the first run that lacks it clears it.
    style.bold = style.italic = style.underline = true;
    bool first = true;
    FormatRun::forEach(*document, start, end, [&](const FormatRun &run) {
        const QTextCharFormat &format = run.format;
        if (first) {
            style.size = TextSizes::of(format, *document);
            first = false;
        }
        style.bold = style.bold && isBold(format);
        style.italic = style.italic && format.fontItalic();
        style.underline = style.underline && format.fontUnderline();
    });
    if (first) {
        // Only paragraph breaks selected: they carry the style of the text before them.
        QTextCursor at(cursor);
        at.setPosition(start);
        // `at` carries no selection, so the call takes the bare-cursor branch and recurses only
        // once.
        return of(at);
    }
    return style;
}
