#!/usr/bin/env python3
"""Writes editor/model/TextCodecFrequency.cpp: how often each kana, kanji and Japanese symbol
appears in real Japanese text, as a class 1 (rare) to 15 (most frequent), from the Japanese
Rust by Example pages that rustup installs and Vim's Japanese tutor and messages (texts other
than the detection bench's corpora).
Then, from those, the Japanese manual pages (manpages-ja) and the words of the MeCab IPA
dictionary (mecab-ipadic), how many bits each character costs in Japanese text, and which
half-width katakana follow each other: kana pairs counted in hiragana and katakana alike, as
half-width katakana, voiced marks apart.
And which kanji pairs Japanese writes side by side: from the running texts above but the manual
pages, GnuPG's Japanese help and the words of the JUMAN dictionary (mecab-jumandic-utf8).
Usage: scripts/japanese-frequency.py [html-dir] > editor/model/TextCodecFrequency.cpp"""
import collections, glob, gzip, html, math, os, re, sys, unicodedata

root = sys.argv[1] if len(sys.argv) > 1 else os.path.expanduser(
    "~/.rustup/toolchains/stable-x86_64-unknown-linux-gnu/share/doc/rust/html/rust-by-example/ja")
counts = collections.Counter()
texts = []
for path in sorted(glob.glob(os.path.join(root, "**", "*.html"), recursive=True)):
    text = open(path, encoding="utf-8", errors="replace").read()
    text = re.sub(r"<(script|style|pre|code)\b.*?</\1>", " ", text, flags=re.S)
    text = html.unescape(re.sub(r"<[^>]+>", " ", text))
    texts.append(text)
    for ch in text:
        try:
            ch.encode("euc-jp")
        except UnicodeEncodeError:
            continue
        if ord(ch) >= 0x3000:
            counts[ch] += 1
vim = "/usr/share/vim/vim90"
for path in [vim + "/tutor/tutor.ja.utf-8", vim + "/lang/ja/LC_MESSAGES/vim.mo"]:
    if os.path.exists(path):
        texts.append(open(path, "rb").read().decode("utf-8", errors="replace"))
        for ch in texts[-1]:
            try:
                ch.encode("euc-jp")
            except UnicodeEncodeError:
                continue
            if ord(ch) >= 0x3000:
                counts[ch] += 1

pairTexts = list(texts)
for path in sorted(glob.glob("/usr/share/man/ja/**/*.gz", recursive=True)):
    texts.append(gzip.open(path).read().decode("utf-8", errors="replace"))

# Bits each character costs: -log2 of its share, half from the running texts, half from the
# words of the MeCab IPA dictionary (each word's characters once, which brings in the kanji of
# names and of everyday words that manuals seldom use).
def share(counter):
    total = sum(counter.values())
    return {ch: n / total for ch, n in counter.items()}

def japanese(ch):
    try:
        ch.encode("euc-jp")
    except UnicodeEncodeError:
        return False
    return ord(ch) >= 0x3000

running = collections.Counter(ch for text in texts for ch in text if japanese(ch))
lexicon = collections.Counter()
for path in sorted(glob.glob("/usr/share/mecab/dic/ipadic/*.csv")):
    for row in open(path, encoding="euc-jp", errors="replace"):
        lexicon.update(ch for ch in row.split(",", 1)[0] if japanese(ch))
inText, inWords = share(running), share(lexicon)
bits = sorted((ord(ch), round(-math.log2((inText.get(ch, 0) + inWords.get(ch, 0)) / 2)))
              for ch in set(inText) | set(inWords))

# Half-width katakana pairs: 0 stands for the edge of a run of kana, 1-63 for U+FF61-U+FF9F.
half = {unicodedata.normalize("NFKC", chr(c)): c - 0xFF60 for c in range(0xFF61, 0xFFA0)}
def countPairs(texts):
    pairs = [[0] * 64 for _ in range(64)]
    for text in texts:
        prev = 0
        for ch in text:
            if 0x3041 <= ord(ch) <= 0x3096:
                ch = chr(ord(ch) + 0x60)
            units = [half.get(u) for u in unicodedata.normalize("NFD", ch)]
            if ord(ch) < 0x3000 or None in units:
                if prev:
                    pairs[prev][0] += 1
                prev = 0
                continue
            for u in units:
                pairs[prev][u] += 1
                prev = u
        if prev:
            pairs[prev][0] += 1
    return pairs

