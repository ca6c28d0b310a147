#include "editor/model/TextCodecWriting.h"

#include "editor/model/TextCodecConverters.h"
#include "editor/model/TextCodecIso2022Jp.h"
#include "editor/model/TextCodecReading.h"
#include "editor/model/TextCodecTables.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace TextCodec {

namespace {



// The codes to write in place of the first ones, for a text that has a file behind it.
struct CodeChoice
{
    std::vector<quint32> byUnit = std::vector<quint32>(0x10000);  // by UTF-16 unit
    std::vector<std::pair<qsizetype, quint32>> byPlace;  // by place in the text, rising; first

    // The code for the character at the place, given its first code; next walks byPlace.
    quint32 pick(char16_t u, qsizetype place, size_t &next, quint32 first) const
    {
        while (next < byPlace.size() && byPlace[next].first < place)
            ++next;
        if (next < byPlace.size() && byPlace[next].first == place)
            return byPlace[next].second;
        return byUnit[u] ? byUnit[u] : first;
    }
};

// What a writer keeps of the file's codes (where there is a choice) and of where in the text it is.
struct WriterPlace
{
    const CodeChoice *choice = nullptr;
    const char16_t *start = nullptr;
    size_t next = 0;

    void begin(const char16_t *text)
    {
        start = text;
        next = 0;
    }
    template <class Sink>
    void ascii(char c, Sink &s) { s.put(c); }

    // A U+FFFD that stands for a byte the file held unread is that byte again (or nothing, where
    // a save left it out); true where it was one.
    template <class Sink>
    bool putUnread(const char16_t *&p, Sink &s)
    {
        if (!choice || *p != 0xFFFD)
            return false;
        const quint32 code = choice->pick(0xFFFD, p - start, next, 0);
        if (!(code & UnreadByte))
            return false;
        if (!(code & LeftOut))
            s.put(char(code & 0xFF));
        ++p;
        return true;
    }
};

// UTF-16; with a choice, a U+FFFD that stood for the odd last byte of the file is that byte again.
struct Utf16Writer : WriterPlace
{
    bool bigEndian = false;

    template <class Sink>
    void unit(char16_t u, Sink &s)
    {
        const char hi = char(u >> 8);
        const char lo = char(u & 0xFF);
        s.put(bigEndian ? hi : lo);
        s.put(bigEndian ? lo : hi);
    }
    template <class Sink>
    void ascii(char c, Sink &s) { unit(char16_t(c), s); }
    template <class Sink>
    bool put(const char16_t *&p, const char16_t *, Sink &s)
    {
        if (putUnread(p, s))
            return true;
        unit(*p++, s);
        return true;
    }
};

// UTF-8; with a choice, a U+FFFD that stood for a byte the file held but could not be read is
// that byte again.
struct Utf8Writer : WriterPlace
{
    bool replaced = false;  // an unpaired surrogate became U+FFFD

    template <class Sink>
    bool put(const char16_t *&p, const char16_t *end, Sink &s)
    {
        if (putUnread(p, s))
            return true;
        char32_t u = *p++;
        if (QChar::isHighSurrogate(u) && p < end && QChar::isLowSurrogate(*p)) {
            u = QChar::surrogateToUcs4(char16_t(u), *p++);
        } else if (QChar::isSurrogate(u)) {
            replaced = true;
            u = 0xFFFD;
        }
        if (u < 0x80) {
            s.put(char(u));
        } else if (u < 0x800) {
            s.put(char(0xC0 | u >> 6));
            s.put(char(0x80 | (u & 0x3F)));
        } else if (u < 0x10000) {
            s.put(char(0xE0 | u >> 12));
            s.put(char(0x80 | (u >> 6 & 0x3F)));
            s.put(char(0x80 | (u & 0x3F)));
        } else {
            s.put(char(0xF0 | u >> 18));
            s.put(char(0x80 | (u >> 12 & 0x3F)));
            s.put(char(0x80 | (u >> 6 & 0x3F)));
            s.put(char(0x80 | (u & 0x3F)));
        }
        return true;
    }
};

// Windows-1252: a U+FFFD that stood for a byte the file held unread is that byte again.
struct Windows1252Writer : WriterPlace
{
    template <class Sink>
    bool put(const char16_t *&p, const char16_t *, Sink &s)
    {
        if (putUnread(p, s))
            return true;
        const char16_t u = *p++;
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            s.put(char(u));
            return true;
        }
        const char16_t *const high = std::find(std::begin(windows1252High),
                                               std::end(windows1252High), u);
        if (high == std::end(windows1252High))
            return false;
        s.put(char(0x80 + (high - windows1252High)));
        return true;
    }
};

// What both JIS writers keep: the tables, besides the codes the file used and the place.
struct JisWriter : WriterPlace
{
    const JisTables &t;
};

struct ShiftJisWriter : JisWriter
{
    template <class Sink>
    bool put(const char16_t *&p, const char16_t *, Sink &s)
    {
        const qsizetype place = p - start;
        const char16_t u = *p++;
        if (u < 0x80) {
            s.put(char(u));
        } else if (u >= 0xFF61 && u <= 0xFF9F) {
            s.put(char(u - 0xFF61 + 0xA1));
        } else if (const quint32 code =
                       choice ? choice->pick(u, place, next, t.sjisEncode[u]) : t.sjisEncode[u]) {
            if (code & UnreadByte) {
                if (!(code & LeftOut))
                    s.put(char(code & 0xFF));
                return true;
            }
            s.put(char(code >> 8));
            s.put(char(code & 0xFF));
        } else {
            return false;
        }
        return true;
    }
};

struct EucJpWriter : JisWriter
{
    template <class Sink>
    bool put(const char16_t *&p, const char16_t *, Sink &s)
    {
        const qsizetype place = p - start;
        const char16_t u = *p++;
        if (u < 0x80) {
            s.put(char(u));
        } else if (u >= 0xFF61 && u <= 0xFF9F) {
            s.put(char(0x8E));
            s.put(char(u - 0xFF61 + 0xA1));
        } else if (const quint32 code =
                       choice ? choice->pick(u, place, next, t.eucEncode[u]) : t.eucEncode[u]) {
            if (code & UnreadByte) {
                if (!(code & LeftOut))
                    s.put(char(code & 0xFF));
                return true;
            }
            if (code > 0xFFFF)
                s.put(char(code >> 16));
            s.put(char(code >> 8));
            s.put(char(code & 0xFF));
        } else {
            return false;
        }
        return true;
    }
};

