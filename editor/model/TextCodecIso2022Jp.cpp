#include "editor/model/TextCodecIso2022Jp.h"

#include "editor/model/TextCodecConverters.h"
#include "editor/model/TextCodecTables.h"
#include "editor/model/TextCodecWriting.h"

#include <QHash>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace TextCodec {

namespace {

// The sets ISO-2022-JP shifts between, and their escapes.
enum class JisSet { Ascii, Roman, Kana, Kanji, Plane1, Plane1Of2004, Plane2 };

const char *escapeOf(JisSet set, bool kanjiOf1978)
{
    switch (set) {
    case JisSet::Ascii: return "\x1b(B";
    case JisSet::Roman: return "\x1b(J";
    case JisSet::Kana: return "\x1b(I";
    case JisSet::Kanji: return kanjiOf1978 ? "\x1b$@" : "\x1b$B";
    case JisSet::Plane1: return "\x1b$(O";
    case JisSet::Plane1Of2004: return "\x1b$(Q";
    case JisSet::Plane2: return "\x1b$(P";
    }
    return "";
}

// The set an escape at the start of the bytes shifts to, and its length; 0 for none.
std::pair<JisSet, qsizetype> escapeAt(QByteArrayView bytes)
{
    static constexpr std::pair<const char *, JisSet> escapes[] = {
        {"\x1b(B", JisSet::Ascii},         {"\x1b(J", JisSet::Roman},  {"\x1b(I", JisSet::Kana},
        {"\x1b$@", JisSet::Kanji},         {"\x1b$B", JisSet::Kanji},  {"\x1b$(O", JisSet::Plane1},
        {"\x1b$(Q", JisSet::Plane1Of2004}, {"\x1b$(P", JisSet::Plane2}};
    for (auto [escape, set] : escapes) {
        if (bytes.startsWith(QByteArrayView(escape)))
            return {set, qsizetype(std::strlen(escape))};
    }
    return {JisSet::Ascii, 0};
}

bool isJapaneseSet(JisSet set) { return set != JisSet::Ascii && set != JisSet::Roman; }

// A line of an ISO-2022-JP file as read: where its bytes are (without the line break), the set
// it starts in and the one it ends in, and what its bytes before any escape need of the set.
struct JisLine
{
    qsizetype from = 0, to = 0;
    JisSet entry = JisSet::Ascii;
    JisSet exit = JisSet::Ascii;
    bool escaped = false;     // holds an escape
    bool unshifted = false;   // has bytes before its first escape
    bool yenOrOverline = false;  // and among them a backslash or tilde, which Roman reads apart
};

// The file's lines, one for each of its text's; empty when they do not match up.
std::vector<JisLine> jisLinesOf(QByteArrayView bytes, qsizetype lineCount)
{
    std::vector<JisLine> lines;
    JisSet set = JisSet::Ascii;
    JisLine line;
    for (qsizetype at = 0; at <= bytes.size();) {
        const char c = at < bytes.size() ? bytes[at] : '\n';
        if (c == '\n' || c == '\r') {
            line.to = std::min(at, bytes.size());
            line.exit = set;
            lines.push_back(line);
            at += c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
            line = JisLine{at, at, set};
            continue;
        }
        if (c == '\x1b') {
            const auto [to, length] = escapeAt(bytes.sliced(at));
            if (length) {
                set = to;
                line.escaped = true;
                at += length;
                continue;
            }
        }
        if (!line.escaped) {
            line.unshifted = true;
            line.yenOrOverline = line.yenOrOverline || c == '\\' || c == '~';
        }
        ++at;
    }
    if (qsizetype(lines.size()) != lineCount)
        lines.clear();
    return lines;
}

std::vector<QStringView> linesOf(QStringView text)
{
    std::vector<QStringView> lines;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(u'\n'); at >= 0; at = text.indexOf(u'\n', from)) {
        lines.push_back(text.sliced(from, at - from));
        from = at + 1;
    }
    lines.push_back(text.sliced(from));
    return lines;
}

