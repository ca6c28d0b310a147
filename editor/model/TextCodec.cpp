#include "editor/model/TextCodec.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSysInfo>
#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <iconv.h>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

Q_LOGGING_CATEGORY(lcTextCodec, "vede.editor")

namespace TextCodec {

namespace {

// ---------------------------------------------------------------------------------------------
// Japanese code tables, taken once from the C library's converters. Lookups in flat tables are
// what make a strict check of a 20 MB file cheap, and they let us choose the mappings.

class Converter
{
public:
    Converter(const char *to, const char *from) : cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (ok())
            iconv_close(cd);
    }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    bool ok() const { return cd != iconv_t(-1); }

    // Converts one input from the initial state; the output length, or -1 when the input is not
    // made of whole characters.
    int run(const char *in, size_t length, char *out, size_t room)
    {
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char *inAt = const_cast<char *>(in);
        char *outAt = out;
        if (iconv(cd, &inAt, &length, &outAt, &room) == size_t(-1) || length != 0)
            return -1;
        if (iconv(cd, nullptr, nullptr, &outAt, &room) == size_t(-1))
            return -1;
        return int(outAt - out);
    }

    // The one BMP character the bytes stand for, or 0.
    char16_t decodeOne(const char *in, size_t length)
    {
        char out[16];
        if (run(in, length, out, sizeof out) != 4)
            return 0;
        const quint32 u = qFromLittleEndian<quint32>(out);
        return u > 0 && u <= 0xFFFF ? char16_t(u) : 0;
    }

    // The bytes for one character, packed big-endian into an integer, or 0.
    quint32 encodeOne(char16_t u)
    {
        char in[4];
        qToLittleEndian<quint32>(u, in);
        char out[8];
        const int n = run(in, sizeof in, out, sizeof out);
        if (n < 1 || n > 3)
            return 0;
        quint32 code = 0;
        for (int i = 0; i < n; ++i)
            code = code << 8 | uchar(out[i]);
        return code;
    }

private:
    iconv_t cd;
};

struct JisTables
{
    std::vector<char16_t> sjisDecode = std::vector<char16_t>(0x10000);  // lead << 8 | trail
    std::vector<char16_t> eucDecode = std::vector<char16_t>(0x10000);   // two bytes A1-FE
    std::vector<char16_t> eucDecode3 = std::vector<char16_t>(0x10000);  // the two after 0x8F
    std::vector<quint16> sjisEncode = std::vector<quint16>(0x10000);    // by UTF-16 unit
    std::vector<quint32> eucEncode = std::vector<quint32>(0x10000);     // 0xXXYY or 0x8FXXYY
    // A second code for a character that has two, as the encode tables hold them.
    std::vector<quint16> sjisOther = std::vector<quint16>(0x10000);
    std::vector<quint32> eucOther = std::vector<quint32>(0x10000);
    // The characters that more than one code reads as.
    std::vector<bool> sjisTwice = std::vector<bool>(0x10000);
    std::vector<bool> eucTwice = std::vector<bool>(0x10000);
};

bool isSjisLead(int c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isSjisTrail(int c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
bool isEucByte(int c) { return c >= 0xA1 && c <= 0xFE; }

char16_t eucAt(const JisTables &t, quint32 code)
{
    return code > 0xFFFF ? t.eucDecode3[code & 0xFFFF] : t.eucDecode[code];
}

// Every code the Windows table assigns; each character written with the code the C library's
// encoder picks (the one Windows uses where a character has two); then the strict JIS table's
// forms of the same double-byte characters, where they differ, as extra ways in. The kanji and
// symbols that Windows writes as IBM extensions (0xFA40-0xFC4B) keep their NEC-selected codes
// (0xED40-0xEEFC) as a second way out.
void fillShiftJis(JisTables &t)
{
    Converter windows("UTF-32LE", "CP932");
    Converter toWindows("CP932", "UTF-32LE");
    Converter strict("UTF-32LE", "SHIFT_JIS");
    if (!windows.ok() || !toWindows.ok() || !strict.ok()) {
        qCWarning(lcTextCodec) << "no Shift_JIS converter in the C library; Shift_JIS is off";
        return;
    }
    std::vector<quint16> codes;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isSjisLead(lead))
            continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!isSjisTrail(trail))
                continue;
            const char in[2] = {char(lead), char(trail)};
            const char16_t u = windows.decodeOne(in, 2);
            if (u >= 0x80 && !(u >= 0xFF61 && u <= 0xFF9F)) {
                t.sjisDecode[lead << 8 | trail] = u;
                codes.push_back(quint16(lead << 8 | trail));
            }
        }
    }
    for (quint16 code : codes) {
        const char16_t u = t.sjisDecode[code];
        if (t.sjisEncode[u])
            continue;
        const quint32 chosen = toWindows.encodeOne(u);
        t.sjisEncode[u] = chosen <= 0xFFFF && t.sjisDecode[chosen] == u ? quint16(chosen) : code;
    }
    for (quint16 code : codes) {
        const char16_t u = t.sjisDecode[code];
        if (t.sjisEncode[u] != code)
            t.sjisTwice[u] = true;
        if (code >= 0xED40 && code <= 0xEEFC && t.sjisEncode[u] >= 0xFA40)
            t.sjisOther[u] = code;
    }
    for (quint16 code : codes) {
        const char in[2] = {char(code >> 8), char(code & 0xFF)};
        const char16_t v = strict.decodeOne(in, 2);
        if (v >= 0x80 && !t.sjisEncode[v])
            t.sjisEncode[v] = code;
    }
}

// As for Shift_JIS. The symbols written with two bytes keep their first three-byte code (JIS X
// 0212, else IBM) as a second way out.
void fillEucJp(JisTables &t)
{
    Converter windows("UTF-32LE", "EUC-JP-MS");
    Converter toWindows("EUC-JP-MS", "UTF-32LE");
    Converter strict("UTF-32LE", "EUC-JP");
    if (!windows.ok() || !toWindows.ok() || !strict.ok()) {
        qCWarning(lcTextCodec) << "no EUC-JP converter in the C library; EUC-JP is off";
        return;
    }
    std::vector<quint32> codes;
    for (int prefix : {0, 0x8F}) {
        for (int b1 = 0xA1; b1 <= 0xFE; ++b1) {
            for (int b2 = 0xA1; b2 <= 0xFE; ++b2) {
                const char in[3] = {char(prefix), char(b1), char(b2)};
                const char16_t u = prefix ? windows.decodeOne(in, 3) : windows.decodeOne(in + 1, 2);
                if (u < 0x80 || (u >= 0xFF61 && u <= 0xFF9F))
                    continue;
                (prefix ? t.eucDecode3 : t.eucDecode)[b1 << 8 | b2] = u;
                codes.push_back(quint32(prefix << 16 | b1 << 8 | b2));
            }
        }
    }
    for (quint32 code : codes) {
        const char16_t u = eucAt(t, code);
        if (t.eucEncode[u])
            continue;
        const quint32 chosen = toWindows.encodeOne(u);
        const bool fits = chosen > 0xFF && (chosen <= 0xFFFF || chosen >> 16 == 0x8F);
        t.eucEncode[u] = fits && eucAt(t, chosen) == u ? chosen : code;
    }
    for (quint32 code : codes) {
        const char16_t u = eucAt(t, code);
        if (t.eucEncode[u] != code)
            t.eucTwice[u] = true;
        if (code > 0xFFFF && t.eucEncode[u] <= 0xFFFF && !t.eucOther[u])
            t.eucOther[u] = code;
    }
    for (quint32 code : codes) {
        const char in[3] = {char(code >> 16), char(code >> 8), char(code)};
        const char16_t v = code > 0xFFFF ? strict.decodeOne(in, 3) : strict.decodeOne(in + 1, 2);
        if (v >= 0x80 && !t.eucEncode[v])
            t.eucEncode[v] = code;
    }
}