template <class Writer, class Sink>
bool writeText(QStringView text, LineEnding ending, Writer &w, Sink &s)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    if constexpr (requires { w.begin(p); })
        w.begin(p);
    while (p < end) {
        if constexpr (requires { s.place(qsizetype()); })
            s.place(p - text.utf16());
        if (*p == u'\n') {
            if (ending != LineEnding::LF)
                w.ascii('\r', s);
            if (ending != LineEnding::CR)
                w.ascii('\n', s);
            ++p;
        } else if (const char16_t *at = p; !w.put(p, end, s)) {
            if constexpr (requires { s.unheldAt; })
                s.unheldAt = at - text.utf16();
            return false;
        }
    }
    if constexpr (requires { w.end(s); })
        w.end(s);
    return true;
}

// With no code for a character, nothing, and the character's place in unheldAt. A size told
// (without the prefix) saves the pass that counts the bytes.
template <class Writer>
std::optional<QByteArray> encodeWith(QStringView text, LineEnding ending, Writer &w,
                                     QByteArrayView prefix = {}, qsizetype *unheldAt = nullptr,
                                     qsizetype size = -1)
{
    if (size >= 0) {
        QByteArray bytes(prefix.size() + size, Qt::Uninitialized);
        if (!prefix.isEmpty())
            std::memcpy(bytes.data(), prefix.data(), prefix.size());
        BoundedFillSink fill{bytes.data() + prefix.size(), bytes.data() + bytes.size()};
        const bool held = writeText(text, ending, w, fill);
        if (!held && !fill.over) {
            if (unheldAt)
                *unheldAt = fill.unheldAt;
            return std::nullopt;
        }
        if (held && !fill.over && fill.at == fill.end)
            return bytes;
    }
    CountSink count;
    if (!writeText(text, ending, w, count)) {
        if (unheldAt)
            *unheldAt = count.unheldAt;
        return std::nullopt;
    }
    QByteArray bytes(prefix.size() + count.size, Qt::Uninitialized);
    // An empty prefix has no data pointer, and memcpy must never be handed null.
    if (!prefix.isEmpty())
        std::memcpy(bytes.data(), prefix.data(), prefix.size());
    FillSink fill{bytes.data() + prefix.size()};
    writeText(text, ending, w, fill);
    return bytes;
}

// Counts the bytes and tells where the characters at the places asked for (rising) begin.
struct PlaceSink
{
    const std::vector<qsizetype> &places;
    std::vector<qsizetype> offsets;  // one for each place
    qsizetype size = 0;
    qsizetype unheldAt = -1;
    void put(char) { ++size; }
    void place(qsizetype at)
    {
        while (offsets.size() < places.size() && places[offsets.size()] == at)
            offsets.push_back(size);
    }
};

// The two- and three-byte codes a plain reader of Shift_JIS or EUC-JP reads as a character:
// the C library's converter of a table the program also reads the encoding with.
struct PlainTable
{
    std::vector<bool> two = std::vector<bool>(0x10000);    // lead << 8 | trail
    std::vector<bool> three = std::vector<bool>(0x10000);  // EUC-JP: the two after 0x8F
};

PlainTable plainTable(const char *name, bool euc)
{
    PlainTable table;
    Converter reader("UTF-32LE", name);
    if (!reader.ok())
        return table;
    char out[32];
    const int from = euc ? 0xA1 : 0x40;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = from; trail <= 0xFE; ++trail) {
            const char two[2] = {char(lead), char(trail)};
            table.two[lead << 8 | trail] = reader.run(two, 2, out, sizeof out) > 0;
            if (euc && lead >= 0xA1) {
                const char three[3] = {char(0x8F), char(lead), char(trail)};
                table.three[lead << 8 | trail] = reader.run(three, 3, out, sizeof out) > 0;
            }
        }
    }
    return table;
}

// How many bytes a plain reader takes at p[i] as one character; 1 for a byte it cannot read
// (iconv and Python skip that byte alone and read on).
using PlainReader = int (*)(const uchar *p, qsizetype i, qsizetype n);

template <bool euc>
int programReader(const uchar *p, qsizetype i, qsizetype n)
{
    const JisTables &t = jisTables();
    const uchar c = p[i];
    if (c < 0x80 || i + 1 >= n)
        return 1;
    if constexpr (euc) {
        if (c == 0x8E)
            return p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF ? 2 : 1;
        if (c == 0x8F)
            return i + 2 < n && t.eucDecode3[p[i + 1] << 8 | p[i + 2]] ? 3 : 1;
        return isEucByte(c) && t.eucDecode[c << 8 | p[i + 1]] ? 2 : 1;
    } else {
        if (c >= 0xA1 && c <= 0xDF)
            return 1;
        return t.sjisDecode[c << 8 | p[i + 1]] ? 2 : 1;
    }
}

template <const PlainTable &(*table)(), bool euc>
int tableReader(const uchar *p, qsizetype i, qsizetype n)
{
    const uchar c = p[i];
    if (c < 0x80 || i + 1 >= n)
        return 1;
    if (euc && c == 0x8E)
        return p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF ? 2 : 1;
    if (!euc && c >= 0xA1 && c <= 0xDF)
        return 1;
    if (euc && c == 0x8F)
        return i + 2 < n && table().three[p[i + 1] << 8 | p[i + 2]] ? 3 : 1;
    return table().two[c << 8 | p[i + 1]] ? 2 : 1;
}

const PlainTable &shiftJis2004Table()
{
    static const PlainTable table = plainTable("SHIFT_JISX0213", false);
    return table;
}
const PlainTable &eucJpTable()
{
    static const PlainTable table = plainTable("EUC-JP", true);
    return table;
}
const PlainTable &eucJis2004Table()
{
    static const PlainTable table = plainTable("EUC-JISX0213", true);
    return table;
}