// For each line of the text, a line of the file with the same text, or -1: the next such line
// after the last one taken where there is one (so lines left in their places are written as
// they were), else the first.
std::vector<qsizetype> sameLines(const std::vector<QStringView> &now,
                                 const std::vector<QStringView> &old)
{
    QHash<QStringView, std::vector<qsizetype>> byText;
    for (qsizetype i = 0; i < qsizetype(old.size()); ++i)
        byText[old[size_t(i)]].push_back(i);
    std::vector<qsizetype> same(now.size(), -1);
    qsizetype last = -1;
    for (size_t i = 0; i < now.size(); ++i) {
        const auto found = byText.constFind(now[i]);
        if (found == byText.cend())
            continue;
        const std::vector<qsizetype> &places = *found;
        const auto next = std::upper_bound(places.begin(), places.end(), last);
        if (next != places.end())
            last = same[i] = *next;
        else
            same[i] = places.front();
    }
    return same;
}

// Where each character of a line of the file begins in its bytes and the set it is read in, as
// the reader of a damaged file reads it (a pair of JIS X 0208 or a byte it cannot read, each one
// character); nothing where the line holds other characters than its text does.
struct JisUnits
{
    std::vector<qsizetype> starts;
    std::vector<JisSet> sets;
};

std::optional<JisUnits> unitsOf(QByteArrayView bytes, const JisLine &line, QStringView text)
{
    static constexpr std::pair<const char *, JisSet> escapes[] = {
        {"\x1b(B", JisSet::Ascii}, {"\x1b(J", JisSet::Roman}, {"\x1b(I", JisSet::Kana},
        {"\x1b$@", JisSet::Kanji}, {"\x1b$B", JisSet::Kanji}};
    const JisTables &t = jisTables();
    JisUnits units;
    JisSet set = line.entry;
    for (qsizetype i = line.from; i < line.to;) {
        const uchar c = uchar(bytes[i]);
        if (c == 0x1b) {
            qsizetype length = 0;
            for (auto [escape, to] : escapes) {
                if (bytes.sliced(i, line.to - i).startsWith(QByteArrayView(escape))) {
                    set = to;
                    length = qsizetype(std::strlen(escape));
                    break;
                }
            }
            if (length) {
                i += length;
                continue;
            }
        }
        units.starts.push_back(i);
        units.sets.push_back(set);
        const bool pair = set == JisSet::Kanji && c >= 0x21 && c < 0x7f && i + 1 < line.to
                          && uchar(bytes[i + 1]) >= 0x21 && uchar(bytes[i + 1]) < 0x7f
                          && t.eucDecode[(c | 0x80) << 8 | (uchar(bytes[i + 1]) | 0x80)];
        i += pair ? 2 : 1;
    }
    if (qsizetype(units.starts.size()) != text.size())
        return std::nullopt;
    return units;
}

// ISO-2022-JP within the sets its file used, with the file's escapes (JisEscape flags); lines
// the same as one of the file's are written with that line's bytes.
struct Iso2022JpWriter
{
    const JisX0208Table &t;
    unsigned escapes = 0;
    // The symbols of row 2 that row 13 repeats, where the file held them in row 13.
    std::vector<char16_t> row13Held = {};
    JisSet set = JisSet::Ascii;
    bool ownSet = false;  // the set was shifted to for the text, not by a line of the file
    // Characters of JIS X 0213 as the C library writes them: the set and the code.
    std::map<QString, std::pair<JisSet, quint16>> x0213 = {};

    JisSet home() const { return escapes & RomanAtHome ? JisSet::Roman : JisSet::Ascii; }

    template <class Sink>
    void shift(JisSet to, Sink &s)
    {
        if (set == to)
            return;
        set = to;
        ownSet = true;
        for (const char *escape = escapeOf(to, escapes & JisX0208Of1978); *escape; ++escape)
            s.put(*escape);
    }

    void begin(const char16_t *)
    {
        set = JisSet::Ascii;
        ownSet = false;
    }

    template <class Sink>
    void ascii(char c, Sink &s)
    {
        if (isJapaneseSet(set) && !(escapes & SetsOverLineEnds))
            shift(home(), s);
        s.put(c);
    }

