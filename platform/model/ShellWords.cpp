/*
 * Splits a field into words the way a POSIX shell does and expands unquoted glob patterns against
 * the file system. tokenize removes blanks, quotes and backslashes but records for each character
 * whether it was quoted, so only unquoted '*', '?' and '[...]' act as patterns. expand walks the
 * path one '/'-separated component at a time, keeping the path as written beside its real
 * location, and matches each pattern component with an anchored regular expression. A pattern that
 * matches nothing, or whose walk goes past the name or time bounds, is kept as its unquoted text.
 */
#include "platform/model/ShellWords.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QList>
#include <QRegularExpression>
#include <algorithm>

namespace {

// A word as the user typed it, with a flag per character saying whether it was quoted.
struct Word
{
    QString text;
    QList<bool> quoted;

    void append(QChar c, bool isQuoted)
    {
        text.append(c);
        quoted.append(isQuoted);
    }
    Word mid(qsizetype from, qsizetype length) const
    {
        return {text.mid(from, length), quoted.mid(from, length)};
    }
};

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

QList<Word> tokenize(const QString &field)
{
    QList<Word> words;
    Word current;
    bool inWord = false;
    const qsizetype n = field.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = field.at(i);
        if (isBlank(c)) {
            if (inWord)
                words.append(current);
            current = {};
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == QLatin1Char('\\')) {
            if (i + 1 < n) {
                ++i;
                // A backslash before a newline joins the lines, so both characters vanish.
                if (field.at(i) != QLatin1Char('\n'))
                    current.append(field.at(i), true);
            }
            // A trailing backslash has nothing to quote; keep it as the shell does.
            else
                current.append(c, true);
        } else if (c == QLatin1Char('\'')) {
            for (++i; i < n && field.at(i) != QLatin1Char('\''); ++i)
                current.append(field.at(i), true);
        } else if (c == QLatin1Char('"')) {
            for (++i; i < n && field.at(i) != QLatin1Char('"'); ++i) {
                QChar d = field.at(i);
                if (d == QLatin1Char('\\') && i + 1 < n) {
                    const QChar next = field.at(i + 1);
                    if (next == QLatin1Char('\n')) {
                        ++i;
                        continue;
                    }
                    if (QStringLiteral("$`\"\\").contains(next)) {
                        ++i;
                        d = next;
                    }
                }
                current.append(d, true);
            }
        } else {
            current.append(c, false);
        }
    }
    if (inWord)
        words.append(current);
    return words;
}

// The end of a bracket expression starting at `open`, or -1 when the '[' is a plain character.
qsizetype bracketEnd(const Word &word, qsizetype open)
{
    // An unquoted '!' or '^' right after '[' negates, and a ']' right after that is a member, so
    // "[]a]" ends at index 3.
    qsizetype i = open + 1;
    const qsizetype n = word.text.size();
    if (i < n && !word.quoted[i] && (word.text[i] == QLatin1Char('!') || word.text[i] == QLatin1Char('^')))
        ++i;
    if (i < n && word.text[i] == QLatin1Char(']'))
        ++i;  // a leading ']' is a member
    for (; i < n; ++i) {
        // A '/' cannot lie inside one component, so the '[' stays a plain character.
        if (word.text[i] == QLatin1Char('/'))
            return -1;
        if (word.text[i] == QLatin1Char(']') && !word.quoted[i])
            return i;
    }
    return -1;
}

bool hasPattern(const Word &word)
{
    for (qsizetype i = 0; i < word.text.size(); ++i) {
        if (word.quoted[i])
            continue;
        const QChar c = word.text[i];
        if (c == QLatin1Char('*') || c == QLatin1Char('?'))
            return true;
        // bracketEnd only returns an index past open, so > 0 means a closing ']' was found.
        if (c == QLatin1Char('[') && bracketEnd(word, i) > 0)
            return true;
    }
    return false;
}

// Quoted characters are escaped, '*' becomes ".*", '?' becomes '.', and a bracket becomes a
// character class, so "[!a-c]*" gives the anchored "[^a-c].*".
QRegularExpression componentExpression(const Word &component)
{
    QString rx;
    const qsizetype n = component.text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = component.text[i];
        if (component.quoted[i]) {
            rx += QRegularExpression::escape(QString(c));
        } else if (c == QLatin1Char('*')) {
            rx += QStringLiteral(".*");
        } else if (c == QLatin1Char('?')) {
            rx += QLatin1Char('.');
        } else if (c == QLatin1Char('[') && bracketEnd(component, i) > 0) {
            const qsizetype end = bracketEnd(component, i);
            QString set = QStringLiteral("[");
            qsizetype j = i + 1;
            if (!component.quoted[j] && (component.text[j] == QLatin1Char('!') || component.text[j] == QLatin1Char('^'))) {
                set += QLatin1Char('^');
                ++j;
            }
            const qsizetype firstMember = j;
            for (; j < end; ++j) {
                const QChar m = component.text[j];
                // A '-' is a range only when unquoted and between two members; a first or last
                // '-', like the other class metacharacters, is escaped and matches itself.
                const bool range = m == QLatin1Char('-') && !component.quoted[j] && j > firstMember
                                   && j + 1 < end;
                if (!range && QStringLiteral("\\[]^-").contains(m))
                    set += QLatin1Char('\\');
                set += m;
            }
            set += QLatin1Char(']');
            rx += set;
            i = end;
        } else {
            rx += QRegularExpression::escape(QString(c));
        }
    }
    // DotMatchesEverything lets '*' and '?' match a newline in a name as well.
    return QRegularExpression(QRegularExpression::anchoredPattern(rx),
                              QRegularExpression::DotMatchesEverythingOption);
}

