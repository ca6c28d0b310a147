#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Splits a typed field into the words of a tool's argument list, the way a POSIX shell quotes
// them, and interprets nothing else:
// - blanks (space, tab, newline) separate words;
// - '...' keeps everything inside as it is;
// - "..." keeps everything inside, except that a backslash before $ ` " \ keeps that character
//   and a backslash before a newline removes both;
// - an unquoted backslash keeps the next character as it is (before a newline: removes both);
// - an unclosed quote runs to the end of the field;
// - unquoted *, ? and [...] make the word a pattern that expands to the matching files, sorted;
//   names starting with '.' match only a pattern component that starts with '.'; a pattern
//   that matches nothing stays as typed (quotes removed), and so does one whose expansion
//   comes to more than 10,000 names or takes more than a second.
// ;  |  &  >  <  $( )  ` ~ and $NAME are plain text: they reach the tool unchanged.
namespace ShellWords {

// Milliseconds since the split began; asked as a pattern's expansion walks the folders.
using Clock = std::function<qint64()>;

// baseDir: where relative patterns are matched (empty: the current folder). The expanded
// names are written as the shell writes them: relative or absolute as the pattern was, the
// folders before its first wildcard as typed ("//*" gives "//bin"), one '/' between the names
// after it. clock: empty for the real time.
QStringList split(const QString &field, const QString &baseDir = QString(), Clock clock = {});

} // namespace ShellWords
