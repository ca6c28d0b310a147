#pragma once

#include <QStringView>
#include <optional>

class QTextDocument;

// Finding a text inside a document's text.
namespace TextSearch {

// Where a match lies, in the text's UTF-16 units: the units a text area counts its selection in.
struct Match
{
    qsizetype start = 0;
    qsizetype length = 0;
};

// The first place where `find` occurs in `text`, from the start: exact, case-sensitive, nothing
// normalised. Comparing code units finds the same place as comparing the UTF-8 bytes of both
// texts would. An empty `find` occurs nowhere.
std::optional<Match> firstMatch(QStringView text, QStringView find);

// The same in a document's text, with "\n" between its blocks. Searched block by block, so no
// copy of the whole text is made unless `find` holds a line break.
std::optional<Match> firstMatch(const QTextDocument &text, QStringView find);

} // namespace TextSearch
