#pragma once

#include <QStringView>
#include <optional>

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

} // namespace TextSearch
