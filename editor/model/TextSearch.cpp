#include "editor/model/TextSearch.h"

#include <QTextBlock>
#include <QTextDocument>

namespace TextSearch {

std::optional<Match> firstMatch(QStringView text, QStringView find)
{
    // indexOf("") is 0, which would put an empty find text at the start of every document.
    if (find.isEmpty())
        return std::nullopt;
    const qsizetype at = text.indexOf(find, 0, Qt::CaseSensitive);
    if (at < 0)
        return std::nullopt;
    return Match{at, find.size()};
}

std::optional<Match> firstMatch(const QTextDocument &text, QStringView find)
{
    if (find.isEmpty())
        return std::nullopt;
    if (find.contains(QLatin1Char('\n'))) {
        QString whole = text.toRawText();
        whole.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        whole.replace(QChar::LineSeparator, QLatin1Char('\n'));
        return firstMatch(QStringView(whole), find);
    }
    // A block's text holds no block break, and positions count one unit for each break.
    // QTextDocument::find is not used: it matches a no-break space to a space.
    for (QTextBlock block = text.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text();
        if (const auto match = firstMatch(QStringView(line), find))
            return Match{block.position() + match->start, match->length};
    }
    return std::nullopt;
}

} // namespace TextSearch