    // The set and code the C library's converter gives the characters, when it writes them as
    // one code of JIS X 0213; nothing when it does not.
    std::optional<std::pair<JisSet, quint16>> inJisX0213(QStringView chars)
    {
        const QString key = chars.toString();
        auto known = x0213.find(key);
        if (known == x0213.end()) {
            std::pair<JisSet, quint16> code{JisSet::Ascii, 0};
            if (const std::optional<QByteArray> bytes = convertTo("ISO-2022-JP-3", key)) {
                const auto [to, length] = escapeAt(*bytes);
                const QByteArrayView rest = QByteArrayView(*bytes).sliced(length);
                if (length && to != JisSet::Kana && isJapaneseSet(to) && rest.size() >= 2
                    && (rest.size() == 2 || rest.sliced(2) == "\x1b(B"))
                    code = {to, quint16(uchar(rest[0]) << 8 | uchar(rest[1]))};
            }
            known = x0213.emplace(key, code).first;
        }
        if (!known->second.second)
            return std::nullopt;
        // A file of JIS X 0213:2004 keeps its escape for the first plane.
        if (known->second.first == JisSet::Plane1 && (escapes & JisX0213Of2004))
            return std::pair{JisSet::Plane1Of2004, known->second.second};
        return known->second;
    }

    template <class Sink>
    void putCode(JisSet to, quint16 code, Sink &s)
    {
        shift(to, s);
        s.put(char(code >> 8));
        s.put(char(code & 0xFF));
    }

    template <class Sink>
    bool put(const char16_t *&p, const char16_t *end, Sink &s)
    {
        const char16_t u = *p;
        // In JIS X 0213 a character beyond the BMP takes two units, and a kana or letter with
        // a combining mark after it may have one code.
        static constexpr char16_t marks[] = {0x0300, 0x0301, 0x02E5, 0x02E9, 0x309A};
        if ((escapes & JisX0213) && end - p >= 2
            && (QChar::isLowSurrogate(p[1])
                || std::find(std::begin(marks), std::end(marks), p[1]) != std::end(marks))) {
            if (const auto found = inJisX0213(QStringView(p, 2))) {
                putCode(found->first, found->second, s);
                p += 2;
                return true;
            }
        }
        if (u < 0x80) {
            // Roman reads these two as yen sign and overline.
            if (u == u'\\' || u == u'~')
                shift(JisSet::Ascii, s);
            else if (isJapaneseSet(set))
                shift(home(), s);
            s.put(char(u));
        } else if (u == 0x00A5 || u == 0x203E) {
            shift(JisSet::Roman, s);
            s.put(u == 0x00A5 ? '\\' : '~');
        } else if (u >= 0xFF61 && u <= 0xFF9F && (escapes & (HalfwidthKana | JisX0213))) {
            shift(JisSet::Kana, s);
            s.put(char(u - 0xFF61 + 0x21));
        } else if (const quint16 code = std::find(row13Held.begin(), row13Held.end(), u)
                                                != row13Held.end()
                                            ? t.row13[u]
                                            : t.encode[u]) {
            putCode(JisSet::Kanji, code, s);
        } else if (const auto found = escapes & JisX0213 ? inJisX0213(QStringView(p, 1))
                                                         : std::nullopt) {
            putCode(found->first, found->second, s);
        } else if (const quint16 row13 = t.row13[u]) {
            putCode(JisSet::Kanji, row13, s);
        } else {
            return false;
        }
        ++p;
        return true;
    }

    // A line of the file, as it was: in the set its bytes before any escape were read in.
    template <class Sink>
    void line(QByteArrayView bytes, const JisLine &line, Sink &s)
    {
        const bool romanOrAscii = !isJapaneseSet(set) && !isJapaneseSet(line.entry);
        const JisSet before = set;
        if (line.unshifted && set != line.entry && !(romanOrAscii && !line.yenOrOverline))
            shift(line.entry, s);
        for (char c : bytes.sliced(line.from, line.to - line.from))
            s.put(c);
        if (line.escaped)
            set = line.exit;
        if (line.escaped || set != before)
            ownSet = false;
    }

