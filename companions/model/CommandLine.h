#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The runners' command lines as argument lists: each typed field is split into words by shell
// quoting rules with its wildcards expanded, and nothing else is interpreted, so ; | $( ) and
// backquotes reach the tool as text.
struct CommandLine
{
    QString program;
    QStringList arguments;

    bool operator==(const CommandLine &) const = default;
};

namespace CommandLines {

// baseDir: where relative wildcards are matched (empty: the current folder).
CommandLine grep(const QString &pattern, const QString &file, const QString &baseDir = QString());
CommandLine diff(const QString &first, const QString &second, const QString &baseDir = QString());
CommandLine python(const QString &script, const QString &baseDir = QString());

// A tool's output as a document's text: the encoding is detected as for a document file, so a
// grep over a Shift_JIS or EUC-JP file reads as Japanese. cutNote, when not empty, ends it on a
// line of its own.
QString outputText(const QByteArray &bytes, const QString &cutNote = QString());

} // namespace CommandLines