const JisTables &jisTables()
{
    static const std::unique_ptr<JisTables> tables = [] {
        auto t = std::make_unique<JisTables>();
        fillShiftJis(*t);
        fillEucJp(*t);
        return t;
    }();
    return *tables;
}

// ---------------------------------------------------------------------------------------------
// Reading

bool startsWith(QByteArrayView bytes, QByteArrayView prefix) { return bytes.startsWith(prefix); }

const QByteArrayView utf8Bom("\xEF\xBB\xBF", 3);
const QByteArrayView utf16LEBom("\xFF\xFE", 2);
const QByteArrayView utf16BEBom("\xFE\xFF", 2);

// Advances over plain ASCII eight bytes at a time.
qsizetype skipAscii(const uchar *p, qsizetype i, qsizetype n)
{
    while (n - i >= 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        i += 8;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

bool isAscii(QByteArrayView bytes)
{
    return skipAscii(reinterpret_cast<const uchar *>(bytes.data()), 0, bytes.size())
           == bytes.size();
}

// The length of the character beyond ASCII that starts at p[i], or 0 where none does. RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off.
int utf8Length(const uchar *p, qsizetype i, qsizetype n)
{
    const uchar c = p[i];
    const auto cont = [&](qsizetype k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2) || (c == 0xE0 && p[i + 1] < 0xA0)
            || (c == 0xED && p[i + 1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && p[i + 1] < 0x90)
            || (c == 0xF4 && p[i + 1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

bool isStrictUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while ((i = skipAscii(p, i, n)) < n) {
        const int length = utf8Length(p, i, n);
        if (!length)
            return false;
        i += length;
    }
    return true;
}

// UTF-8 read but for the bytes that begin no character: each of those is one unread byte, and
// reading goes on at the next.
struct Utf8Scan
{
    qsizetype characters = 0;  // beyond ASCII, read
    qsizetype unread = 0;
};

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    Utf8Scan s;
    qsizetype i = 0;
    while ((i = skipAscii(p, i, n)) < n) {
        if (const int length = utf8Length(p, i, n)) {
            ++s.characters;
            i += length;
        } else {
            ++s.unread;
            ++i;
        }
    }
    return s;
}

// Rows of JIS X 0208 that ordinary Japanese text draws on: punctuation, full-width letters
// and digits, both kana, and the first-level kanji.
bool isUsualRow(int row) { return row == 1 || (row >= 3 && row <= 5) || (row >= 16 && row <= 47); }

int sjisRow(int lead, int trail)
{
    const int first = lead <= 0x9F ? (lead - 0x81) * 2 + 1 : (lead - 0xC1) * 2 + 1;
    return first + (trail >= 0x9F ? 1 : 0);
}

// The length of the Shift_JIS or EUC-JP character that starts at p[i] (not ASCII), or 0 where
// none does: then the byte alone is unread, and reading goes on at the next.
int sjisLength(const uchar *p, qsizetype i, qsizetype n, const JisTables &t)
{
    const uchar c = p[i];
    if (c >= 0xA1 && c <= 0xDF)
        return 1;
    return i + 1 < n && t.sjisDecode[c << 8 | p[i + 1]] ? 2 : 0;
}

int eucLength(const uchar *p, qsizetype i, qsizetype n, const JisTables &t)
{
    const uchar c = p[i];
    if (c == 0x8E)
        return i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF ? 2 : 0;
    if (c == 0x8F)
        return i + 2 < n && t.eucDecode3[p[i + 1] << 8 | p[i + 2]] ? 3 : 0;
    return i + 1 < n && isEucByte(c) && t.eucDecode[c << 8 | p[i + 1]] ? 2 : 0;
}

struct JapaneseScan
{
    qsizetype units = 0;    // UTF-16 units of the text, a U+FFFD for each unread byte
    qsizetype unusual = 0;  // characters plain Japanese text seldom holds
    qsizetype usual = 0;    // and those it is made of
    qsizetype kana = 0;     // of these, kana and Japanese punctuation
    qsizetype unread = 0;   // bytes that begin no character

    bool whole() const { return unread == 0; }
    void row(int row)
    {
        if (!isUsualRow(row)) {
            ++unusual;
            return;
        }
        ++usual;
        if (row == 1 || row == 4 || row == 5)
            ++kana;
    }
};

// With stopEarly, the scan ends at the first unread byte: enough to know the bytes are not whole.
JapaneseScan scanShiftJis(QByteArrayView bytes, const JisTables &t, bool stopEarly)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    JapaneseScan s;
    qsizetype i = 0;
    for (;;) {
        const qsizetype next = skipAscii(p, i, n);
        s.units += next - i;
        i = next;
        if (i >= n)
            break;
        const int length = sjisLength(p, i, n, t);
        if (length == 1) {
            ++s.unusual;
        } else if (length == 2) {
            s.row(sjisRow(p[i], p[i + 1]));
        } else {
            ++s.unread;
            if (stopEarly)
                break;
        }
        i += std::max(length, 1);
        ++s.units;
    }
    return s;
}

JapaneseScan scanEucJp(QByteArrayView bytes, const JisTables &t, bool stopEarly)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    JapaneseScan s;
    qsizetype i = 0;
    for (;;) {
        const qsizetype next = skipAscii(p, i, n);
        s.units += next - i;
        i = next;
        if (i >= n)
            break;
        const uchar c = p[i];
        ++s.units;
        if (c == 0x8E && i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF) {
            ++s.unusual;
            i += 2;
        } else if (c == 0x8F && i + 2 < n && t.eucDecode3[p[i + 1] << 8 | p[i + 2]]) {
            ++s.unusual;
            i += 3;
        } else if (i + 1 < n && isEucByte(c) && t.eucDecode[c << 8 | p[i + 1]]) {
            s.row(c - 0xA0);
            i += 2;
        } else {
            ++s.unread;
            if (stopEarly)
                break;
            ++i;
        }
    }
    return s;
}

// Collects the codes a file holds for characters that have more than one: first how often each
// code of each such character comes (note), then, for a file that mixes two codes of one
// character, which occurrences hold another code than the usual one (noteAgain).
class FileCodeNotes
{
public:
    void note(char16_t u, quint32 code)
    {
        std::vector<std::pair<quint32, qsizetype>> &codes = seen[u];
        for (auto &[held, count] : codes) {
            if (held == code) {
                ++count;
                return;
            }
        }
        codes.emplace_back(code, 1);
    }

    // Whether a second pass over the file (noteAgain) is needed.
    bool mixed()
    {
        bool any = false;
        for (auto &[u, codes] : seen) {
            // The first met wins a tie: the sort keeps their order.
            std::stable_sort(codes.begin(), codes.end(),
                             [](const auto &a, const auto &b) { return a.second > b.second; });
            if (codes.size() > 1) {
                any = true;
                occurrences[u] = 0;
            }
        }
        return any;
    }

    void noteAgain(char16_t u, quint32 code)
    {
        const auto at = occurrences.find(u);
        if (at == occurrences.end())
            return;
        if (code != seen[u].front().first)
            others.push_back({u, at->second, code});
        ++at->second;
    }

    // The file's codes, for its text as read (line breaks made '\n').
    FileCodes list(const QString &text) const
    {
        FileCodes codes;
        for (const auto &[u, held] : seen)
            codes.usual.emplace_back(u, held.front().first);
        if (others.empty())
            return codes;
        // From each occurrence's number to its place: the line breaks made '\n' moved them.
        std::vector<bool> watched(0x10000);
        for (const Other &other : others)
            watched[other.u] = true;
        std::map<char16_t, std::vector<const Other *>> byUnit;
        for (const Other &other : others)
            byUnit[other.u].push_back(&other);
        std::map<char16_t, std::pair<qsizetype, size_t>> counted;  // occurrences, next other
        const auto *d = reinterpret_cast<const char16_t *>(text.utf16());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!watched[d[i]])
                continue;
            auto &[occurrence, next] = counted[d[i]];
            const std::vector<const Other *> &list = byUnit[d[i]];
            if (next < list.size() && list[next]->occurrence == occurrence) {
                codes.exceptions.emplace_back(i, list[next]->code);
                ++next;
            }
            ++occurrence;
        }
        codes.text = text;
        return codes;
    }

private:
    struct Other
    {
        char16_t u;
        qsizetype occurrence;
        quint32 code;
    };
    // Few characters have two codes, and fewer still are met: maps are enough.
    std::map<char16_t, std::vector<std::pair<quint32, qsizetype>>> seen;  // most held first
    std::map<char16_t, qsizetype> occurrences;
    std::vector<Other> others;
};

