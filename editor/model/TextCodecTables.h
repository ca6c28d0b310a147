#pragma once

// The Japanese code tables: Shift_JIS and EUC-JP both ways, read once from the C library. A
// part of TextCodec, included only by its own files.

#include <QtGlobal>

#include <vector>

namespace TextCodec {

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

inline bool isEucByte(int c) { return c >= 0xA1 && c <= 0xFE; }

inline char16_t eucAt(const JisTables &t, quint32 code)
{
    return code > 0xFFFF ? t.eucDecode3[code & 0xFFFF] : t.eucDecode[code];
}

const JisTables &jisTables();

} // namespace TextCodec
