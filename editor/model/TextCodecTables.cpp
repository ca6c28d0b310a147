#include "editor/model/TextCodecTables.h"

#include "editor/model/TextCodecConverters.h"

#include <memory>

namespace TextCodec {

namespace {

// ---------------------------------------------------------------------------------------------
// Japanese code tables, taken once from the C library's converters. Lookups in flat tables are
// what make a strict check of a 20 MB file cheap, and they let us choose the mappings.

bool isSjisLead(int c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isSjisTrail(int c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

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

} // namespace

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

} // namespace TextCodec
