#pragma once

// Writing: where the writers put their bytes. A part of TextCodec, included only by its own
// files.

#include <QtGlobal>

namespace TextCodec {

// ---------------------------------------------------------------------------------------------
// Writing: each encoder runs twice over the text, once to count the bytes and once to fill
// a buffer of exactly that size, so a large text is never held twice over. Where the size can be
// told faster (UTF-8 and Windows-1252 with no unread bytes to put back), one pass fills it.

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

// Fills a buffer whose size was told beforehand, in one pass; where more bytes come, they are
// dropped and the pass is to be made again the usual way.
struct BoundedFillSink
{
    char *at;
    char *end;
    bool over = false;
    qsizetype unheldAt = -1;
    void put(char c)
    {
        if (at < end)
            *at++ = c;
        else
            over = true;
    }
};

} // namespace TextCodec
