#pragma once

// Reading: which encoding a file's bytes are in. A part of TextCodec, included only by its own
// files.

#include "editor/model/TextCodec.h"

#include <QByteArrayView>

namespace TextCodec {

inline const QByteArrayView utf8Bom("\xEF\xBB\xBF", 3);
inline const QByteArrayView utf16LEBom("\xFF\xFE", 2);
inline const QByteArrayView utf16BEBom("\xFE\xFF", 2);

bool isAscii(QByteArrayView bytes);

struct Detection
{
    Encoding encoding = Encoding::Windows1252;
    qsizetype units = 0;  // for Shift_JIS and EUC-JP
    QString text = {};    // for the encodings converted whole
    qsizetype unread = 0;  // bytes the encoding cannot read (UTF-8, Shift_JIS and EUC-JP)
};

Detection detect(QByteArrayView bytes);

// The bytes read as UTF-8 (with its mark where the encoding has one and the bytes begin with it),
// Shift_JIS, EUC-JP or Windows-1252 whatever detection would say, each byte that begins no
// character one U+FFFD; other encodings as decode() reads them.
DecodedText decodeAs(const QByteArray &bytes, Encoding encoding);

} // namespace TextCodec
