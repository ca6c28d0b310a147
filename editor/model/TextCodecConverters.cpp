#include "editor/model/TextCodecConverters.h"

#include "editor/model/TextCodecTables.h"

#include <QSysInfo>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

namespace TextCodec {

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
                const char16_t read = reader.decodeOne(in, sizeof in);
                t->decode[size_t((b1 - 0x21) * 94 + b2 - 0x21)] = read;
                if (u >= 0x80 && u == read && !t->encode[u])
                    t->encode[u] = quint16(b1 << 8 | b2);
            }
        }
        // Row 13 is Shift_JIS's lead byte 0x87 in the Windows table.
        const JisTables &sjis = jisTables();
        for (int b2 = 0x21; b2 <= 0x7E; ++b2) {
            const char16_t u = sjis.sjisDecode[0x87 << 8 | (b2 + (b2 < 0x60 ? 0x1F : 0x20))];
            char16_t &read = t->decode[size_t((0x2D - 0x21) * 94 + b2 - 0x21)];
            if (u < 0x80 || read)
                continue;
            read = u;
            if (!t->row13[u])
                t->row13[u] = quint16(0x2D00 | b2);
        }
        return t;
    }();
    return *table;
}

std::optional<QString> readIso2022Jp(QByteArrayView bytes)
{
    enum class Set { Ascii, Roman, Kana, Kanji };
    static constexpr std::pair<const char *, Set> escapes[] = {
        {"\x1b(B", Set::Ascii}, {"\x1b(J", Set::Roman}, {"\x1b(I", Set::Kana},
        {"\x1b$@", Set::Kanji}, {"\x1b$B", Set::Kanji}};
    const JisX0208Table &t = jisX0208();
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    Set set = Set::Ascii;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c == 0x1b) {
            const auto escape = std::find_if(std::begin(escapes), std::end(escapes), [&](auto e) {
                return bytes.sliced(i).startsWith(QByteArrayView(e.first));
            });
            if (escape == std::end(escapes))
                return std::nullopt;
            set = escape->second;
            i += qsizetype(std::strlen(escape->first));
            continue;
        }
        if (c >= 0x80)
            return std::nullopt;
        // Control bytes are themselves in every set.
        if (c < 0x21 || c == 0x7F || set == Set::Ascii) {
            text.append(QChar(c));
            ++i;
        } else if (set == Set::Roman) {
            text.append(c == '\\' ? QChar(0xA5) : c == '~' ? QChar(0x203E) : QChar(c));
            ++i;
        } else if (set == Set::Kana) {
            if (c > 0x5F)
                return std::nullopt;
            text.append(QChar(0xFF61 + c - 0x21));
            ++i;
        } else {
            if (i + 1 >= n || p[i + 1] < 0x21 || p[i + 1] > 0x7E)
                return std::nullopt;
            const char16_t u = t.decode[size_t((c - 0x21) * 94 + p[i + 1] - 0x21)];
            if (!u)
                return std::nullopt;
            text.append(QChar(u));
            i += 2;
        }
    }
    return text;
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

} // namespace TextCodec
