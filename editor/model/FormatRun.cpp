/*
 * Walks the character-format fragments of a QTextDocument between two positions and hands each one
 * to a visitor, cut to that range. within() gathers the same runs into a list.
 */
#include "editor/model/FormatRun.h"

#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

void FormatRun::forEach(const QTextDocument &document, int start, int end,
                        const std::function<void(const FormatRun &)> &visit)
{
    // Starts at the block holding start and stops at the first block that begins at or after end;
    // a block's fragments leave out its paragraph break.
    for (QTextBlock block = document.findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            // A fragment finds its position by a walk through the document's tree: ask once.
            const int position = fragment.position();
            const int from = std::max(position, start);
            const int until = std::min(position + fragment.length(), end);
            // A fragment that lies wholly outside the range gives from >= until and is skipped,
            // e.g. a fragment at 0..5 with start 7.
            if (from < until)
                visit({from, until - from, fragment.charFormat()});
        }
    }
}

QList<FormatRun> FormatRun::within(const QTextDocument &document, int start, int end)
{
    QList<FormatRun> runs;
    forEach(document, start, end, [&runs](const FormatRun &run) { runs.append(run); });
    return runs;
}