// The plain readers of each encoding, one for each table the program reads it with: Windows'
// (CP932) and JIS X 0213 for Shift_JIS; JIS X 0208, the user-defined rows (the program's own
// table) and JIS X 0213 for EUC-JP.
std::vector<PlainReader> plainReaders(Encoding encoding)
{
    if (encoding == Encoding::ShiftJis)
        return {programReader<false>, tableReader<shiftJis2004Table, false>};
    if (encoding == Encoding::EucJp)
        return {programReader<true>, tableReader<eucJpTable, true>,
                tableReader<eucJis2004Table, true>};
    return {};
}

// The bytes of the text in UTF-8, as Utf8Writer writes it without unread bytes to put back.
qsizetype utf8Size(QStringView text, LineEnding ending)
{
    const char16_t *p = text.utf16();
    const qsizetype n = text.size();
    const qsizetype lineBreak = ending == LineEnding::CRLF ? 2 : 1;
    qsizetype size = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = p[i];
        if (u == u'\n') {
            size += lineBreak;
        } else if (u < 0x80) {
            ++size;
        } else if (u < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(p[i + 1])) {
            size += 4;
            ++i;
        } else {
            size += 3;
        }
    }
    return size;
}

// The codes to write for a text: the file's own where it held them (and they still read as the
// character), at the very places that held them where a file mixed two codes of a character and
// those places were left as they were; with seconds, for the characters the file did not hold,
// their second codes.
CodeChoice chosenCodes(QStringView text, Encoding encoding, const FileCodes &fileCodes,
                       bool seconds, const JisTables &t)
{
    const bool sjis = encoding == Encoding::ShiftJis;
    const auto readsAs = [&](quint32 code, char16_t u) {
        if (code & UnreadByte)
            return u == 0xFFFD;
        return u >= 0x80
               && (sjis ? code <= 0xFFFF && t.sjisDecode[code] == u
                        : (code >> 16 == 0 || code >> 16 == 0x8F) && eucAt(t, code) == u);
    };
    CodeChoice choice;
    for (size_t u = 0; seconds && u < choice.byUnit.size(); ++u)
        choice.byUnit[u] = sjis ? t.sjisOther[u] : t.eucOther[u];
    for (auto [u, code] : fileCodes.usual) {
        if (readsAs(code, u))
            choice.byUnit[u] = code;
    }
    // The places are in this text (placedIn).
    for (auto [place, code] : fileCodes.exceptions) {
        if (place < text.size() && readsAs(code, text[place].unicode()))
            choice.byPlace.emplace_back(place, code);
    }
    return choice;
}

