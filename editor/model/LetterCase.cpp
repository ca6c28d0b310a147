#include "editor/model/LetterCase.h"

#include <QList>
#include <algorithm>
#include <QTextBlock>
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

    struct Run
    {
        int position;
        int length;
        QTextCharFormat format;
    };
    QList<Run> runs;
    for (QTextBlock block = document->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const int from = std::max(fragment.position(), start);
            const int until = std::min(fragment.position() + fragment.length(), end);
            if (from < until)
                runs.append({from, until - from, fragment.charFormat()});
        }
    }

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