// Where in the text (in UTF-16 units, before the line breaks are made '\n') each byte that could
// not be read stands as U+FFFD, with the byte.
using UnreadBytes = std::vector<std::pair<qsizetype, uchar>>;

// Decodes bytes that scanShiftJis counted units for; tells the notes of each character that has
// more than one code, with the code the file held for it. Bytes read whole need no unread list;
// with one, each byte that could not be read is told to it.
template <class Note>
QString decodeShiftJis(QByteArrayView bytes, qsizetype units, const JisTables &t, Note note,
                       UnreadBytes *unread = nullptr)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(units, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            *out++ = c;
            ++i;
        } else if (c >= 0xA1 && c <= 0xDF) {
            *out++ = char16_t(0xFF61 + c - 0xA1);
            ++i;
        } else if (unread && !sjisLength(p, i, n, t)) {
            unread->emplace_back(out - start, c);
            *out++ = 0xFFFD;
            ++i;
        } else {
            const quint16 code = quint16(c << 8 | p[i + 1]);
            const char16_t u = t.sjisDecode[code];
            if (t.sjisTwice[u])
                note(u, code);
            *out++ = u;
            i += 2;
        }
    }
    Q_ASSERT(out == start + units);
    return text;
}

template <class Note>
QString decodeEucJp(QByteArrayView bytes, qsizetype units, const JisTables &t, Note note,
                    UnreadBytes *unread = nullptr)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(units, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            *out++ = c;
            ++i;
        } else if (unread && !eucLength(p, i, n, t)) {
            unread->emplace_back(out - start, c);
            *out++ = 0xFFFD;
            ++i;
        } else if (c == 0x8E) {
            *out++ = char16_t(0xFF61 + p[i + 1] - 0xA1);
            i += 2;
        } else {
            const bool three = c == 0x8F;
            const quint32 code = three ? quint32(0x8F0000 | p[i + 1] << 8 | p[i + 2])
                                       : quint32(c << 8 | p[i + 1]);
            const char16_t u = eucAt(t, code);
            if (t.eucTwice[u])
                note(u, code);
            *out++ = u;
            i += three ? 3 : 2;
        }
    }
    Q_ASSERT(out == start + units);
    return text;
}

// ---------------------------------------------------------------------------------------------
// ISO-2022-JP and the JIS X 0213 encodings go through the C library's converters whole: their
// characters may lie outside the BMP or be a base and a combining mark under one code, and
// ISO-2022-JP has shift states. They are met seldom, so the plain speed of a table is not needed.

const char *utf16Name()
{
    return QSysInfo::ByteOrder == QSysInfo::LittleEndian ? "UTF-16LE" : "UTF-16BE";
}

// The text, or nothing when the bytes are not whole characters of the encoding.
std::optional<QString> convertFrom(const char *encoding, QByteArrayView bytes)
{
    Converter cd(utf16Name(), encoding);
    if (!cd.ok()) {
        qCWarning(lcTextCodec) << "no" << encoding << "converter in the C library";
        return std::nullopt;
    }
    // No code of these encodings gives more UTF-16 units than it has bytes.
    QString text(bytes.size() + 2, Qt::Uninitialized);
    const int written = bytes.isEmpty()
                            ? 0
                            : cd.run(bytes.data(), size_t(bytes.size()),
                                     reinterpret_cast<char *>(text.data()),
                                     size_t(text.size()) * 2);
    if (written < 0)
        return std::nullopt;
    text.truncate(written / 2);
    return text;
}