// Splits a word at unquoted and quoted '/' alike: the shell never matches a '/' by a pattern.
QList<Word> components(const Word &word)
{
    QList<Word> parts;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= word.text.size(); ++i) {
        if (i == word.text.size() || word.text[i] == QLatin1Char('/')) {
            parts.append(word.mid(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

// A pattern such as /*/*/*/* would walk the whole file system on the caller's thread: past this
// many matching names at one step, or this long, the expansion gives up and the word stays as
// typed.
constexpr qsizetype MaxNames = 10000;
constexpr qint64 MaxMilliseconds = 1000;

// The matches, or nothing when there are none or the walk went past the bounds.
QStringList expand(const Word &word, const QString &baseDir, const ShellWords::Clock &elapsed)
{
    const QList<Word> parts = components(word);
    // Each candidate: the path as written so far, and its real location.
    struct Candidate
    {
        QString written;
        QString real;
    };
    // As the shell does, the folders before the first pattern are written as typed, every '/'
    // kept ("//*" gives "//bin"); after it, the names are joined by one '/' each.
    qsizetype firstPattern = 0;
    qsizetype typedLength = 0;
    while (firstPattern < parts.size() && !hasPattern(parts[firstPattern]))
        typedLength += parts[firstPattern++].text.size() + 1;
    const bool absolute = word.text.startsWith(QLatin1Char('/'));
    QList<Candidate> candidates{{word.text.left(typedLength), absolute ? QStringLiteral("/") : baseDir}};
    // The leading empty part of an absolute word is the root already held in real, so it is
    // skipped.
    for (qsizetype p = absolute ? 1 : 0; p < parts.size(); ++p) {
        const Word &part = parts[p];
        const bool asTyped = p < firstPattern;
        QList<Candidate> next;
        for (const Candidate &c : candidates) {
            // No separator goes after an empty or '/'-ended path, so "src/" and "a.cpp" give
            // "src/a.cpp".
            const QString sep = c.written.isEmpty() || c.written.endsWith(QLatin1Char('/'))
                                    ? QString()
                                    : QStringLiteral("/");
            if (part.text.isEmpty()) {
                // "a//b" or a trailing '/': only folders continue.
                if (QFileInfo(c.real).isDir())
                    next.append(c);
                continue;
            }
            if (!hasPattern(part)) {
                // A plain component is joined without checking that it exists; existence is
                // checked once every component is walked.
                next.append({asTyped ? c.written : c.written + sep + part.text,
                             QDir(c.real).filePath(part.text)});
                continue;
            }
            const QRegularExpression rx = componentExpression(part);
            // A name starting with '.' matches only a component that starts with '.' itself, and
            // '.' and '..' are never listed.
            const bool dotAllowed = part.text.startsWith(QLatin1Char('.'));
            const QDir dir(c.real);
            QDirIterator entries(c.real, QDir::AllEntries | QDir::Hidden | QDir::System
                                             | QDir::NoDotAndDotDot);
            while (entries.hasNext()) {
                const QString name = entries.nextFileInfo().fileName();
                // The clock is read for every listed entry, so one large folder cannot outlast the
                // bound.
                if (elapsed() > MaxMilliseconds)
                    return {};
                if (name.startsWith(QLatin1Char('.')) && !dotAllowed)
                    continue;
                if (rx.match(name).hasMatch()) {
                    next.append({c.written + sep + name, dir.filePath(name)});
                    // The limit counts the matches of this step across all candidates, not per
                    // folder.
                    if (next.size() > MaxNames)
                        return {};
                }
            }
        }
        candidates = next;
        if (candidates.isEmpty())
            break;
    }
    QStringList matches;
    const bool trailingSlash = word.text.endsWith(QLatin1Char('/'));
    for (const Candidate &c : candidates) {
        if (!QFileInfo::exists(c.real))
            continue;
        matches << (trailingSlash && !c.written.endsWith(QLatin1Char('/')) ? c.written + QLatin1Char('/') : c.written);
    }
    // QString ordering compares UTF-16 code units, not locale collation.
    std::sort(matches.begin(), matches.end());
    return matches;
}

} // namespace

namespace ShellWords {

QStringList split(const QString &field, const QString &baseDir, Clock clock)
{
    // One timer serves every word of the field, so the one-second bound covers the whole split.
    if (!clock) {
        QElapsedTimer started;
        started.start();
        clock = [started] { return started.elapsed(); };
    }
    const QString base = baseDir.isEmpty() ? QDir::currentPath() : baseDir;
    QStringList result;
    for (const Word &word : tokenize(field)) {
        if (hasPattern(word)) {
            const QStringList matches = expand(word, base, clock);
            if (!matches.isEmpty()) {
                result << matches;
                continue;
            }
        }
        // Without matches the word stays as its unquoted text: "*.xyz" stays "*.xyz", and a quoted
        // '*' never expands and appears as "*".
        result << word.text;
    }
    return result;
}

} // namespace ShellWords
