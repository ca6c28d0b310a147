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

// How many bits each character costs in Japanese text (-log2 of its share), by code; 0 for one
// seldom or never met.
extern const FrequencyEntry japaneseBits[];
int japaneseBitsOf(char16_t c);

// How many bits each half-width katakana costs after another: [before][after], 1-63 for
// U+FF61-U+FF9F, 0 for the edge of a run of them (before its first, after its last).
extern const unsigned char halfwidthKanaPairBits[64][64];

// Whether Japanese running text writes the two kanji side by side.
bool kanjiPairWritten(char16_t first, char16_t second);

} // namespace TextCodec