// The bytes, or nothing when the encoding cannot hold the text.
std::optional<QByteArray> convertTo(const char *encoding, QStringView text)
{
    Converter cd(encoding, utf16Name());
    if (!cd.ok() || text.isEmpty())
        return cd.ok() ? std::optional<QByteArray>(QByteArray()) : std::nullopt;
    // Room for the longest case: each unit a two-byte code after a four-byte escape.
    QByteArray bytes(text.size() * 8 + 8, Qt::Uninitialized);
    const int written = cd.run(reinterpret_cast<const char *>(text.utf16()),
                               size_t(text.size()) * 2, bytes.data(), size_t(bytes.size()));
    if (written < 0)
        return std::nullopt;
    bytes.truncate(written);
    return bytes;
}

// ISO-2022-JP is 7-bit, so it is told from ASCII by an escape that designates a Japanese set:
// JIS X 0208 (ESC $ @, ESC $ B), JIS X 0201 (ESC ( J, ESC ( I), JIS X 0213 (ESC $ ( O, P, Q).
bool hasJisEscape(QByteArrayView bytes)
{
    for (qsizetype at = bytes.indexOf('\x1b'); at >= 0; at = bytes.indexOf('\x1b', at + 1)) {
        const QByteArrayView rest = bytes.sliced(at + 1);
        if (rest.startsWith("$@") || rest.startsWith("$B") || rest.startsWith("(J")
            || rest.startsWith("(I") || rest.startsWith("$(O") || rest.startsWith("$(P")
            || rest.startsWith("$(Q"))
            return true;
    }
    return false;
}

// The escapes the file used, as JisEscape flags: which ones it went into Japanese and came back
// with, and where it left a Japanese set open.
unsigned jisEscapesOf(QByteArrayView bytes)
{
    enum class Set { Ascii, Roman, Japanese };
    Set set = Set::Ascii;
    unsigned flags = JisFile;
    qsizetype of1983 = 0, of1978 = 0, backToAscii = 0, backToRoman = 0;
    for (qsizetype at = 0; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if ((c == '\n' || c == '\r') && set == Set::Japanese) {
            flags |= SetsOverLineEnds;
            continue;
        }
        if (c != '\x1b')
            continue;
        const QByteArrayView rest = bytes.sliced(at + 1);
        if (rest.startsWith("(B") || rest.startsWith("(J")) {
            const bool roman = rest[1] == 'J';
            if (set == Set::Japanese)
                ++(roman ? backToRoman : backToAscii);
            set = roman ? Set::Roman : Set::Ascii;
            continue;
        }
        if (rest.startsWith("$B"))
            ++of1983;
        else if (rest.startsWith("$@"))
            ++of1978;
        else if (rest.startsWith("(I"))
            flags |= HalfwidthKana;
        else if (rest.startsWith("$(O") || rest.startsWith("$(P"))
            flags |= JisX0213;
        else if (rest.startsWith("$(Q"))
            flags |= JisX0213 | JisX0213Of2004;
        else
            continue;
        set = Set::Japanese;
    }
    if (of1978 > of1983)
        flags |= JisX0208Of1978;
    if (backToRoman > backToAscii)
        flags |= RomanAtHome;
    if (set != (flags & RomanAtHome ? Set::Roman : Set::Ascii))
        flags |= OpenAtEnd;
    return flags;
}

// JIS X 0208 as ISO-2022-JP holds it: the code of each character that the strict converter and
// the reader both read from it.
struct JisX0208Table
{
    std::vector<quint16> encode = std::vector<quint16>(0x10000);  // by UTF-16 unit
};

const JisX0208Table &jisX0208()
{
    static const std::unique_ptr<JisX0208Table> table = [] {
        auto t = std::make_unique<JisX0208Table>();
        Converter strict("UTF-32LE", "ISO-2022-JP");
        Converter reader("UTF-32LE", "ISO-2022-JP-3");
        if (!strict.ok() || !reader.ok()) {
            qCWarning(lcTextCodec) << "no ISO-2022-JP converter in the C library";
            return t;
        }
        for (int b1 = 0x21; b1 <= 0x7E; ++b1) {
            for (int b2 = 0x21; b2 <= 0x7E; ++b2) {
                const char in[5] = {'\x1b', '$', 'B', char(b1), char(b2)};
                const char16_t u = strict.decodeOne(in, sizeof in);
                if (u >= 0x80 && u == reader.decodeOne(in, sizeof in) && !t->encode[u])
                    t->encode[u] = quint16(b1 << 8 | b2);
            }
        }
        return t;
    }();
    return *table;
}

// The JIS X 0213 form of Shift_JIS reads 0x5C and 0x7E as yen sign and overline; in files they
// are the backslash and tilde of every other encoding here. No double-byte code gives either.
void asciiForRoman(QString &text)
{
    text.replace(QChar(0x00A5), QLatin1Char('\\'));
    text.replace(QChar(0x203E), QLatin1Char('~'));
}

void romanForAscii(QString &text)
{
    text.replace(QLatin1Char('\\'), QChar(0x00A5));
    text.replace(QLatin1Char('~'), QChar(0x203E));
}

// A Latin-1 "Müller" is also Shift_JIS-2004 ("M", a rare kanji, "ller"): a reading counts as
// Japanese only when most of its characters beyond ASCII are usual ones, and of two readings the
// one with fewer unusual characters wins.
struct Plausibility
{
    bool japanese = false;
    qsizetype unusual = 0;
};

Plausibility plausibility(QStringView text, const JisTables &t)
{
    qsizetype beyondAscii = 0;
    Plausibility p;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            continue;
        ++beyondAscii;
        const quint16 code = t.sjisEncode[u];
        if (!code || !isUsualRow(sjisRow(code >> 8, code & 0xFF)))
            ++p.unusual;
    }
    p.japanese = p.unusual * 2 < beyondAscii;
    return p;
}

struct Detection
{
    Encoding encoding = Encoding::Latin1;
    qsizetype units = 0;  // for Shift_JIS and EUC-JP
    QString text = {};    // for the encodings converted whole
    qsizetype unread = 0;  // bytes the encoding cannot read (UTF-8, Shift_JIS and EUC-JP)
};

// A reading that leaves bytes unread is still the file's encoding when the characters it reads
// beyond ASCII far outnumber them: at least this many for each. Latin-1 text forms UTF-8
// sequences only by a rare chance. Its accented letters do form Shift_JIS and EUC-JP characters,
// but never usual ones in Shift_JIS (that needs C1 bytes), seldom in EUC-JP (two of them in a
// row), and all but never kana or Japanese punctuation: only usual characters count there, and
// they must be most of them, with kana or punctuation among them.
constexpr qsizetype ReadPerUnread = 4;

bool fewUnread(qsizetype unread, qsizetype read) { return unread * ReadPerUnread <= read; }

bool readsAsJapanese(const JapaneseScan &s)
{
    return fewUnread(s.unread, s.usual) && s.usual > s.unusual && s.kana > 0;
}