// The file's codes with their places in the text being written. Places given in a text of
// their own: what is the same at both ends of that text and this one was left alone, an edit
// lies between, and places in the edit are let go.
FileCodes placedIn(QStringView text, const FileCodes &fileCodes)
{
    if (fileCodes.text.isNull())
        return fileCodes;
    FileCodes placed = fileCodes;
    placed.followEdits();
    placed.exceptions.clear();
    const QStringView old = fileCodes.text;
    const qsizetype shorter = std::min(old.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && old[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    for (auto [place, code] : fileCodes.exceptions) {
        if (place < head)
            placed.exceptions.emplace_back(place, code);
        else if (place >= old.size() - tail && place < old.size())
            placed.exceptions.emplace_back(place - old.size() + text.size(), code);
    }
    return placed;
}

QString withLineEnding(const QString &text, LineEnding ending)
{
    switch (ending) {
    case LineEnding::LF: return text;
    case LineEnding::CRLF: return QString(text).replace(u'\n', QStringLiteral("\r\n"));
    case LineEnding::CR: return QString(text).replace(u'\n', u'\r');
    }
    return text;
}

// Plain JIS X 0208 text of the JIS X 0213 encodings is read back as plain Shift_JIS or EUC-JP,
// which map a few of its characters to their Windows forms.
QString windowsForms(QString text)
{
    static constexpr std::pair<char16_t, char16_t> forms[] = {
        {0x301C, 0xFF5E}, {0x2016, 0x2225}, {0x2212, 0xFF0D}, {0x00A2, 0xFFE0},
        {0x00A3, 0xFFE1}, {0x00AC, 0xFFE2}, {0x00A6, 0xFFE4}};
    for (auto [jis, windows] : forms)
        text.replace(QChar(jis), QChar(windows));
    return text;
}

Encoding plainFormOf(Encoding encoding)
{
    return encoding == Encoding::ShiftJis2004 ? Encoding::ShiftJis
           : encoding == Encoding::EucJis2004 ? Encoding::EucJp
                                              : encoding;
}

std::optional<QByteArray> encodeWhole(QStringView text, Encoding encoding, LineEnding ending)
{
    QString written = withLineEnding(text.toString(), ending);
    switch (encoding) {
    case Encoding::Iso2022Jp: {
        // The plain form when it holds the text: it is what most such files were written with.
        if (std::optional<QByteArray> bytes = convertTo("ISO-2022-JP", written))
            return bytes;
        // Then with row 13 in JIS X 0208's set, as Windows writes circled digits and the like.
        FileCodes plain;
        plain.escapes = JisFile;
        if (std::optional<QByteArray> bytes = encodeJisFile(text, ending, plain))
            return bytes;
        return convertTo("ISO-2022-JP-3", written);
    }
    case Encoding::ShiftJis2004:
        romanForAscii(written);
        return convertTo("SHIFT_JISX0213", written);
    case Encoding::EucJis2004:
        return convertTo("EUC-JISX0213", written);
    default:
        return std::nullopt;
    }
}

// With or without a mark, UTF-8; a JIS X 0213 text without its additions reads as the plain form.
bool sameFamily(Encoding a, Encoding b)
{
    const auto family = [](Encoding e) {
        return e == Encoding::Utf8Bom ? Encoding::Utf8 : plainFormOf(e);
    };
    return family(a) == family(b);
}

// Shift_JIS, EUC-JP and their JIS X 0213 forms, where the JIS tables map a few characters
// apart from Windows.
bool usesJisTables(Encoding encoding)
{
    const Encoding plain = plainFormOf(encoding);
    return plain == Encoding::ShiftJis || plain == Encoding::EucJp;
}

// Whether a text read back is the text written: the seven characters that the JIS tables map
// apart from Windows may come back in either form.
bool sameText(const QString &back, const QString &text, Encoding encoding)
{
    QString expected = text;
    if (expected.contains(u'\r'))
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (back == expected)
        return true;
    return usesJisTables(encoding) && windowsForms(back) == windowsForms(expected);
}

// The bytes read back in the encoding they were written in, whatever detection would make of
// them: a save is checked against this, never against a guess.
DecodedText readBack(const QByteArray &bytes, Encoding encoding, bool withoutMark)
{
    // A text that begins with U+FEFF is written after a mark, which reading takes off.
    if (encoding == Encoding::Utf8)
        encoding = Encoding::Utf8Bom;
    // UTF-16 written without a mark, as its file was, is read in the order it was written in.
    if (withoutMark && (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE)) {
        const QByteArrayView mark = encoding == Encoding::Utf16BE ? utf16BEBom : utf16LEBom;
        DecodedText back = decodeAs(mark.toByteArray() + bytes, encoding);
        back.fileCodes.withoutMark = true;
        return back;
    }
    return decodeAs(bytes, encoding);
}

// Reading takes a leading mark off UTF-8, so a text that begins with U+FEFF gets a mark before
// it, or it would come back without.
QByteArrayView utf8Mark(QStringView text, Encoding encoding)
{
    return encoding == Encoding::Utf8Bom || text.startsWith(QChar(0xFEFF)) ? utf8Bom
                                                                             : QByteArrayView();
}

bool holdsUnreadBytes(const FileCodes &codes)
{
    return std::any_of(codes.exceptions.begin(), codes.exceptions.end(),
                       [](const auto &place) { return place.second & UnreadByte; });
}

// The bytes in the encoding, or nothing when it has no code for some character (its place in
// unheldAt, where the writer knows it). With seconds, the characters with two codes that the
// file did not hold take their second, and an ISO-2022-JP text is written without the file's
// own lines.
std::optional<QByteArray> encodeIn(QStringView text, Encoding encoding, LineEnding ending,
                                   const FileCodes &fileCodes, bool seconds,
                                   qsizetype *unheldAt = nullptr)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: {
        std::optional<CodeChoice> choice;
        if (holdsUnreadBytes(fileCodes))
            choice = chosenCodes(text, encoding, fileCodes, false, jisTables());
        Utf8Writer w{{choice ? &*choice : nullptr}};
        std::optional<QByteArray> bytes = encodeWith(text, ending, w, utf8Mark(text, encoding),
                                                     nullptr, choice ? -1 : utf8Size(text, ending));
        return w.replaced ? std::nullopt : bytes;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        std::optional<CodeChoice> choice;
        if (holdsUnreadBytes(fileCodes))
            choice = chosenCodes(text, encoding, fileCodes, false, jisTables());
        Utf16Writer w{{choice ? &*choice : nullptr}, encoding == Encoding::Utf16BE};
        const QByteArrayView mark = fileCodes.withoutMark ? QByteArrayView()
                                    : w.bigEndian       ? utf16BEBom
                                                        : utf16LEBom;
        return encodeWith(text, ending, w, mark);
    }
    case Encoding::ShiftJis:
    case Encoding::EucJp: {
        const JisTables &t = jisTables();
        std::optional<CodeChoice> choice;
        if (seconds || !fileCodes.isEmpty())
            choice = chosenCodes(text, encoding, fileCodes, seconds, t);
        const CodeChoice *chosen = choice ? &*choice : nullptr;
        if (encoding == Encoding::ShiftJis) {
            ShiftJisWriter w{{{chosen}, t}};
            return encodeWith(text, ending, w, {}, unheldAt);
        }
        EucJpWriter w{{{chosen}, t}};
        return encodeWith(text, ending, w, {}, unheldAt);
    }
    case Encoding::Windows1252: {
        std::optional<CodeChoice> choice;
        if (holdsUnreadBytes(fileCodes))
            choice = chosenCodes(text, encoding, fileCodes, false, jisTables());
        Windows1252Writer w{{choice ? &*choice : nullptr}};
        // Without unread bytes, a byte for each character held, and for each line break its own.
        const qsizetype size =
            choice ? -1
                   : text.size() + (ending == LineEnding::CRLF ? text.count(u'\n') : 0);
        return encodeWith(text, ending, w, {}, unheldAt, size);
    }
    case Encoding::Iso2022Jp:
        if ((fileCodes.escapes & JisFile) && seconds) {
            FileCodes escapesOnly;
            escapesOnly.escapes = fileCodes.escapes;
            return encodeJisFile(text, ending, escapesOnly);
        }
        if (fileCodes.escapes & JisFile)
            return encodeJisFile(text, ending, fileCodes);
        return encodeWhole(text, encoding, ending);
    case Encoding::ShiftJis2004:
    case Encoding::EucJis2004:
        return encodeWhole(text, encoding, ending);
    }
    return std::nullopt;
}

// The codes of bytes just written, told against those of the file they were written for: what
// the file held usually stays usual (so a character it held that an undo brings back after the
// save gets its code again), and each place of the written text that holds another code is one
// of its exceptions.
FileCodes keptThroughSave(const FileCodes &before, FileCodes written, const QString &text)
{
    if (before.usual.empty())
        return written;
    std::map<char16_t, quint32> usual(before.usual.begin(), before.usual.end());
    std::vector<quint32> flipped;  // by unit: the written text's usual code, where it differs
    for (auto [u, code] : written.usual) {
        const auto [held, added] = usual.emplace(u, code);
        if (!added && held->second != code) {
            flipped.resize(0x10000);
            flipped[u] = code;
        }
    }
    FileCodes kept;
    kept.usual.assign(usual.begin(), usual.end());
    kept.escapes = written.escapes;
    if (flipped.empty()) {
        kept.text = std::move(written.text);
        kept.exceptions = std::move(written.exceptions);
        return kept;
    }
    const auto *d = reinterpret_cast<const char16_t *>(text.utf16());
    size_t next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        while (next < written.exceptions.size() && written.exceptions[next].first < i)
            ++next;
        quint32 code = flipped[d[i]];
        if (next < written.exceptions.size() && written.exceptions[next].first == i)
            code = written.exceptions[next].second;
        if (code && code != usual[d[i]])
            kept.exceptions.emplace_back(i, code);
    }
    kept.text = text;
    return kept;
}

