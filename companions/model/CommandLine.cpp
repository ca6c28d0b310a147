/*
 * Builds program-and-argument lists for grep, diff and python by shell-splitting each caller field
 * on its own, and turns a tool's raw output bytes into document text with an optional note at the
 * end.
 */
#include "companions/model/CommandLine.h"

#include "editor/model/TextCodec.h"
#include "platform/model/ShellWords.h"

namespace CommandLines {

namespace {

CommandLine command(const char *program, const QStringList &fields, const QString &baseDir)
{
    CommandLine made{QString::fromLatin1(program), {}};
    // Each field on its own: an unclosed quote in one cannot swallow the next.
    for (const QString &field : fields)
        made.arguments += ShellWords::split(field, baseDir);
    return made;
}

} // namespace

CommandLine grep(const QString &pattern, const QString &file, const QString &baseDir)
{
    return command("grep", {pattern, file}, baseDir);
}

CommandLine diff(const QString &first, const QString &second, const QString &baseDir)
{
    return command("diff", {first, second}, baseDir);
}

CommandLine python(const QString &script, const QString &baseDir) { return command("python", {script}, baseDir); }

QString outputText(const QByteArray &bytes, const QString &cutNote)
{
    QString text = TextCodec::decode(bytes).text;
    if (!cutNote.isEmpty()) {
        // The note always starts a line of its own. For example, output "a" with note "cut" gives
        // "a\ncut", and empty output gives just "cut".
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')))
            text += QLatin1Char('\n');
        text += cutNote;
    }
    return text;
}

} // namespace CommandLines
