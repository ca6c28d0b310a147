#include "editor/model/TextSearch.h"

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

} // namespace TextSearch