EncodeResult made(EncodeResult::Status status, QByteArray bytes, Encoding encoding,
                  FileCodes fileCodes = {})
{
    EncodeResult result;
    result.status = status;
    result.bytes = std::move(bytes);
    result.encoding = encoding;
    result.fileCodes = std::move(fileCodes);
    return result;
}

bool leftOut(quint32 code) { return (code & UnreadByte) && (code & LeftOut); }

// The text as the file holds it: without the marks of bytes left out.
QString withoutLeftOut(const QString &text, const FileCodes &placed)
{
    QString kept = text;
    for (auto it = placed.exceptions.rbegin(); it != placed.exceptions.rend(); ++it) {
        if (leftOut(it->second) && it->first < kept.size())
            kept.remove(it->first, 1);
    }
    return kept;
}

// Where a place of the text as the file holds it stands in the whole text.
qsizetype placeInText(qsizetype place, const FileCodes &placed)
{
    for (auto [at, code] : placed.exceptions) {
        if (at > place)
            break;
        if (leftOut(code))
            ++place;
    }
    return place;
}

qsizetype firstDifference(QStringView a, QStringView b)
{
    const qsizetype shorter = std::min(a.size(), b.size());
    qsizetype i = 0;
    while (i < shorter && a[i] == b[i])
        ++i;
    return i;
}

// The codes read back from the written bytes, with their places in the whole text: the marks
// of bytes left out stay, so that later saves write them as nothing too.
FileCodes withLeftOut(FileCodes written, const FileCodes &placed)
{
    std::vector<std::pair<qsizetype, quint32>> places;
    for (auto [at, code] : placed.exceptions) {
        if (leftOut(code))
            places.emplace_back(at, code);
    }
    if (places.empty())
        return written;
    for (auto &[at, code] : written.exceptions)
        at = placeInText(at, placed);
    std::vector<std::pair<qsizetype, quint32>> merged;
    std::merge(written.exceptions.begin(), written.exceptions.end(), places.begin(), places.end(),
               std::back_inserter(merged));
    written.exceptions = std::move(merged);
    written.followEdits();
    return written;
}

std::vector<qsizetype> linesOf(const QString &text, std::vector<qsizetype> places)
{
    std::sort(places.begin(), places.end());
    std::vector<qsizetype> lines;
    qsizetype line = 1;
    qsizetype from = 0;
    for (qsizetype place : places) {
        line += QStringView(text).sliced(from, place - from).count(u'\n');
        from = place;
        if (lines.empty() || lines.back() != line)
            lines.push_back(line);
    }
    return lines;
}

// The text written in the encoding, with the file's unread bytes where their marks are, and read
// back in that same encoding: an unread byte that comes back joined to what follows it is left
// out and the text written again, until it comes back whole. A byte an earlier save left out is
// tried again, as an undo may have taken away what it joined; where it still joins, it is left
// out without a word, as the user was told.
struct Written
{
    enum class How {
        Written,
        CannotHold,      // no code for a character
        ReadsOtherwise,  // comes back as another text, and no unread byte explains it
    };
    How how = How::Written;
    QByteArray bytes;
    DecodedText back;             // its text only where the bytes were read whole
    FileCodes placed;             // with the marks of the bytes left out
    std::vector<qsizetype> left;  // the places left out by this save
    // The character's place where the writer knows it, or the first place that came back otherwise.
    qsizetype unheldAt = -1;
};

// The first unread byte that a plain reader of the encoding, reading the bytes written left to
// right, takes together with what follows it, where the file did not hold the two side by side
// already; -1 where none is.
qsizetype firstJoined(QStringView text, Encoding encoding, LineEnding ending,
                      const FileCodes &placed, bool seconds, QByteArrayView bytes)
{
    const std::vector<PlainReader> readers = plainReaders(encoding);
    if (readers.empty())
        return -1;
    std::vector<qsizetype> places;
    std::vector<quint32> codes;
    for (auto [at, code] : placed.exceptions) {
        if ((code & UnreadByte) && !leftOut(code) && at < text.size() && text[at] == QChar(0xFFFD)) {
            places.push_back(at);
            codes.push_back(code);
        }
    }
    if (places.empty())
        return -1;
    const JisTables &t = jisTables();
    const CodeChoice choice = chosenCodes(text, encoding, placed, seconds, t);
    PlaceSink sink{places, {}};
    if (encoding == Encoding::ShiftJis) {
        ShiftJisWriter w{{{&choice}, t}};
        writeText(text, ending, w, sink);
    } else {
        EucJpWriter w{{{&choice}, t}};
        writeText(text, ending, w, sink);
    }
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    const std::vector<qsizetype> &offsets = sink.offsets;
    qsizetype first = -1;
    for (PlainReader read : readers) {
        size_t k = 0;
        for (qsizetype i = 0; i < n;) {
            while (k < offsets.size() && offsets[k] < i)
                ++k;
            if (k == offsets.size() || (first >= 0 && places[k] >= first))
                break;
            const int length = read(p, i, n);
            if (offsets[k] == i && length > 1) {
                const quint32 code = codes[k];
                const bool inFile = (code & FollowedBy) && (code >> NextShift & 0xFF) == p[i + 1];
                if (!inFile) {
                    first = places[k];
                    break;
                }
            }
            i += length;
        }
    }
    return first;
}

