#pragma once

#include "editor/model/TextCodec.h"

#include <QStringList>

#include <optional>

// The encodings a user names for a text, by name: in the open dialog, for reading a document
// again, and in the save dialog.
namespace EncodingChoice {

// The name the program shows for an encoding ("Shift_JIS", "UTF-8 (BOM)").
QString nameOf(TextCodec::Encoding encoding);

// 自動判別 (detection), then UTF-8, Shift_JIS, EUC-JP, ISO-2022-JP, Windows-1252 and UTF-16.
QStringList forReading();
// The encoding of a row of forReading(); nothing for detection.
std::optional<TextCodec::Encoding> readingAt(int row);
// The row of forReading() that reads a text of the encoding (its JIS X 0213 form, either order
// of UTF-16, with or without a mark).
int readingRowOf(TextCodec::Encoding encoding);

// A text's own encoding first, then those of the list it is not in.
QStringList forWriting(TextCodec::Encoding own);
TextCodec::Encoding writingAt(TextCodec::Encoding own, int row);

} // namespace EncodingChoice
