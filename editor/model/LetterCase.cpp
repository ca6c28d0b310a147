#include "editor/model/LetterCase.h"

#include "editor/model/FormatRun.h"

#include <QTextCursor>
#include <QTextDocument>

namespace LetterCase {

void change(QTextCursor &cursor, Case to)
{
    QTextDocument *document = cursor.document();
    if (!document || !cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();

    const QList<FormatRun> runs = FormatRun::within(*document, start, end);

    // From the last run back, so the positions of the earlier runs stay valid while lengths
    // change (a German sharp s becomes two letters).
    int grown = 0;
    QTextCursor edit(document);
    edit.beginEditBlock();
    for (auto run = runs.crbegin(); run != runs.crend(); ++run) {
        edit.setPosition(run->position);
        edit.setPosition(run->position + run->length, QTextCursor::KeepAnchor);
        const QString text = edit.selectedText();
        const QString changed = to == Case::Upper ? text.toUpper() : text.toLower();
        if (changed == text)
            continue;
        edit.insertText(changed, run->format);
        grown += int(changed.size()) - int(text.size());
    }
    edit.endEditBlock();
    cursor.setPosition(end + grown);
}

} // namespace LetterCase
