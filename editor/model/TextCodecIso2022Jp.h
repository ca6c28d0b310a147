#pragma once

// ISO-2022-JP written line by line as its file was. A part of TextCodec, included only by its
// own files.

#include "editor/model/TextCodec.h"

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace TextCodec {

std::optional<QByteArray> encodeJisFile(QStringView text, LineEnding ending,
                                        const FileCodes &fileCodes);

} // namespace TextCodec