// For a file that no encoding reads whole: the reading that leaves the fewest bytes unread of
// those that are still plainly their encoding (UTF-8 first, then the one with fewer unusual
// characters, Shift_JIS on a tie); Latin-1 where none is.
Detection damagedReading(QByteArrayView bytes, const JisTables &t)
{
    const JapaneseScan sjis = scanShiftJis(bytes, t, false);
    const JapaneseScan euc = scanEucJp(bytes, t, false);
    std::optional<Detection> japanese;
    const bool sjisReads = readsAsJapanese(sjis);
    const bool eucReads = readsAsJapanese(euc);
    if (sjisReads && (!eucReads || sjis.unread < euc.unread
                      || (sjis.unread == euc.unread && sjis.unusual <= euc.unusual)))
        japanese = Detection{Encoding::ShiftJis, sjis.units, {}, sjis.unread};
    else if (eucReads)
        japanese = Detection{Encoding::EucJp, euc.units, {}, euc.unread};

    const bool marked = startsWith(bytes, utf8Bom);
    const Utf8Scan utf8 = scanUtf8(marked ? bytes.sliced(3) : bytes);
    if (fewUnread(utf8.unread, utf8.characters) && (!japanese || utf8.unread <= japanese->unread))
        return {marked ? Encoding::Utf8Bom : Encoding::Utf8, 0, {}, utf8.unread};
    return japanese ? *std::move(japanese) : Detection{};
}

Detection detect(QByteArrayView bytes)
{
    if (startsWith(bytes, utf8Bom) && isStrictUtf8(bytes.sliced(3)))
        return {Encoding::Utf8Bom};
    // An odd length is no UTF-16, whatever the first bytes say.
    if (bytes.size() % 2 == 0 && startsWith(bytes, utf16LEBom))
        return {Encoding::Utf16LE};
    if (bytes.size() % 2 == 0 && startsWith(bytes, utf16BEBom))
        return {Encoding::Utf16BE};
    // Before UTF-8, which any 7-bit file also is.
    if (bytes.contains('\x1b') && isAscii(bytes) && hasJisEscape(bytes)) {
        if (std::optional<QString> text = convertFrom("ISO-2022-JP-3", bytes))
            return {Encoding::Iso2022Jp, 0, *std::move(text)};
    }
    if (isStrictUtf8(bytes))
        return {Encoding::Utf8};

    const JisTables &t = jisTables();
    const JapaneseScan sjis = scanShiftJis(bytes, t, true);
    const JapaneseScan euc = scanEucJp(bytes, t, true);
    if (sjis.whole() && (!euc.whole() || sjis.unusual <= euc.unusual))
        return {Encoding::ShiftJis, sjis.units};
    if (euc.whole())
        return {Encoding::EucJp, euc.units};

    // Only what neither plain table reads may be JIS X 0213; a tie goes to Shift_JIS.
    std::optional<QString> sjis2004 = convertFrom("SHIFT_JISX0213", bytes);
    std::optional<QString> euc2004 = convertFrom("EUC-JISX0213", bytes);
    const Plausibility sjisSeems = sjis2004 ? plausibility(*sjis2004, t) : Plausibility();
    const Plausibility eucSeems = euc2004 ? plausibility(*euc2004, t) : Plausibility();
    if (sjisSeems.japanese && (!eucSeems.japanese || sjisSeems.unusual <= eucSeems.unusual)) {
        asciiForRoman(*sjis2004);
        return {Encoding::ShiftJis2004, 0, *std::move(sjis2004)};
    }
    if (eucSeems.japanese)
        return {Encoding::EucJis2004, 0, *std::move(euc2004)};
    return damagedReading(bytes, t);
}

QString decodeUtf8(QByteArrayView bytes)
{
    // A BOM right after the one we took off is part of the text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// UTF-8 with bytes that begin no character: each is one U+FFFD, told with its place. The
// stretches between them are whole UTF-8.
QString decodeDamagedUtf8(QByteArrayView bytes, UnreadBytes &unread)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    qsizetype from = 0;
    for (qsizetype i = 0;;) {
        i = skipAscii(p, i, n);
        const int length = i < n ? utf8Length(p, i, n) : 0;
        if (length) {
            i += length;
            continue;
        }
        text.append(decodeUtf8(bytes.sliced(from, i - from)));
        if (i >= n)
            break;
        unread.emplace_back(text.size(), p[i]);
        text.append(QChar(0xFFFD));
        from = ++i;
    }
    return text;
}

// Which of the text's U+FFFD (the first is 0) stand for unread bytes, with the bytes: counted
// so, they stay the same when the line breaks are made '\n'.
UnreadBytes marksOf(QStringView text, const UnreadBytes &unread)
{
    UnreadBytes marks;
    qsizetype mark = 0;
    size_t next = 0;
    for (qsizetype i = 0; i < text.size() && next < unread.size(); ++i) {
        if (text[i] != QChar(0xFFFD))
            continue;
        if (unread[next].first == i)
            marks.emplace_back(mark, unread[next++].second);
        ++mark;
    }
    return marks;
}

// Each unread byte as a code of the file, at the place of its mark in the text.
void keepUnreadBytes(DecodedText &decoded, const UnreadBytes &marks)
{
    if (marks.empty())
        return;
    std::vector<std::pair<qsizetype, quint32>> places;
    qsizetype mark = 0;
    size_t next = 0;
    for (qsizetype i = 0; i < decoded.text.size() && next < marks.size(); ++i) {
        if (decoded.text[i] != QChar(0xFFFD))
            continue;
        if (marks[next].first == mark)
            places.emplace_back(i, UnreadByte | marks[next++].second);
        ++mark;
    }
    FileCodes &codes = decoded.fileCodes;
    std::vector<std::pair<qsizetype, quint32>> merged;
    merged.reserve(codes.exceptions.size() + places.size());
    std::merge(codes.exceptions.begin(), codes.exceptions.end(), places.begin(), places.end(),
               std::back_inserter(merged));
    codes.exceptions = std::move(merged);
    codes.text = decoded.text;
    decoded.unreadBytes = qsizetype(places.size());
}

// Copied unit by unit so that even unpaired surrogates come back out unchanged.
QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(bytes.data(), units, text.data());
    else
        qFromLittleEndian<char16_t>(bytes.data(), units, text.data());
    return text;
}