// The bytes read back as a save checks them: as the program opens them again with their encoding
// named, which is detection's reading where it finds that encoding or its JIS X 0213 form (else
// `elsewhere` is set). Text without unread bytes is read in the encoding alone, as detection
// finds nothing else in it.
DecodedText readBackChecked(const QByteArray &bytes, Encoding encoding, const FileCodes &placed,
                            bool *elsewhere = nullptr)
{
    if ((encoding == Encoding::ShiftJis || encoding == Encoding::EucJp) && holdsUnreadBytes(placed)) {
        DecodedText found = decode(bytes);
        if (sameFamily(found.encoding, encoding))
            return found;
        if (elsewhere)
            *elsewhere = true;
    }
    return readBack(bytes, encoding, placed.withoutMark);
}

// The first place of the whole text (with the marks of bytes left out) where the bytes read back
// otherwise; -1 where they read back as the text.
qsizetype firstMisread(const DecodedText &back, const QString &text, Encoding encoding,
                       const FileCodes &placed)
{
    const QString expected = withoutLeftOut(text, placed);
    if (sameText(back.text, expected, encoding))
        return -1;
    const bool jis = usesJisTables(encoding);
    return placeInText(firstDifference(jis ? windowsForms(back.text) : back.text,
                                       jis ? windowsForms(expected) : expected),
                       placed);
}

// Shift_JIS or EUC-JP read plainly, left to right in the program's own table as iconv and
// Python read: each byte that begins no character one U+FFFD, the next read on from the byte
// after it; line breaks '\n'. For a save whose bytes detection takes for another encoding, and
// which the reading with the encoding named lines up anew.
QString plainReading(QByteArrayView bytes, Encoding encoding)
{
    const JisTables &t = jisTables();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    const bool euc = encoding == Encoding::EucJp;
    QString text;
    text.reserve(n);
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        const int length = euc ? programReader<true>(p, i, n) : programReader<false>(p, i, n);
        if (c == '\r') {
            text.append(u'\n');
            i += i + 1 < n && p[i + 1] == '\n' ? 2 : 1;
            continue;
        }
        if (c < 0x80)
            text.append(QChar(c));
        else if (!euc && c >= 0xA1 && c <= 0xDF)
            text.append(QChar(0xFF61 + c - 0xA1));
        else if (length == 1)
            text.append(QChar(0xFFFD));
        else if (!euc)
            text.append(QChar(t.sjisDecode[c << 8 | p[i + 1]]));
        else if (c == 0x8E)
            text.append(QChar(0xFF61 + p[i + 1] - 0xA1));
        else if (c == 0x8F)
            text.append(QChar(t.eucDecode3[p[i + 1] << 8 | p[i + 2]]));
        else
            text.append(QChar(t.eucDecode[c << 8 | p[i + 1]]));
        i += length;
    }
    return text;
}

// The reading of bytes that read plainly as the text: the text itself, with the codes it was
// written with (their places as the file now holds them).
DecodedText readPlainly(const QString &expected, Encoding encoding, const FileCodes &placed)
{
    DecodedText back;
    back.text = expected;
    back.encoding = encoding;
    back.fileCodes.usual = placed.usual;
    qsizetype gone = 0;
    for (auto [at, code] : placed.exceptions) {
        if (leftOut(code)) {
            ++gone;
            continue;
        }
        back.fileCodes.exceptions.emplace_back(at - gone, code);
        back.unreadBytes += (code & UnreadByte) ? 1 : 0;
    }
    back.fileCodes.text = expected;
    return back;
}

// Leaves out the one unread byte near the first place that read back otherwise (at or before
// it, a byte may begin a character of up to four; else after it, where a reading that lines the
// bytes up anew moved what stands before) whose absence moves the first difference on; false
// where none does.
bool leaveOutFor(const QString &text, Encoding encoding, LineEnding ending, FileCodes &placed,
                 bool seconds, qsizetype place, std::vector<qsizetype> &left)
{
    std::vector<qsizetype> candidates;
    for (qsizetype at = place; at >= 0 && at > place - 4; --at)
        candidates.push_back(at);
    for (qsizetype at = place + 1; at < place + 4; ++at)
        candidates.push_back(at);
    for (qsizetype at : candidates) {
        auto it = std::lower_bound(placed.exceptions.begin(), placed.exceptions.end(), at,
                                   [](const auto &e, qsizetype p) { return e.first < p; });
        if (it == placed.exceptions.end() || it->first != at || !(it->second & UnreadByte)
            || leftOut(it->second))
            continue;
        FileCodes tried = placed;
        tried.exceptions[it - placed.exceptions.begin()].second |= LeftOut;
        const std::optional<QByteArray> bytes = encodeIn(text, encoding, ending, tried, seconds);
        if (!bytes)
            continue;
        const qsizetype misread =
            firstMisread(readBackChecked(*bytes, encoding, tried), text, encoding, tried);
        if (misread < 0 || misread > place) {
            placed = std::move(tried);
            left.push_back(at);
            return true;
        }
    }
    return false;
}

