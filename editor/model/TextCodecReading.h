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

// The bytes read in the encoding whatever detection would say: UTF-8 (with its mark where the
// encoding has one and the bytes begin with it), Shift_JIS or EUC-JP with each byte that begins
// no character one U+FFFD, UTF-16 after its mark with an odd last byte one U+FFFD, Windows-1252,
// ISO-2022-JP and the JIS X 0213 encodings; bytes that hold no text of the encoding at all (no
// UTF-16 mark, what the converter cannot read) as decode() reads them.
DecodedText decodeAs(const QByteArray &bytes, Encoding encoding);

} // namespace TextCodec