// Turns CRLF and CR into '\n' in place and names the file's ending.
void unifyLineBreaks(DecodedText &decoded)
{
    QString &text = decoded.text;
    const qsizetype firstCr = text.indexOf(u'\r');
    if (firstCr < 0) {
        decoded.lineEnding = LineEnding::LF;
        return;
    }
    qsizetype lf = QStringView(text).first(firstCr).count(u'\n');
    qsizetype crlf = 0;
    qsizetype cr = 0;
    const LineEnding first = lf > 0 ? LineEnding::LF
                                    : (firstCr + 1 < text.size() && text[firstCr + 1] == u'\n'
                                           ? LineEnding::CRLF
                                           : LineEnding::CR);

    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype w = firstCr;
    for (qsizetype r = firstCr; r < n; ++r) {
        const char16_t c = d[r];
        if (c == u'\r') {
            if (r + 1 < n && d[r + 1] == u'\n') {
                ++crlf;
                ++r;
            } else {
                ++cr;
            }
            d[w++] = u'\n';
        } else {
            if (c == u'\n')
                ++lf;
            d[w++] = c;
        }
    }
    text.truncate(w);

    const auto count = [&](LineEnding e) {
        return e == LineEnding::LF ? lf : e == LineEnding::CRLF ? crlf : cr;
    };
    LineEnding best = first;
    for (LineEnding e : {LineEnding::LF, LineEnding::CRLF, LineEnding::CR}) {
        if (count(e) > count(best))
            best = e;
    }
    decoded.lineEnding = best;
    decoded.mixedLineEndings = (lf > 0) + (crlf > 0) + (cr > 0) > 1;
}

// ---------------------------------------------------------------------------------------------
// Writing: each encoder runs twice over the text, once to count the bytes and once to fill
// a buffer of exactly that size, so a large text is never held twice over.

struct CountSink
{
    qsizetype size = 0;
    void put(char) { ++size; }
};

struct FillSink
{
    char *at;
    void put(char c) { *at++ = c; }
};

struct Utf16Writer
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
        unit(*p++, s);
        return true;
    }
};

struct Latin1Writer
{
    template <class Sink>
    void ascii(char c, Sink &s) { s.put(c); }
    template <class Sink>
    bool put(const char16_t *&p, const char16_t *, Sink &s)
    {
        const char16_t u = *p++;
        if (u > 0xFF)
            return false;
        s.put(char(u));
        return true;
    }
};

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
};

// UTF-8; with a choice, a U+FFFD that stood for a byte the file held but could not be read is
// that byte again.
struct Utf8Writer : WriterPlace
{
    bool replaced = false;  // an unpaired surrogate became U+FFFD

    template <class Sink>
    bool put(const char16_t *&p, const char16_t *end, Sink &s)
    {
        if (choice && *p == 0xFFFD) {
            const quint32 code = choice->pick(0xFFFD, p - start, next, 0);
            if (code & UnreadByte) {
                s.put(char(code & 0xFF));
                ++p;
                return true;
            }
        }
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
            if (!(code & UnreadByte))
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

// ISO-2022-JP within the sets its file used, with the file's escapes (JisEscape flags); lines
// the same as one of the file's are written with that line's bytes.
struct Iso2022JpWriter
{
    const JisX0208Table &t;
    unsigned escapes = 0;
    JisSet set = JisSet::Ascii;
    // Characters of JIS X 0213 as the C library writes them: the set and the code.
    std::map<QString, std::pair<JisSet, quint16>> x0213 = {};

    JisSet home() const { return escapes & RomanAtHome ? JisSet::Roman : JisSet::Ascii; }

    template <class Sink>
    void shift(JisSet to, Sink &s)
    {
        if (set == to)
            return;
        set = to;
        for (const char *escape = escapeOf(to, escapes & JisX0208Of1978); *escape; ++escape)
            s.put(*escape);
    }

    void begin(const char16_t *) { set = JisSet::Ascii; }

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
        } else if (const quint16 code = t.encode[u]) {
            putCode(JisSet::Kanji, code, s);
        } else if (const auto found = escapes & JisX0213 ? inJisX0213(QStringView(p, 1))
                                                         : std::nullopt) {
            putCode(found->first, found->second, s);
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
        if (line.unshifted && set != line.entry && !(romanOrAscii && !line.yenOrOverline))
            shift(line.entry, s);
        for (char c : bytes.sliced(line.from, line.to - line.from))
            s.put(c);
        if (line.escaped)
            set = line.exit;
    }

    template <class Sink>
    void end(Sink &s)
    {
        if (isJapaneseSet(set) && !(escapes & OpenAtEnd))
            shift(home(), s);
    }
};

// An ISO-2022-JP file's text, line by line, with the file's line that has the same text, if any.
struct JisPlan
{
    std::vector<QStringView> lines;
    std::vector<JisLine> fileLines;
    std::vector<qsizetype> same;
};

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
        while (p < end) {
            if (!w.put(p, end, s))
                return false;
        }
    }
    w.end(s);
    return true;
}

std::optional<QByteArray> encodeJisFile(QStringView text, LineEnding ending,
                                        const FileCodes &fileCodes)
{
    JisPlan plan;
    plan.lines = linesOf(text);
    const std::vector<QStringView> oldLines = linesOf(fileCodes.jisText);
    plan.fileLines = jisLinesOf(fileCodes.jisBytes, qsizetype(oldLines.size()));
    plan.same = plan.fileLines.empty() ? std::vector<qsizetype>(plan.lines.size(), -1)
                                       : sameLines(plan.lines, oldLines);
    Iso2022JpWriter w{jisX0208(), fileCodes.escapes};
    CountSink count;
    if (!writeJisLines(plan, ending, fileCodes.jisBytes, w, count))
        return std::nullopt;
    QByteArray bytes(count.size, Qt::Uninitialized);
    FillSink fill{bytes.data()};
    writeJisLines(plan, ending, fileCodes.jisBytes, w, fill);
    return bytes;
}

template <class Writer, class Sink>
bool writeText(QStringView text, LineEnding ending, Writer &w, Sink &s)
{
    const char16_t *p = text.utf16();
    const char16_t *end = p + text.size();
    if constexpr (requires { w.begin(p); })
        w.begin(p);
    while (p < end) {
        if (*p == u'\n') {
            if (ending != LineEnding::LF)
                w.ascii('\r', s);
            if (ending != LineEnding::CR)
                w.ascii('\n', s);
            ++p;
        } else if (!w.put(p, end, s)) {
            return false;
        }
    }
    if constexpr (requires { w.end(s); })
        w.end(s);
    return true;
}