# A quarter from the running texts, three quarters from the readings of the dictionary's words
# (each once): words written in half-width kana are names and words, seldom prose.
readings = []
for path in sorted(glob.glob("/usr/share/mecab/dic/ipadic/*.csv")):
    for row in open(path, encoding="euc-jp", errors="replace"):
        fields = row.rstrip("\n").split(",")
        if len(fields) > 11:
            readings.append(fields[11])
fromText, fromWords = countPairs(texts), countPairs(readings)
pairBits = []
for textRow, wordRow in zip(fromText, fromWords):
    inText, inWords = sum(textRow) + 32, sum(wordRow) + 32
    pairBits.append([min(31, round(-math.log2((t + 0.5) / inText / 4 + (w + 0.5) / inWords * 3 / 4)))
                     for t, w in zip(textRow, wordRow)])

# Kanji pairs that Japanese writes side by side, from texts the detection bench's corpora do not
# draw from (not the IPA dictionary, the manual pages or the Japanese message catalogues).
for path in ["/usr/share/gnupg/help.ja.txt"]:
    if os.path.exists(path):
        pairTexts.append(open(path, encoding="utf-8", errors="replace").read())
# And the words of the JUMAN dictionary (mecab-jumandic-utf8), a word list made apart from the IPA
# one, each once.
if not glob.glob("/usr/share/mecab/dic/juman/*.csv"):
    sys.exit("japanese-frequency.py: install mecab-jumandic-utf8 first")
for path in sorted(glob.glob("/usr/share/mecab/dic/juman/*.csv")):
    pairTexts += [row.split(",", 1)[0] for row in open(path, encoding="utf-8", errors="replace")]
def isKanji(ch):
    return 0x4E00 <= ord(ch) <= 0x9FFF
kanjiPairs = sorted(set((ord(a) << 16) | ord(b) for text in pairTexts for a, b in zip(text, text[1:])
                        if isKanji(a) and isKanji(b)))

top = counts.most_common(4000)
most = top[0][1]
rows = []
for ch, n in top:
    # 15 for the most frequent, one class down for each halving.
    rows.append((ord(ch), max(1, 15 - int(math.log2(most / n)))))
rows.sort()

def printWrapped(items):
    """The items of a C array, as many to a line as fit in 98 columns."""
    line = "   "
    for item in items:
        if len(line) + len(item) > 98:
            print(line)
            line = "   "
        line += item
    print(line)

print("// Generated by scripts/japanese-frequency.py from the Japanese Rust by Example pages and")
print("// Vim's Japanese tutor and messages: how often each character appears in Japanese, 1 to 15;")
print("// with the Japanese manual pages and the MeCab IPA dictionary's words, the bits each")
print("// character costs and which half-width katakana follow each other.")
print('#include "editor/model/TextCodecFrequency.h"')
print()
print("#include <algorithm>")
print("#include <iterator>")
print()
print("namespace TextCodec {")
print()
print("const FrequencyEntry japaneseFrequency[] = {")
printWrapped((" {0x%04x, %d}," % row for row in rows))
print("};")
print()
print("const std::size_t japaneseFrequencySize = std::size(japaneseFrequency);")
print()
print("int japaneseFrequencyOf(char16_t c)")
print("{")
print("    const FrequencyEntry *end = japaneseFrequency + japaneseFrequencySize;")
print("    const FrequencyEntry *at = std::lower_bound(")
print("        japaneseFrequency, end, c, [](const FrequencyEntry &e, char16_t u) { return e.code < u; });")
print("    return at != end && at->code == c ? at->frequency : 0;")
print("}")
print()
print()
print("const FrequencyEntry japaneseBits[] = {")
printWrapped((" {0x%04x, %d}," % row for row in bits))
print("};")
print()
print("int japaneseBitsOf(char16_t c)")
print("{")
print("    const FrequencyEntry *end = std::end(japaneseBits);")
print("    const FrequencyEntry *at = std::lower_bound(")
print("        japaneseBits, end, c, [](const FrequencyEntry &e, char16_t u) { return e.code < u; });")
print("    return at != end && at->code == c ? at->frequency : 0;")
print("}")
print()
print("const unsigned char halfwidthKanaPairBits[64][64] = {")
for row in pairBits:
    print("    {" + ", ".join(str(b) for b in row) + "},")
print("};")
print()
print("const unsigned kanjiPairs[] = {")
printWrapped((" 0x%08x," % pair for pair in kanjiPairs))
print("};")
print()
print("bool kanjiPairWritten(char16_t first, char16_t second)")
print("{")
print("    const unsigned pair = unsigned(first) << 16 | second;")
print("    return std::binary_search(std::begin(kanjiPairs), std::end(kanjiPairs), pair);")
print("}")
print()
print("} // namespace TextCodec")
