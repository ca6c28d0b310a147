#pragma once

// Reading: which encoding a file's bytes are in. A part of TextCodec, included only by its own
// files.

#include "editor/model/TextCodec.h"

#include <QByteArrayView>

#include <utility>
#include <vector>

namespace TextCodec {

inline const QByteArrayView utf8Bom("\xEF\xBB\xBF", 3);
inline const QByteArrayView utf16LEBom("\xFF\xFE", 2);
inline const QByteArrayView utf16BEBom("\xFE\xFF", 2);

bool isAscii(QByteArrayView bytes);

// Windows-1252's characters for the bytes 0x80-0x9F; 0 for the five it leaves undefined (81 8D
// 8F 90 9D), which are unread bytes. The bytes from 0xA0 on are Latin-1's.
inline constexpr char16_t windows1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The character a Windows-1252 byte reads as, or 0 where the byte is unread.
inline char16_t windows1252At(uchar c)
{
    return c >= 0x80 && c < 0xA0 ? windows1252High[c - 0x80] : char16_t(c);
}

struct Detection
{
    Encoding encoding = Encoding::Windows1252;
    qsizetype units = 0;  // for Shift_JIS and EUC-JP
    QString text = {};    // for the encodings converted whole
    qsizetype unread = 0;  // bytes the encoding cannot read (UTF-8, Shift_JIS and EUC-JP)
    // For damaged ISO-2022-JP: where in the text each byte it could not read stands, with it.
    std::vector<std::pair<qsizetype, quint32>> unreadAt = {};
};

Detection detect(QByteArrayView bytes);
// The bytes read as detect() found them.
DecodedText decodeDetected(const QByteArray &bytes, Detection found);

// The bytes read in the encoding whatever detection would say: UTF-8 (with its mark where the
// encoding has one and the bytes begin with it), Shift_JIS or EUC-JP with each byte that begins
// no character one U+FFFD, UTF-16 after its mark with an odd last byte one U+FFFD, Windows-1252,
// ISO-2022-JP and the JIS X 0213 encodings; bytes that hold no text of the encoding at all (no
// UTF-16 mark, what the converter cannot read) as decode() reads them.
DecodedText decodeAs(const QByteArray &bytes, Encoding encoding);

} // namespace TextCodec