    // The bytes of a line of the file from `from` to `to`, read in `in` there; `out` after.
    template <class Sink>
    void part(QByteArrayView bytes, qsizetype from, qsizetype to, JisSet in, JisSet out, Sink &s)
    {
        if (from == to)
            return;
        shift(in, s);
        for (char c : bytes.sliced(from, to - from))
            s.put(c);
        set = out;
        ownSet = false;
    }

    template <class Sink>
    void end(Sink &s)
    {
        if (escapes & OpenAtEnd)
            return;
        if (isJapaneseSet(set))
            shift(home(), s);
        // A text that went into Roman for a yen sign or an overline ends back in ASCII, as the
        // form asks; a file at home in Roman, or whose own last line ends there, stays so.
        if (set == JisSet::Roman && ownSet && !(escapes & RomanAtHome))
            shift(JisSet::Ascii, s);
    }
};

// An ISO-2022-JP file's text, line by line, with the file's line that has the same text, if any.
struct JisPlan
{
    std::vector<QStringView> lines;
    std::vector<JisLine> fileLines;
    std::vector<qsizetype> same;
    // For an edited line, the file's line it was (-1: none) and that line's text.
    std::vector<qsizetype> was;
    std::vector<QStringView> fileTexts;
};

// An edited line that the sets cannot hold whole, written as the file's line it was: what the
// edit left at both ends with the file's bytes (a damaged line keeps the bytes its reader made
// characters of), the rest with the file's escapes. False where the rest cannot be held either.
template <class Sink>
bool writeEditedLine(const JisPlan &plan, size_t i, QByteArrayView fileBytes, Iso2022JpWriter &w,
                     Sink &s)
{
    if (plan.was[i] < 0)
        return false;
    const JisLine &line = plan.fileLines[size_t(plan.was[i])];
    const QStringView old = plan.fileTexts[size_t(plan.was[i])];
    const QStringView now = plan.lines[i];
    const std::optional<JisUnits> units = unitsOf(fileBytes, line, old);
    if (!units)
        return false;
    const qsizetype shorter = std::min(old.size(), now.size());
    qsizetype head = 0;
    while (head < shorter && old[head] == now[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    const qsizetype oldTail = old.size() - tail;
    const auto startOf = [&](qsizetype k) { return k < old.size() ? units->starts[size_t(k)] : line.to; };
    const auto setOf = [&](qsizetype k) { return k < old.size() ? units->sets[size_t(k)] : line.exit; };
    w.part(fileBytes, line.from, head < old.size() ? startOf(head) : line.to,
           line.unshifted ? line.entry : w.set, head < old.size() ? setOf(head) : line.exit, s);
    // A byte of Japanese the reader could not read stays apart from what follows it only with
    // an escape between: none of the sets is that of the bytes now, so the next shift writes one.
    if (head > 0 && setOf(head - 1) == JisSet::Kanji && startOf(head) - startOf(head - 1) == 1)
        w.set = JisSet::Plane2;
    const char16_t *p = now.utf16() + head;
    const char16_t *end = now.utf16() + now.size() - tail;
    while (p < end) {
        if (!w.put(p, end, s))
            return false;
    }
    if (tail > 0)
        w.part(fileBytes, startOf(oldTail), line.to, setOf(oldTail), line.exit, s);
    return true;
}

// Writes an ISO-2022-JP file's text line by line: a line the same as one of the file's with that
// line's bytes, any other with the file's escapes.
template <class Sink>
bool writeJisLines(const JisPlan &plan, LineEnding ending, QByteArrayView fileBytes,
                   Iso2022JpWriter &w, Sink &s)
{
    w.begin(nullptr);
    for (size_t i = 0; i < plan.lines.size(); ++i) {
        if (i > 0) {
            if (ending != LineEnding::LF)
                w.ascii('\r', s);
            if (ending != LineEnding::CR)
                w.ascii('\n', s);
        }
        if (plan.same[i] >= 0) {
            w.line(fileBytes, plan.fileLines[size_t(plan.same[i])], s);
            continue;
        }
        const char16_t *p = plan.lines[i].utf16();
        const char16_t *end = p + plan.lines[i].size();
        if (plan.was[i] >= 0) {
            // Only where the sets cannot hold the line: what it holds is written as usual.
            Iso2022JpWriter tried = w;
            CountSink scratch;
            const char16_t *q = p;
            while (q < end && tried.put(q, end, scratch)) {
            }
            if (q < end) {
                if (!writeEditedLine(plan, i, fileBytes, w, s))
                    return false;
                continue;
            }
        }
        while (p < end) {
            if (!w.put(p, end, s))
                return false;
        }
    }
    w.end(s);
    return true;
}

// For each line of the text that is none of the file's, the file's line in its place: between
// the lines that are the same at both ends of the two texts, one for one, the last for the rest.
std::vector<qsizetype> editedFrom(const std::vector<QStringView> &now,
                                  const std::vector<QStringView> &old)
{
    std::vector<qsizetype> was(now.size(), -1);
    const size_t shorter = std::min(now.size(), old.size());
    size_t head = 0;
    while (head < shorter && now[head] == old[head])
        ++head;
    size_t tail = 0;
    while (tail < shorter - head && now[now.size() - 1 - tail] == old[old.size() - 1 - tail])
        ++tail;
    // A line broken in two keeps its ends in both.
    if (old.size() - tail > head) {
        for (size_t i = head; i < now.size() - tail; ++i)
            was[i] = qsizetype(std::min(i, old.size() - tail - 1));
    }
    return was;
}


// The symbols that JIS X 0208 holds and row 13 repeats, that the file held in row 13 more often
// than in their own row (a tie: the code met first).
std::vector<char16_t> heldInRow13(QByteArrayView bytes, const JisX0208Table &t)
{
    struct Count
    {
        qsizetype row13 = 0, own = 0;
        bool row13First = false;
    };
    std::map<char16_t, Count> counts;
    JisSet set = JisSet::Ascii;
    for (qsizetype at = 0; at < bytes.size();) {
        if (bytes[at] == '\x1b') {
            if (const auto [to, length] = escapeAt(bytes.sliced(at)); length) {
                set = to;
                at += length;
                continue;
            }
        }
        const uchar c = uchar(bytes[at]);
        if (set != JisSet::Kanji || c < 0x21 || c > 0x7E || at + 1 >= bytes.size()) {
            ++at;
            continue;
        }
        const uchar c2 = uchar(bytes[at + 1]);
        at += 2;
        if (c2 < 0x21 || c2 > 0x7E)
            continue;
        const char16_t u = t.decode[size_t((c - 0x21) * 94 + c2 - 0x21)];
        if (!u || !t.encode[u] || !t.row13[u])
            continue;
        const auto [count, first] = counts.try_emplace(u);
        if (first)
            count->second.row13First = c == 0x2D;
        ++(c == 0x2D ? count->second.row13 : count->second.own);
    }
    std::vector<char16_t> held;
    for (auto [u, count] : counts) {
        if (count.row13 > count.own || (count.row13 == count.own && count.row13First))
            held.push_back(u);
    }
    return held;
}

} // namespace

std::optional<QByteArray> encodeJisFile(QStringView text, LineEnding ending,
                                        const FileCodes &fileCodes)
{
    JisPlan plan;
    plan.lines = linesOf(text);
    const std::vector<QStringView> oldLines = linesOf(fileCodes.jisText);
    plan.fileLines = jisLinesOf(fileCodes.jisBytes, qsizetype(oldLines.size()));
    plan.same = plan.fileLines.empty() ? std::vector<qsizetype>(plan.lines.size(), -1)
                                       : sameLines(plan.lines, oldLines);
    plan.was = plan.fileLines.empty() ? std::vector<qsizetype>(plan.lines.size(), -1)
                                      : editedFrom(plan.lines, oldLines);
    plan.fileTexts = oldLines;
    Iso2022JpWriter w{jisX0208(), fileCodes.escapes,
                      heldInRow13(fileCodes.jisBytes, jisX0208())};
    CountSink count;
    if (!writeJisLines(plan, ending, fileCodes.jisBytes, w, count))
        return std::nullopt;
    QByteArray bytes(count.size, Qt::Uninitialized);
    FillSink fill{bytes.data()};
    writeJisLines(plan, ending, fileCodes.jisBytes, w, fill);
    return bytes;
}

} // namespace TextCodec
