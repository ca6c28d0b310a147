#pragma once

#include <cstddef>

namespace TextCodec {

struct FrequencyEntry
{
    char16_t code;
    unsigned char frequency;
};

// The characters Japanese text is mostly made of, by code, with how often each appears: 1
// (seldom) to 15 (most often).
extern const FrequencyEntry japaneseFrequency[];
extern const std::size_t japaneseFrequencySize;

// How often the character appears in Japanese text, 1 to 15; 0 for one that is not among them.
int japaneseFrequencyOf(char16_t c);

} // namespace TextCodec
