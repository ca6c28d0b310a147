#pragma once

// Writing: where the writers put their bytes. A part of TextCodec, included only by its own
// files.

#include <QtGlobal>

namespace TextCodec {

// ---------------------------------------------------------------------------------------------
// Writing: each encoder runs twice over the text, once to count the bytes and once to fill
// a buffer of exactly that size, so a large text is never held twice over.

struct CountSink
{
    qsizetype size = 0;
    qsizetype unheldAt = -1;  // the place of the first character the writer has no code for
    void put(char) { ++size; }
};

struct FillSink
{
    char *at;
    void put(char c) { *at++ = c; }
};

} // namespace TextCodec