Written writeAndReadBack(const QString &text, Encoding encoding, LineEnding ending,
                         const FileCodes &fileCodes, bool seconds)
{
    Written out;
    out.placed = fileCodes;
    std::vector<qsizetype> told;  // left out by an earlier save, rising
    for (auto &[at, code] : out.placed.exceptions) {
        if (leftOut(code)) {
            told.push_back(at);
            code &= ~LeftOut;
        }
    }
    qsizetype mended = -1;  // where the last byte left out made the text come back otherwise
    for (;;) {
        std::optional<QByteArray> bytes =
            encodeIn(text, encoding, ending, out.placed, seconds, &out.unheldAt);
        if (!bytes) {
            out.how = Written::How::CannotHold;
            return out;
        }
        // With no unread byte to put back, these encodings keep no codes of the file: the bytes
        // are checked as they are read, and the 20 MB text they read as is never built.
        if (out.placed.exceptions.empty()
            && readsBackAs(*bytes, encoding, withoutLeftOut(text, out.placed))) {
            out.bytes = *std::move(bytes);
            out.back.encoding = encoding;
            return out;
        }
        // Every plain reader of the encoding reads an unread byte apart from what an edit put
        // after it; where one would join them, the byte gives way.
        if (const qsizetype joined =
                firstJoined(text, encoding, ending, out.placed, seconds, *bytes);
            joined >= 0) {
            auto it = std::lower_bound(out.placed.exceptions.begin(), out.placed.exceptions.end(),
                                       joined,
                                       [](const auto &e, qsizetype p) { return e.first < p; });
            it->second |= LeftOut;
            out.left.push_back(joined);
            continue;
        }
        bool elsewhere = false;
        DecodedText back = readBackChecked(*bytes, encoding, out.placed, &elsewhere);
        qsizetype place = firstMisread(back, text, encoding, out.placed);
        // Where detection takes the bytes for another encoding, reading them with the encoding
        // named may line them up anew; every plain reader reading them as the text is enough
        // (the save tells the encoding detection takes).
        const auto readsPlainly = [&] {
            if (!usesJisTables(encoding) || !holdsUnreadBytes(out.placed))
                return false;
            const QString expected = withoutLeftOut(text, out.placed);
            if (!sameText(plainReading(*bytes, encoding), expected, encoding))
                return false;
            back = readPlainly(expected, encoding, out.placed);
            return true;
        };
        if (place >= 0 && elsewhere && readsPlainly())
            place = -1;
        // Else the fewest unread bytes give way where that mends the reading: a byte left out
        // that did not move the first difference on was not the cause.
        if (place >= 0 && place > mended
            && leaveOutFor(text, encoding, ending, out.placed, seconds, place, out.left)) {
            mended = place;
            continue;
        }
        // Where none does, detection's reading of the edited text is another (EUC-JIS-2004
        // reads the user-defined rows as kanji): the save stands where the plain readers read
        // it, and tells so.
        if (place >= 0 && readsPlainly())
            place = -1;
        if (place < 0) {
            out.bytes = *std::move(bytes);
            out.back = std::move(back);
            std::erase_if(out.left, [&](qsizetype at) {
                return std::binary_search(told.begin(), told.end(), at);
            });
            return out;
        }
        out.how = Written::How::ReadsOtherwise;
        out.unheldAt = place;
        return out;
    }
}

// The encoding detection would take the bytes for, where it would read them as another text
// than the one written; nothing where it reads them the same.
std::optional<Encoding> detectedOtherwise(const QByteArray &bytes, const QString &text,
                                          Encoding encoding)
{
    const Encoding found = detect(bytes).encoding;
    // ASCII is the same text in all of them, but for the escapes of ISO-2022-JP.
    if (found == encoding || (sameFamily(found, encoding) && !usesJisTables(encoding))
        || (found == Encoding::Utf8 && isAscii(bytes) && !bytes.contains('\x1b')))
        return std::nullopt;
    // Another encoding may still give the same text.
    if (sameText(decode(bytes).text, text, encoding))
        return std::nullopt;
    return found;
}

// The first character the encoding cannot hold, found by writing ever shorter beginnings of the
// text, where the writer cannot tell its place (the converters); -1 where none is found.
qsizetype firstUnheldBySearch(const QString &text, Encoding encoding, LineEnding ending,
                              const FileCodes &placed)
{
    const auto holds = [&](qsizetype n) {
        // A surrogate pair is never cut in two.
        if (n > 0 && n < text.size() && text[n - 1].isHighSurrogate() && text[n].isLowSurrogate())
            ++n;
        return encodeIn(QStringView(text).first(n), encoding, ending, placed, false).has_value();
    };
    qsizetype held = 0;  // the longest beginning known to be held
    qsizetype unheld = text.size() + 1;
    if (holds(text.size()))
        return -1;
    unheld = text.size();
    while (unheld - held > 1) {
        const qsizetype middle = held + (unheld - held) / 2;
        (holds(middle) ? held : unheld) = middle;
    }
    return held;
}

EncodeResult cannotHold(const QString &text, Encoding encoding, LineEnding ending,
                        const FileCodes &placed, qsizetype at)
{
    EncodeResult result;
    result.status = EncodeResult::Status::CannotHold;
    result.encoding = encoding;
    if (at < 0)
        at = firstUnheldBySearch(text, encoding, ending, placed);
    if (at < 0 || text.isEmpty())
        return result;
    at = std::min(at, text.size() - 1);
    if (at > 0 && text[at].isLowSurrogate() && text[at - 1].isHighSurrogate())
        --at;
    const bool pair =
        at + 1 < text.size() && text[at].isHighSurrogate() && text[at + 1].isLowSurrogate();
    result.unheld = text.sliced(at, pair ? 2 : 1);
    result.unheldLine = QStringView(text).first(at).count(u'\n') + 1;
    return result;
}

// UTF-8 holds every text. Only 7-bit text holding an ISO-2022-JP escape would read as another
// encoding; a byte-order mark in front keeps it UTF-8. The file's unread bytes go back as they
// were, as in a save in its own encoding.
EncodeResult inUtf8(const QString &text, LineEnding ending, const FileCodes &placed)
{
    const auto status = EncodeResult::Status::AsUtf8;
    if (holdsUnreadBytes(placed)) {
        FileCodes unread;
        for (auto [at, code] : placed.exceptions) {
            if (code & UnreadByte)
                unread.exceptions.emplace_back(at, code);
        }
        Written kept = writeAndReadBack(text, Encoding::Utf8, ending, unread, false);
        if (kept.how == Written::How::Written) {
            Encoding written = Encoding::Utf8;
            const Encoding readAs = detect(kept.bytes).encoding;
            if (readAs != Encoding::Utf8 && readAs != Encoding::Utf8Bom) {
                Written marked = writeAndReadBack(text, Encoding::Utf8Bom, ending, unread, false);
                if (marked.how == Written::How::Written) {
                    kept = std::move(marked);
                    written = Encoding::Utf8Bom;
                }
            }
            EncodeResult result = made(status, std::move(kept.bytes), written,
                                       withLeftOut(std::move(kept.back.fileCodes), kept.placed));
            result.leftOutLines = linesOf(text, kept.left);
            result.unreadKept = kept.back.unreadBytes;
            return result;
        }
        // Even where the bytes would not read back as the text, the unread ones go back as
        // they were, never as a U+FFFD of their own.
        if (std::optional<QByteArray> bytes =
                encodeIn(text, Encoding::Utf8, ending, kept.placed, false)) {
            const Encoding written =
                bytes->startsWith(utf8Bom) ? Encoding::Utf8Bom : Encoding::Utf8;
            DecodedText back = readBack(*bytes, Encoding::Utf8, false);
            EncodeResult result = made(status, *std::move(bytes), written,
                                       withLeftOut(std::move(back.fileCodes), kept.placed));
            result.leftOutLines = linesOf(text, kept.left);
            result.unreadKept = back.unreadBytes;
            return result;
        }
    }
    Utf8Writer w;
    EncodeResult result =
        made(status, *encodeWith(text, ending, w, utf8Mark(text, Encoding::Utf8)), Encoding::Utf8);
    const Encoding readAs = detect(result.bytes).encoding;
    if (readAs != Encoding::Utf8 && readAs != Encoding::Utf8Bom) {
        result.bytes = *encodeWith(text, ending, w, utf8Bom);
        result.encoding = Encoding::Utf8Bom;
    }
    return result;
}

} // namespace