template <class Writer>
std::optional<QByteArray> encodeWith(QStringView text, LineEnding ending, Writer &w,
                                     QByteArrayView prefix = {})
{
    CountSink count;
    if (!writeText(text, ending, w, count))
        return std::nullopt;
    QByteArray bytes(prefix.size() + count.size, Qt::Uninitialized);
    // An empty prefix has no data pointer, and memcpy must never be handed null.
    if (!prefix.isEmpty())
        std::memcpy(bytes.data(), prefix.data(), prefix.size());
    FillSink fill{bytes.data() + prefix.size()};
    writeText(text, ending, w, fill);
    return bytes;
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
    if (fileCodes.exceptions.empty())
        return choice;
    if (fileCodes.text.isNull()) {
        // The places were moved with every edit: they are in this text.
        for (auto [place, code] : fileCodes.exceptions) {
            if (place < text.size() && readsAs(code, text[place].unicode()))
                choice.byPlace.emplace_back(place, code);
        }
        return choice;
    }
    // What is the same at both ends of the old and the new text was left alone; an edit lies
    // between. Places in the edit take the usual code.
    const QStringView old = fileCodes.text;
    const qsizetype shorter = std::min(old.size(), text.size());
    qsizetype head = 0;
    while (head < shorter && old[head] == text[head])
        ++head;
    qsizetype tail = 0;
    while (tail < shorter - head && old[old.size() - 1 - tail] == text[text.size() - 1 - tail])
        ++tail;
    for (auto [place, code] : fileCodes.exceptions) {
        qsizetype now = -1;
        if (place < head)
            now = place;
        else if (place >= old.size() - tail && place < old.size())
            now = place - old.size() + text.size();
        if (now >= 0 && readsAs(code, text[now].unicode()))
            choice.byPlace.emplace_back(now, code);
    }
    return choice;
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

std::optional<QByteArray> encodeWhole(const QString &text, Encoding encoding, LineEnding ending)
{
    QString written = withLineEnding(text, ending);
    switch (encoding) {
    case Encoding::Iso2022Jp:
        // The plain form when it holds the text: it is what most such files were written with.
        if (std::optional<QByteArray> bytes = convertTo("ISO-2022-JP", written))
            return bytes;
        return convertTo("ISO-2022-JP-3", written);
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

// Whether the bytes, as the reader reads them (back), give the text: in the encoding they were
// written in (plain ASCII is read as UTF-8, and is the same text in all of these), or in the
// plain form of a JIS X 0213 encoding; the seven characters that the JIS tables map apart from
// Windows come back in their Windows forms. Anything else (a yen sign written as the byte that
// reads as a backslash, ASCII holding an ISO-2022-JP escape, Latin-1 that is also UTF-8) would
// change the text.
bool readsBack(const DecodedText &back, const QByteArray &bytes, const QString &text,
               Encoding encoding)
{
    const bool plainAscii = back.encoding == Encoding::Utf8 && isAscii(bytes);
    if (!plainAscii && !sameFamily(back.encoding, encoding))
        return false;
    QString expected = text;
    if (expected.contains(u'\r'))
        expected.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (back.text == expected)
        return true;
    return usesJisTables(encoding) && back.text == windowsForms(expected);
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

// The bytes in the encoding, or nothing when it has no code for some character. With seconds,
// the characters with two codes that the file did not hold take their second, and an
// ISO-2022-JP text is written without the file's own lines.
std::optional<QByteArray> encodeIn(const QString &text, Encoding encoding, LineEnding ending,
                                   const FileCodes &fileCodes, bool seconds)
{
    switch (encoding) {
    case Encoding::Utf8:
    case Encoding::Utf8Bom: {
        std::optional<CodeChoice> choice;
        if (holdsUnreadBytes(fileCodes))
            choice = chosenCodes(text, encoding, fileCodes, false, jisTables());
        Utf8Writer w{{choice ? &*choice : nullptr}};
        std::optional<QByteArray> bytes = encodeWith(text, ending, w, utf8Mark(text, encoding));
        return w.replaced ? std::nullopt : bytes;
    }
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
        Utf16Writer w{encoding == Encoding::Utf16BE};
        return encodeWith(text, ending, w, w.bigEndian ? utf16BEBom : utf16LEBom);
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
            return encodeWith(text, ending, w);
        }
        EucJpWriter w{{{chosen}, t}};
        return encodeWith(text, ending, w);
    }
    case Encoding::Latin1: {
        Latin1Writer w;
        return encodeWith(text, ending, w);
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

// UTF-8 holds every text. Only 7-bit text holding an ISO-2022-JP escape would read as another
// encoding; a byte-order mark in front keeps it UTF-8.
EncodeResult inUtf8(const QString &text, LineEnding ending, EncodeResult::Status status)
{
    Utf8Writer w;
    EncodeResult result{status, *encodeWith(text, ending, w, utf8Mark(text, Encoding::Utf8)),
                        Encoding::Utf8, {}};
    const Encoding readAs = detect(result.bytes).encoding;
    if (readAs != Encoding::Utf8 && readAs != Encoding::Utf8Bom) {
        result.bytes = *encodeWith(text, ending, w, utf8Bom);
        result.encoding = Encoding::Utf8Bom;
    }
    return result;
}

} // namespace

namespace {

bool placeBefore(const std::pair<qsizetype, quint32> &e, qsizetype place) { return e.first < place; }

} // namespace

std::vector<std::pair<qsizetype, quint32>> FileCodes::edited(qsizetype at, qsizetype removed,
                                                             qsizetype added)
{
    followEdits();
    auto from = std::lower_bound(exceptions.begin(), exceptions.end(), at, placeBefore);
    auto to = std::lower_bound(from, exceptions.end(), at + removed, placeBefore);
    std::vector<std::pair<qsizetype, quint32>> taken(from, to);
    for (auto &place : taken)
        place.first -= at;
    from = exceptions.erase(from, to);
    for (; from != exceptions.end(); ++from)
        from->first += added - removed;
    return taken;
}

void FileCodes::restore(qsizetype at, const std::vector<std::pair<qsizetype, quint32>> &places)
{
    if (places.empty())
        return;
    auto from = std::lower_bound(exceptions.begin(), exceptions.end(), at, placeBefore);
    from = exceptions.insert(from, places.begin(), places.end());
    for (auto it = from; it != from + qsizetype(places.size()); ++it)
        it->first += at;
}

qsizetype CodeKeeper::growth(const Edits &step)
{
    qsizetype grown = 0;
    for (const Edit &edit : step)
        grown += edit.added - edit.removed;
    return grown;
}

bool CodeKeeper::undo(FileCodes &codes, Edits &step, qsizetype removed, qsizetype added)
{
    if (growth(step) != removed - added)
        return false;
    for (auto edit = step.rbegin(); edit != step.rend(); ++edit) {
        codes.edited(edit->at, edit->added, edit->removed);
        codes.restore(edit->at, edit->taken);
    }
    return true;
}

bool CodeKeeper::redo(FileCodes &codes, Edits &step, qsizetype removed, qsizetype added)
{
    if (growth(step) != added - removed)
        return false;
    for (Edit &edit : step)
        edit.taken = codes.edited(edit.at, edit.removed, edit.added);
    return true;
}

void CodeKeeper::edited(FileCodes &codes, qsizetype at, qsizetype removed, qsizetype added,
                        Step step)
{
    // Enough for any undo a person makes; the oldest go first.
    constexpr size_t kept = 10000;
    if (step == Step::Undone || step == Step::Redone) {
        std::vector<Edits> &from = step == Step::Undone ? undoable : redoable;
        std::vector<Edits> &to = step == Step::Undone ? redoable : undoable;
        if (!from.empty()) {
            Edits &last = from.back();
            if (step == Step::Undone ? undo(codes, last, removed, added)
                                     : redo(codes, last, removed, added)) {
                to.push_back(std::move(last));
                from.pop_back();
                return;
            }
        }
        // A step no longer known here: its characters take the usual codes.
        codes.edited(at, removed, added);
        clear();
        return;
    }
    std::vector<std::pair<qsizetype, quint32>> taken = codes.edited(at, removed, added);
    redoable.clear();
    if (step == Step::Cleared) {
        undoable.clear();
        return;
    }
    if (step == Step::Joined && !undoable.empty()) {
        Edits &joined = undoable.back();
        Edit &last = joined.back();
        // Runs of typing, Delete and BackSpace make one edit.
        const bool typing = removed == 0 && at == last.at + last.added;
        const bool deleting = last.added == 0 && added == 0 && at == last.at;
        const bool backing = last.added == 0 && added == 0 && at + removed == last.at;
        if (typing || deleting) {
            for (auto &place : taken)
                place.first += last.removed;
            last.taken.insert(last.taken.end(), taken.begin(), taken.end());
            last.added += added;
            last.removed += removed;
        } else if (backing) {
            for (auto &place : last.taken)
                place.first += removed;
            last.taken.insert(last.taken.begin(), taken.begin(), taken.end());
            last.at = at;
            last.removed += removed;
        } else {
            joined.push_back({at, removed, added, std::move(taken)});
        }
        return;
    }
    if (undoable.size() == kept)
        undoable.erase(undoable.begin());
    undoable.push_back({{at, removed, added, std::move(taken)}});
}

DecodedText decode(const QByteArray &bytes)
{
    DecodedText decoded;
    Detection found = detect(bytes);
    decoded.encoding = found.encoding;
    UnreadBytes unread;
    switch (found.encoding) {
    case Encoding::Utf8:
        decoded.text = found.unread ? decodeDamagedUtf8(bytes, unread) : decodeUtf8(bytes);
        break;
    case Encoding::Utf8Bom:
        decoded.text = found.unread ? decodeDamagedUtf8(QByteArrayView(bytes).sliced(3), unread)
                                    : decodeUtf8(QByteArrayView(bytes).sliced(3));
        break;
    case Encoding::Utf16LE:
        decoded.text = decodeUtf16(QByteArrayView(bytes).sliced(2), false);
        break;
    case Encoding::Utf16BE:
        decoded.text = decodeUtf16(QByteArrayView(bytes).sliced(2), true);
        break;
    case Encoding::ShiftJis:
    case Encoding::EucJp:
        break;
    case Encoding::Latin1:
        decoded.text = QString::fromLatin1(bytes);
        break;
    case Encoding::Iso2022Jp:
    case Encoding::ShiftJis2004:
    case Encoding::EucJis2004:
        decoded.text = std::move(found.text);
        break;
    }
    FileCodeNotes notes;
    const auto note = [&](char16_t u, quint32 code) { notes.note(u, code); };
    const auto noteAgain = [&](char16_t u, quint32 code) { notes.noteAgain(u, code); };
    UnreadBytes unreadAgain;  // the same as unread: the second pass must read the same way
    if (found.encoding == Encoding::ShiftJis) {
        decoded.text = decodeShiftJis(bytes, found.units, jisTables(), note,
                                      found.unread ? &unread : nullptr);
        if (notes.mixed())
            decodeShiftJis(bytes, found.units, jisTables(), noteAgain,
                           found.unread ? &unreadAgain : nullptr);
    } else if (found.encoding == Encoding::EucJp) {
        decoded.text = decodeEucJp(bytes, found.units, jisTables(), note,
                                   found.unread ? &unread : nullptr);
        if (notes.mixed())
            decodeEucJp(bytes, found.units, jisTables(), noteAgain,
                        found.unread ? &unreadAgain : nullptr);
    }
    decoded.looksBinary = decoded.text.contains(QChar(u'\0'));
    const UnreadBytes marks = marksOf(decoded.text, unread);
    unifyLineBreaks(decoded);
    decoded.fileCodes = notes.list(decoded.text);
    keepUnreadBytes(decoded, marks);
    if (found.encoding == Encoding::Iso2022Jp) {
        decoded.fileCodes.escapes = jisEscapesOf(bytes);
        decoded.fileCodes.jisText = decoded.text;
        decoded.fileCodes.jisBytes = bytes;
    }
    return decoded;
}

EncodeResult encode(const QString &text, Encoding encoding, LineEnding lineEnding,
                    const FileCodes &fileCodes)
{
    using Status = EncodeResult::Status;
    const bool twoCodes = encoding == Encoding::ShiftJis || encoding == Encoding::EucJp;
    // A line of an ISO-2022-JP file may hold escapes alone, which read as text where no other
    // line goes into Japanese: then the text is written again without the file's lines.
    const bool jisLines = encoding == Encoding::Iso2022Jp && (fileCodes.escapes & JisFile);
    Status failure = Status::CannotHold;
    for (bool seconds : {false, true}) {
        if (seconds && !twoCodes && !jisLines)
            break;
        std::optional<QByteArray> bytes = encodeIn(text, encoding, lineEnding, fileCodes, seconds);
        if (!bytes)
            break;
        failure = Status::ReadsAsOther;
        // The Unicode encodings and Latin-1 are read exactly as they are written: found as
        // what they are, they give the text back, and they have no second codes to note. Bytes
        // written back unread are read back to be sure they stayed apart.
        const bool unreadBytes = (encoding == Encoding::Utf8 || encoding == Encoding::Utf8Bom)
                                 && holdsUnreadBytes(fileCodes);
        if (!usesJisTables(encoding) && encoding != Encoding::Iso2022Jp && !unreadBytes) {
            const Encoding readAs = detect(*bytes).encoding;
            if (sameFamily(readAs, encoding) || (readAs == Encoding::Utf8 && isAscii(*bytes)))
                return {Status::Ok, *std::move(bytes), encoding, {}};
            break;
        }
        DecodedText back = decode(*bytes);
        if (readsBack(back, *bytes, text, encoding)) {
            // The file's escapes and lines stay what the next save writes with, whether or not
            // this text needed them; so do its usual codes.
            if (encoding == Encoding::Iso2022Jp && fileCodes.escapes)
                return {Status::Ok, *std::move(bytes), encoding, fileCodes};
            FileCodes written = twoCodes ? keptThroughSave(fileCodes, std::move(back.fileCodes),
                                                           back.text)
                                         : std::move(back.fileCodes);
            return {Status::Ok, *std::move(bytes), encoding, std::move(written)};
        }
    }
    return inUtf8(text, lineEnding, failure);
}

} // namespace TextCodec