EncodeResult encode(const QString &text, Encoding encoding, LineEnding lineEnding,
                    const FileCodes &fileCodes)
{
    const FileCodes placed = placedIn(text, fileCodes);
    const bool twoCodes = encoding == Encoding::ShiftJis || encoding == Encoding::EucJp;
    // A line of an ISO-2022-JP file may hold escapes alone, which detection reads as text where
    // no other line goes into Japanese: then the text is written again without the file's lines.
    const bool jisLines = encoding == Encoding::Iso2022Jp && (placed.escapes & JisFile);
    // Written in the encoding, but detection would read it as another text.
    std::optional<EncodeResult> misread;
    qsizetype unheldAt = -1;
    for (bool seconds : {false, true}) {
        if (seconds && !twoCodes && !jisLines)
            break;
        Written written = writeAndReadBack(text, encoding, lineEnding, placed, seconds);
        if (written.how != Written::How::Written) {
            if (unheldAt < 0)
                unheldAt = written.unheldAt;
            if (written.how == Written::How::CannotHold)
                break;
            continue;
        }
        // The file's escapes and lines stay what the next save writes with, whether or not this
        // text needed them; so do its usual codes.
        FileCodes codes = encoding == Encoding::Iso2022Jp && placed.escapes ? fileCodes
                          : twoCodes ? keptThroughSave(placed, std::move(written.back.fileCodes),
                                                       written.back.text)
                                     : std::move(written.back.fileCodes);
        EncodeResult result = made(EncodeResult::Status::Ok, std::move(written.bytes), encoding,
                                   withLeftOut(std::move(codes), written.placed));
        result.leftOutLines = linesOf(text, written.left);
        result.detectedAs =
            detectedOtherwise(result.bytes, withoutLeftOut(text, written.placed), encoding);
        if (!result.detectedAs)
            return result;
        if (!misread)
            misread = std::move(result);
    }
    if (misread)
        return *std::move(misread);
    return cannotHold(text, encoding, lineEnding, placed, unheldAt);
}

bool readsBackAs(QByteArrayView bytes, Encoding encoding, QStringView text)
{
    const bool utf8 = encoding == Encoding::Utf8 || encoding == Encoding::Utf8Bom;
    if (!utf8 && encoding != Encoding::Windows1252)
        return false;
    if (utf8 && bytes.startsWith(utf8Bom))
        bytes = bytes.sliced(utf8Bom.size());
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    const char16_t *t = text.utf16();
    const qsizetype m = text.size();
    qsizetype i = 0;
    qsizetype j = 0;
    // Reading makes CRLF and CR '\n'; so does the check of a text that holds them.
    const auto lineBreak = [](auto *d, qsizetype &k, qsizetype size) {
        if (d[k] != '\r')
            return false;
        if (k + 1 < size && d[k + 1] == '\n')
            ++k;
        return true;
    };
    while (i < n && j < m) {
        const uchar c = p[i];
        if (c < 0x80) {
            const bool breakRead = lineBreak(p, i, n);
            const bool breakWritten = lineBreak(t, j, m);
            if (breakRead || breakWritten) {
                if (!(breakRead || c == '\n') || !(breakWritten || t[j] == u'\n'))
                    return false;
            } else if (t[j] != c) {
                return false;
            }
            ++i;
            ++j;
            continue;
        }
        if (!utf8) {
            if (windows1252At(c) == 0 || t[j] != windows1252At(c))
                return false;
            ++i;
            ++j;
            continue;
        }
        // Only whole, shortest forms: anything else the reader reads as U+FFFD.
        const auto cont = [&](qsizetype k, uchar low = 0x80, uchar high = 0xBF) {
            return i + k < n && p[i + k] >= low && p[i + k] <= high;
        };
        char32_t u;
        if (c >= 0xC2 && c <= 0xDF && cont(1)) {
            u = (c & 0x1F) << 6 | (p[i + 1] & 0x3F);
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF
                   && cont(1, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF) && cont(2)) {
            u = (c & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4
                   && cont(1, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF) && cont(2)
                   && cont(3)) {
            u = (c & 0x07) << 18 | (p[i + 1] & 0x3F) << 12 | (p[i + 2] & 0x3F) << 6
                | (p[i + 3] & 0x3F);
            i += 4;
        } else {
            return false;
        }
        if (u < 0x10000) {
            if (t[j++] != u)
                return false;
        } else {
            if (j + 1 >= m || t[j] != QChar::highSurrogate(u) || t[j + 1] != QChar::lowSurrogate(u))
                return false;
            j += 2;
        }
    }
    return i == n && j == m;
}

EncodeResult encodeAsUtf8(const QString &text, LineEnding lineEnding, const FileCodes &fileCodes)
{
    return inUtf8(text, lineEnding, placedIn(text, fileCodes));
}

} // namespace TextCodec
