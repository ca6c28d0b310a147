#include "editor/model/TextCodecReading.h"

#include "editor/model/TextCodecConverters.h"
#include "editor/model/TextCodecFrequency.h"
#include "editor/model/TextCodecTables.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace TextCodec {

namespace {

// ---------------------------------------------------------------------------------------------
// Reading

bool startsWith(QByteArrayView bytes, QByteArrayView prefix) { return bytes.startsWith(prefix); }

// Advances over plain ASCII eight bytes at a time.
qsizetype skipAscii(const uchar *p, qsizetype i, qsizetype n)
{
    while (n - i >= 8) {
        quint64 word;
        std::memcpy(&word, p + i, 8);
        if (word & 0x8080808080808080ULL)
            break;
        i += 8;
    }
    while (i < n && p[i] < 0x80)
        ++i;
    return i;
}

// The length of the character beyond ASCII that starts at p[i], or 0 where none does. RFC 3629:
// no overlong forms, no surrogates, nothing above U+10FFFF, nothing cut off.
int utf8Length(const uchar *p, qsizetype i, qsizetype n)
{
    const uchar c = p[i];
    const auto cont = [&](qsizetype k) { return i + k < n && (p[i + k] & 0xC0) == 0x80; };
    if (c >= 0xC2 && c <= 0xDF)
        return cont(1) ? 2 : 0;
    if (c >= 0xE0 && c <= 0xEF) {
        if (!cont(1) || !cont(2) || (c == 0xE0 && p[i + 1] < 0xA0)
            || (c == 0xED && p[i + 1] >= 0xA0))
            return 0;
        return 3;
    }
    if (c >= 0xF0 && c <= 0xF4) {
        if (!cont(1) || !cont(2) || !cont(3) || (c == 0xF0 && p[i + 1] < 0x90)
            || (c == 0xF4 && p[i + 1] >= 0x90))
            return 0;
        return 4;
    }
    return 0;
}

// UTF-8 cut inside its last character: whole up to a start of a character that the end cuts
// off, after at least two characters of three bytes or more (Japanese is written so), which
// Shift_JIS and EUC-JP text forms only by chance. The bytes cut off, or 0 where it is not.
qsizetype utf8CutAtEnd(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    int long3 = 0;
    while ((i = skipAscii(p, i, n)) < n) {
        const int length = utf8Length(p, i, n);
        if (!length)
            break;
        long3 += length >= 3;
        i += length;
    }
    const qsizetype rest = n - i;
    if (rest == 0 || rest > 3 || long3 < 2)
        return 0;
    const uchar lead = p[i];
    const int needed = lead >= 0xC2 && lead <= 0xDF ? 2
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                       : 0;
    if (rest >= needed)
        return 0;
    for (qsizetype k = i + 1; k < n; ++k) {
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    }
    return rest;
}

bool isAsciiLetter(uchar c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

bool isStrictUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while ((i = skipAscii(p, i, n)) < n) {
        const int length = utf8Length(p, i, n);
        if (!length)
            return false;
        i += length;
    }
    return true;
}

// Whether strict UTF-8 reads as text only by chance: all its characters are of two bytes, and a
// word of them that stands apart from Latin letters is not how any script is written (a C1
// control, a character of the blocks that text seldom uses, a combining mark with nothing to
// combine with, or two scripts in one word: "Ǯ", "ˮʸ", "ж޷", "ӳĳ"). Two Japanese characters
// read as UTF-8 make such words; Greek, Cyrillic or accented Latin words stay UTF-8.
bool utf8ByChance(QByteArrayView bytes)
{
    // Only a short text forms UTF-8 by chance.
    constexpr qsizetype Short = 256;
    if (bytes.size() > Short)
        return false;
    enum Script { None, Latin, Greek, Cyrillic, Armenian, Hebrew, Arabic };
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    bool byChance = false;
    Script script = None;
    bool odd = false;
    qsizetype start = -1;
    const auto endWord = [&](qsizetype end) {
        const bool inLatinWord = (start > 0 && isAsciiLetter(p[start - 1]))
                                 || (end < n && isAsciiLetter(p[end]));
        byChance = byChance || (odd && !inLatinWord);
        script = None;
        odd = false;
        start = -1;
    };
    qsizetype i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            if (start >= 0)
                endWord(i);
            ++i;
            continue;
        }
        if (utf8Length(p, i, n) != 2)
            return false;
        const char16_t u = char16_t((p[i] & 0x1F) << 6 | (p[i + 1] & 0x3F));
        Script is = None;
        if (u < 0xA0 || (u >= 0x180 && u < 0x300) || (u >= 0x500 && u < 0x530) || u >= 0x700)
            odd = true;
        else if (u >= 0x300 && u < 0x370)
            odd = odd || start < 0;
        else if (u >= 0xC0 && u < 0x180 && u != 0xD7 && u != 0xF7)
            is = Latin;
        else if (u >= 0x370 && u < 0x400)
            is = Greek;
        else if (u >= 0x400 && u < 0x500)
            is = Cyrillic;
        else if (u >= 0x530 && u < 0x590)
            is = Armenian;
        else if (u >= 0x590 && u < 0x600)
            is = Hebrew;
        else if (u >= 0x600)
            is = Arabic;
        if (is != None) {
            odd = odd || (script != None && script != is);
            script = is;
        }
        if (start < 0)
            start = i;
        i += 2;
    }
    if (start >= 0)
        endWord(n);
    return byChance;
}

bool isSmallLetter(int c) { return c >= 'a' && c <= 'z'; }

// UTF-8 read but for the bytes that begin no character: each of those is one unread byte, and
// reading goes on at the next.
struct Utf8Scan
{
    qsizetype characters = 0;  // beyond ASCII, read
    qsizetype unread = 0;
    // Of the characters, those Latin-1 text does not form: it meets a UTF-8 sequence only by
    // chance, where a letter stands before symbols ("é »", "»ß«"). Sure are those with a byte it
    // has no use for (C1, 0x80-0x9F), those that begin with "Â", "Ã", "Ä" or "Å" (which it would
    // show as "Ã©" or "Å¡"), and U+FFFD ("ï¿½").
    qsizetype sure = 0;
    qsizetype c1 = 0;  // of those, the ones with a C1 byte
    // Of the characters, those that are text of some script where they stand (inScript): the
    // only ones that vouch for unread bytes beside them.
    qsizetype real = 0;
    // Runs of unread bytes side by side (a character that lost a byte leaves its others as one),
    // and of those, the runs that hold a byte that reads as damaged Western UTF-8.
    qsizetype unreadRuns = 0;
    qsizetype signRuns = 0;
    // Of the characters, those that stand as Western text has them: a letter of the European
    // languages written in Latin (and Romanian's "ș" and "ț") with an ASCII letter beside it
    // ("Fallé", "Straße"), or beside a letter that has one ("Tomáš"), or standing as a word
    // ("è", "à"); punctuation beside a letter, a digit or a space ("«fstat»", "© 2000",
    // "don’t", "10 €", "5101,49€"); no unread byte on either side. Half-width katakana read as UTF-8 form such a
    // character seldom, and mostly between bytes that begin none.
    qsizetype western = 0;
    // Characters of three bytes or four, which half-width katakana never form.
    qsizetype longer = 0;
    // Of the unread bytes, those that are how Western UTF-8 missing a byte reads:
    // - a lead "Â", "Ã", "Ä", "Å" or "È" alone right after a small letter ("FallÃ",
    //   "dÃplacement", "MichaÅ"); "Â" or "Ã" between a letter and a small one ("JÃrgen"),
    //   ending the text after a letter but for a word in capitals ("Author: SÃ"), or as a word
    //   ("non Ã un"); "Ã" before a letter at a word's start ("Ãbergeben", "l'Ãtiquette",
    //   "ÃBERSICHT"); "Â" glued to a full stop or a comma before a letter ("4.7.ÂClient");
    // - a second byte alone between a letter and a small one ("d©placement", "F¼r"), at a
    //   word's start before a small letter ("©tait"), or a sign no word ends with after a small
    //   letter ("est¡", "ik¤");
    // - a quote or a dash of three bytes a byte short inside a word ("lâ™ordre", "d€™album"),
    //   or between ASCII ("[Option â¦]"), or its last two bytes alone ("[OPTION €¦]");
    // - a spacing accent as a word ("non ¨ un"), a no-break space before a space
    //   ("velocit\xa0 massima"), a soft hyphen ending a word ("aqu\xad (gran"), "º" or "ª"
    //   inside a longer word ("pºblica"), "Â" before a sign or a space, or "Â" or "â" cut at
    //   the text's end after one ("(Â 4.9)", ".IP \"Â");
    // - any byte glued to an accented letter read whole inside a word of small letters
    //   ("Standardmä\x9fig", "Schriftgr\xb6ße"), or a second byte of C1 alone inside one
    //   ("gro\x9fartige").
    // Western text puts no capital after a small letter, and no sign inside a word; but for
    // those it does put there: a no-break space between words or before a sign, a soft hyphen
    // inside a word or ending a line, "´" for an
    // apostrophe ("don´t"), "·" in Catalan ("col·lectiu"), "ª" and "º" in Spanish and
    // Portuguese ("nºs"); it ends words with "°", "®", "²", "³" ("n°", "m²") and Portuguese
    // capitals with "Ã" ("IRMÃ"), and opens words with "«", "»", "µ" ("µs"), "¡", "¿", "Â"
    // ("Âme"), "Ä" and "Å" ("Åse").
    qsizetype signs = 0;
};

// Whether the byte at p[i], which begins no UTF-8 character, is how Western UTF-8 missing a byte
// reads (see Utf8Scan::signs).
bool damagedWestern(const uchar *p, qsizetype i, qsizetype n)
{
    const uchar c = p[i];
    const int before = i > 0 ? p[i - 1] : ' ';
    const int after = i + 1 < n ? p[i + 1] : ' ';
    const bool smallAfter = isSmallLetter(after);
    const bool wordStart = before == ' ' || before == '\n' || before == '\t';
    const bool letterBefore = before < 0x80 && isAsciiLetter(uchar(before));
    // Of two accented letters in a row inside a Latin word, one that lost a byte beside one read
    // whole ("mä\x9fig", "gr\xb6ße").
    const auto latinLetterAt = [&](qsizetype k) {
        return k >= 0 && k + 1 < n && p[k] >= 0xC3 && p[k] <= 0xC5 && (p[k + 1] & 0xC0) == 0x80
               && !(p[k] == 0xC3 && (p[k + 1] == 0x97 || p[k + 1] == 0xB7));
    };
    // Small letters around them, two on one side: Shift_JIS, whose second bytes are often
    // ASCII letters, seldom strings them so.
    const auto smallAt = [&](qsizetype k) { return k >= 0 && k < n && isSmallLetter(p[k]); };
    const auto asciiLetterAt = [&](qsizetype k) { return k >= 0 && k < n && isAsciiLetter(p[k]); };
    // A second byte of C1 alone inside a word of small letters ("au\x9fer", "Mi\x9bkiewicz"):
    // what Windows-1252 shows there ("Ÿ", "›", "™", "“") is no letter of such a word; but for
    // "š", "œ", "ž", "ƒ", and the apostrophes and dashes Western text does put between letters.
    // Two letters on each side: a Shift_JIS kanji glued to Latin letters ("Unix系OS") takes the
    // letter after its lead byte as its second byte.
    if (c >= 0x81 && c <= 0x9F && smallAt(i - 1) && asciiLetterAt(i - 2) && smallAt(i + 1)
        && smallAt(i + 2) && !std::strchr("\x83\x85\x91\x92\x96\x97\x9a\x9c\x9e", c))
        return true;
    if (c <= 0xC5
        && ((latinLetterAt(i - 2) && smallAt(i - 3) && smallAt(i + 1)
             && (smallAt(i - 4) || smallAt(i + 2)))
            || (latinLetterAt(i + 1) && smallAt(i - 1) && smallAt(i + 3)
                && (smallAt(i - 2) || smallAt(i + 4)))))
        return true;
    // Quotes and dashes (E2 80 xx) a byte short inside a word: "lâ™ordre", "d€™album".
    // Or a byte short between ASCII ("[Option â¦]", "â€s"): Western text puts no sign after
    // "â".
    const bool shortBeforeAscii = i + 2 >= n || p[i + 2] < 0x80;
    // "â" ending the text after a sign or a space is one cut after its lead.
    if (c == 0xE2)
        return ((after & 0xC0) == 0x80
                && (letterBefore || (shortBeforeAscii && i > 0 && before < 0x80)))
               || (i == n - 1 && i > 0 && before < 0x80 && !letterBefore);
    if (c < 0xC0 && before == 0xE2 && after < 0x80 && i >= 2 && p[i - 2] < 0x80)
        return true;
    if (c < 0xC0 && (before == 0xE2 || (before == 0x80 && i > 1 && isAsciiLetter(p[i - 2]))))
        return after < 0x80 && isAsciiLetter(uchar(after));
    // Their last two bytes alone, "€¦" or "€“": Western text puts no sign right after the euro;
    // nor "‚¬", the euro sign's own.
    const auto tail = [&](qsizetype k) {
        return k + 1 < n && (p[k] == 0x80 || (p[k] == 0x82 && p[k + 1] == 0xAC))
               && (p[k + 1] & 0xC0) == 0x80 && (k + 2 >= n || (p[k + 2] & 0xC0) != 0x80);
    };
    if (tail(i) || (i > 0 && tail(i - 1)))
        return true;
    if (c == 0x80)
        return letterBefore && (after & 0xC0) == 0x80;
    // At the very end: a text cut inside its last letter, but for a word in capitals ("IRMÃ").
    const bool cutAfterWord =
        i == n - 1 && letterBefore && !(i > 1 && p[i - 2] >= 'A' && p[i - 2] <= 'Z');
    // No Portuguese word begins with "Ã"; "Â" comes after a space, not glued to a full stop.
    const bool signBefore = before < 0x80 && !isAsciiLetter(uchar(before))
                            && !(before >= '0' && before <= '9') && !wordStart;
    const bool letterAfter = after < 0x80 && isAsciiLetter(uchar(after));
    if (c == 0xC3 && (wordStart || signBefore) && letterAfter)
        return true;
    if (c == 0xC2 && letterAfter && std::strchr(".,;:)]", before) && before)
        return true;
    // "Â" only opens words: alone before a sign, a space or the text's end it is a character
    // that lost its second byte, or was cut ("(Â 4.9)", ".IP \"Â[").
    if (c == 0xC2 && after < 0x80 && !isAsciiLetter(uchar(after)))
        return true;
    if (c == 0xC2 || c == 0xC3)
        return isSmallLetter(before) || (letterBefore && smallAfter) || cutAfterWord
               || (wordStart && (after == ' ' || (c == 0xC3 && smallAfter)));
    // The leads of Central European and Romanian letters: "Ä", "Å", "È" in Windows-1252.
    if (c == 0xC4 || c == 0xC5 || c == 0xC8)
        return isSmallLetter(before);
    const bool wordEnd = after == ' ' || after == '\n' || i + 1 == n;
    // A spacing accent ("¨", "ˆ", "˜", "¯", "¸") is not written as a word of its own.
    if ((c == 0x88 || c == 0x98 || c == 0xA8 || c == 0xAF || c == 0xB8) && wordStart && wordEnd)
        return true;
    // A no-break space stands in place of a space, not before one; a soft hyphen marks a break
    // inside a word, not its end.
    if (c == 0xA0)
        return isSmallLetter(before) && after == ' ';
    if (c == 0xAD)
        return letterBefore && after != '\n' && after < 0x80 && std::strchr(" ),;]", after);
    // "ª" and "º" end abbreviations ("nº", "nºs"), not stand inside a longer word.
    if (c == 0xAA || c == 0xBA)
        return smallAfter && i + 2 < n && isSmallLetter(p[i + 2]);
    if (c < 0xA1 || c > 0xBF || c == 0xB4 || c == 0xB7)
        return false;
    // Signs no Western word ends with.
    static constexpr uchar neverAfterLetter[] = {0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8,
                                                 0xA9, 0xAC, 0xAF, 0xB1, 0xB6, 0xB8, 0xBC, 0xBD,
                                                 0xBE, 0xBF};
    if (isSmallLetter(before)
        && std::find(std::begin(neverAfterLetter), std::end(neverAfterLetter), c)
               != std::end(neverAfterLetter))
        return true;
    const bool opens = c == 0xA1 || c == 0xBF || c == 0xAB || c == 0xBB || c == 0xB5;  // ¡ ¿ « » µ
    return smallAfter && (letterBefore || (wordStart && !opens));
}

// Whether the UTF-8 character of `length` bytes at p[i] stands as Western text has it (see
// Utf8Scan::western); `afterCharacter`: a character read ends right before it.
bool standsAsWestern(const uchar *p, qsizetype i, int length, qsizetype n, bool afterCharacter)
{
    if (length > 3)
        return false;
    const int u = length == 2 ? (p[i] & 0x1F) << 6 | (p[i + 1] & 0x3F)
                              : (p[i] & 0x0F) << 12 | (p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
    const qsizetype j = i + length;
    const bool readBefore = i == 0 || p[i - 1] < 0x80 || afterCharacter;
    // A character cut off at the end is read as far as it goes.
    const bool cutAfter = (j == n - 1 && p[j] >= 0xC2)
                          || (j == n - 2 && p[j] >= 0xE0 && (p[j + 1] & 0xC0) == 0x80);
    // A letter beside one that lost a byte (see damagedWestern) stands as read.
    const bool damagedAfter = length == 2 && j < n && p[j] >= 0x80 && utf8Length(p, j, n) == 0
                              && damagedWestern(p, j, n);
    const bool readAfter =
        j >= n || p[j] < 0x80 || utf8Length(p, j, n) > 0 || cutAfter || damagedAfter;
    const bool damagedBefore = !readBefore && length == 2 && damagedWestern(p, i - 1, n);
    if ((!readBefore && !damagedBefore) || !readAfter)
        return false;
    const auto isLetter = [](int c) {
        return (c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7) || (c >= 0x218 && c <= 0x21B);
    };
    const bool letterBeside = (i > 0 && isAsciiLetter(p[i - 1])) || (j < n && isAsciiLetter(p[j]))
                              || damagedBefore || damagedAfter;
    const bool spaceBefore = i > 0 && p[i - 1] == ' ', spaceAfter = j < n && p[j] == ' ';
    if (isLetter(u)) {
        // Of two letters in a row, each stands beside the ASCII letter the other touches.
        const bool latinBefore = afterCharacter && i >= 3 && p[i - 2] >= 0xC2 && p[i - 2] <= 0xDF
                                 && isLetter((p[i - 2] & 0x1F) << 6 | (p[i - 1] & 0x3F))
                                 && isAsciiLetter(p[i - 3]);
        const bool latinAfter = j + 2 < n && p[j] >= 0xC2 && p[j] <= 0xDF
                                && (p[j + 1] & 0xC0) == 0x80
                                && isLetter((p[j] & 0x1F) << 6 | (p[j + 1] & 0x3F))
                                && isAsciiLetter(p[j + 2]);
        return letterBeside || latinBefore || latinAfter || (spaceBefore && spaceAfter);
    }
    // Latin-1's signs, and the quotes, dashes and signs Western text takes from beyond it.
    const bool sign = (u >= 0xA0 && u <= 0xBF) || (u >= 0x2010 && u <= 0x205E) || u == 0x20AC
                      || u == 0x2122;
    // Amounts and measures put theirs beside a digit ("18€;", "10°").
    const bool digitBeside = (i > 0 && p[i - 1] >= '0' && p[i - 1] <= '9')
                             || (j < n && p[j] >= '0' && p[j] <= '9');
    return sign && (letterBeside || digitBeside || spaceBefore || spaceAfter);
}

// Whether the UTF-8 character of `length` bytes at p[i] is text of some script where it stands:
// not a letter of a script other than Latin (Greek to NKo) glued to an ASCII letter. Windows-1252
// and Latin-1 make such characters of an accented capital or "ß" and the quote or sign after it:
// the "ß“" of "Gruß“" is an NKo letter, the "ß«" of "»Gruß«" an NKo mark.
bool inScript(const uchar *p, qsizetype i, int length, qsizetype n)
{
    if (length != 2 || ((p[i] & 0x1F) << 6 | (p[i + 1] & 0x3F)) < 0x370)
        return true;
    return !(i > 0 && isAsciiLetter(p[i - 1])) && !(i + 2 < n && isAsciiLetter(p[i + 2]));
}

Utf8Scan scanUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    Utf8Scan s;
    qsizetype i = 0;
    qsizetype readUpTo = -1;  // where the last character read ends
    bool signInRun = false;   // the run of unread bytes being read holds a sign
    while ((i = skipAscii(p, i, n)) < n) {
        if (const int length = utf8Length(p, i, n)) {
            ++s.characters;
            bool c1 = false;
            for (int k = 1; k < length; ++k)
                c1 = c1 || p[i + k] < 0xA0;
            const bool real = inScript(p, i, length, n);
            s.real += real;
            s.c1 += real && c1;
            s.sure += real
                      && (c1 || p[i] <= 0xC5
                          || (length == 3 && p[i] == 0xEF && p[i + 1] == 0xBF
                              && p[i + 2] == 0xBD));
            s.western += standsAsWestern(p, i, length, n, readUpTo == i);
            s.longer += length > 2;
            i += length;
            readUpTo = i;
        } else {
            const bool runStart = i == 0 || readUpTo == i || p[i - 1] < 0x80;
            const bool sign = damagedWestern(p, i, n);
            ++s.unread;
            s.signs += sign;
            s.unreadRuns += runStart;
            // A sign anywhere in the run counts it once.
            if (sign && (runStart || !signInRun))
                ++s.signRuns;
            signInRun = (runStart ? false : signInRun) || sign;
            ++i;
        }
    }
    return s;
}

// Rows of JIS X 0208 that ordinary Japanese text draws on: punctuation, full-width letters
// and digits, both kana, and the first-level kanji.
bool isUsualRow(int row) { return row == 1 || (row >= 3 && row <= 5) || (row >= 16 && row <= 47); }

int sjisRow(int lead, int trail)
{
    const int first = lead <= 0x9F ? (lead - 0x81) * 2 + 1 : (lead - 0xC1) * 2 + 1;
    return first + (trail >= 0x9F ? 1 : 0);
}

// The length of the Shift_JIS or EUC-JP character that starts at p[i] (not ASCII), or 0 where
// none does: then the byte alone is unread, and reading goes on at the next.
int sjisLength(const uchar *p, qsizetype i, qsizetype n, const JisTables &t)
{
    const uchar c = p[i];
    if (c >= 0xA1 && c <= 0xDF)
        return 1;
    return i + 1 < n && t.sjisDecode[c << 8 | p[i + 1]] ? 2 : 0;
}

int eucLength(const uchar *p, qsizetype i, qsizetype n, const JisTables &t)
{
    const uchar c = p[i];
    if (c == 0x8E)
        return i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF ? 2 : 0;
    if (c == 0x8F)
        return i + 2 < n && t.eucDecode3[p[i + 1] << 8 | p[i + 2]] ? 3 : 0;
    return i + 1 < n && isEucByte(c) && t.eucDecode[c << 8 | p[i + 1]] ? 2 : 0;
}

// Windows-1252 text puts its C1 bytes inside Latin words: an apostrophe or a small letter
// between ASCII letters ("n’t", "it’s", "1990’s"), an opening quote, a dash or a capital before
// a word ("“now”", "–help", "Škoda", "Œuvre", "Žižek"). In Shift_JIS they read as a kanji whose second byte is a letter,
// glued to ASCII letters, which Japanese text seldom does. Not the bytes that lead kana (0x82
// "‚", 0x83 "ƒ") or full-width letters. `afterAscii`: what stands before p[i] is ASCII (or
// nothing), not the end of another character.
bool windows1252Word(const uchar *p, qsizetype i, qsizetype n, bool afterAscii)
{
    if (i + 1 >= n || !afterAscii)
        return false;
    const uchar trail = p[i + 1];
    const bool afterLetter = i > 0 && isAsciiLetter(p[i - 1]);
    const bool beforeLetter = isAsciiLetter(trail);
    const auto smallLetter = [&](qsizetype k) {
        if (k >= n)
            return false;
        if (p[k] >= 'a' && p[k] <= 'z')
            return true;
        return (p[k] == 0x9A || p[k] == 0x9C || p[k] == 0x9E) && k + 1 < n && p[k + 1] >= 'a'
               && p[k + 1] <= 'z';
    };
    switch (p[i]) {
    case 0x92:  // ’, also before an accented letter ("l’état", "d’être"), or after a number
                // ("the 1990’s")
        if (i > 0 && p[i - 1] >= '0' && p[i - 1] <= '9')
            return trail == 's' && (i + 2 >= n || !isAsciiLetter(p[i + 2]));
        return afterLetter
               && (beforeLetter
                   || (trail >= 0xC0 && trail != 0xD7 && trail != 0xF7 && i + 2 < n
                       && isAsciiLetter(p[i + 2])));
    case 0x96: case 0x97:  // – — before a word ("–help"), or between names ("Staudt–Clausen")
        return beforeLetter && smallLetter(i + 2)
               && (!afterLetter || (trail >= 'A' && trail <= 'Z'));
    case 0x9A: case 0x9C: case 0x9E:  // š œ ž, also doubled ("apaššikielet") or accented ("Olšák")
        if (afterLetter)
            return beforeLetter || trail == 0x9A || trail == 0x9C || trail == 0x9E
                   || (trail >= 0xC0 && trail != 0xD7 && trail != 0xF7 && i + 2 < n
                       && isAsciiLetter(p[i + 2]));
        return beforeLetter && smallLetter(i + 2);
    case 0x84: case 0x91: case 0x93:  // „ ‘ “
    case 0x8A: case 0x8C: case 0x8E: case 0x9F:  // Š Œ Ž Ÿ
        return beforeLetter
               && ((afterLetter && p[i] == 0x91) || (!afterLetter && smallLetter(i + 2)));
    default:
        // A small accented letter before š œ ž, right after letters ("Mitáš", "Tomáš"): in
        // Shift_JIS a second-level kanji glued to the end of a Latin word.
        return p[i] >= 0xE0 && afterLetter && (trail == 0x9A || trail == 0x9C || trail == 0x9E);
    }
}

// Half-width voiced marks where Japanese puts them: ﾞ after ｳ, ｶ-ﾄ, ﾊ-ﾎ; ﾟ after ﾊ-ﾎ. 1 for
// a mark so placed, -1 for one that is not, 0 for another kana.
int voicedMark(uchar kana, uchar mark)
{
    if (mark == 0xDE)
        return kana == 0xB3 || (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE)
                   ? 1
                   : -1;
    if (mark == 0xDF)
        return kana >= 0xCA && kana <= 0xCE ? 1 : -1;
    return 0;
}

bool isWindows1252Letter(uchar c);

// A kanji whose lead byte is, in Windows-1252, "’" or a small letter ("š", "œ", "ž", "ß" to "ÿ")
// between letters of a Latin word ("c’è", "Dov’è", the "’s" of "wär’s", the "œu" of "écœurant",
// the "än" of "angehängt"): the word stands apart (ASCII or quotes around it), holds an ASCII
// letter that is no kanji's second byte, and puts a capital only at its start, or is all
// capitals. "’" and an accented letter ending the word are an Italian or French elision ("c’è",
// "dov’è", "jusqu’à").
// Japanese glues kanji to Latin words too ("Unix系OS"), but not with a kanji of these leads
// between letters in a word that stands so.
bool latinWordKanji(const uchar *p, qsizetype i, qsizetype n)
{
    const uchar lead = p[i];
    if (i == 0 || i + 1 >= n
        || (lead != 0x92 && lead != 0x9A && lead != 0x9C && lead != 0x9E
            && (lead < 0xE0 || lead == 0xF7)))
        return false;
    const auto letter = [&](qsizetype k) {
        return k >= 0 && k < n && (isAsciiLetter(p[k]) || isWindows1252Letter(p[k]));
    };
    const auto small = [](uchar c) {
        return (c >= 'a' && c <= 'z') || c == 0x9A || c == 0x9C || c == 0x9E
               || (c >= 0xDF && c != 0xF7);
    };
    if (!letter(i - 1) || !letter(i + 1))
        return false;
    const auto inWord = [&](qsizetype k) {
        return letter(k) || (p[k] == 0x92 && letter(k - 1) && letter(k + 1));
    };
    qsizetype start = i;
    while (start > 0 && inWord(start - 1))
        --start;
    qsizetype end = i + 2;
    while (end < n && inWord(end))
        ++end;
    static constexpr char opening[] = "\x82\x84\x91\x93\xab\xbb";
    static constexpr char closing[] = "\x85\x93\x94\xab\xbb";
    if ((start > 0 && p[start - 1] >= 0x80 && !std::strchr(opening, p[start - 1]))
        || (end < n && p[end] >= 0x80 && !std::strchr(closing, p[end])))
        return false;
    if (lead == 0x92 && p[i + 1] >= 0xC0 && end == i + 2
        && !std::strchr("cdhlmnstvCDHLMNSTV", p[i - 1])
        && !((p[i - 1] | 0x20) == 'u' && i > 1 && (p[i - 2] | 0x20) == 'q'))
        return false;
    // An ASCII letter of the word that is no kanji's second byte, read as Shift_JIS reads the
    // word from where it stands apart: the second bytes of kanji side by side ("海狸" reads as
    // "ŠC’K") make no Latin word.
    qsizetype k = start > 0 && p[start - 1] >= 0x80 ? start - 1 : start;
    if (k > 0 && p[k - 1] >= 0x80)
        return false;
    bool free = false;
    bool atKanji = false;
    while (k < end) {
        atKanji = atKanji || k == i;
        if (p[k] < 0x80)
            free = free || isAsciiLetter(p[k]);
        k += p[k] >= 0x80 && (p[k] < 0xA1 || p[k] > 0xDF) ? 2 : 1;
    }
    if (!free || !atKanji)
        return false;
    bool lower = true, upper = true;
    for (qsizetype k = start; k < end; ++k) {
        if (p[k] == 0x92)
            continue;
        upper = upper && !small(p[k]);
        lower = lower && (k == start || small(p[k]));
    }
    return lower || upper;
}

// « and » (French, German) and ¿ and ¡ (Spanish) at the start of a word, before an accented
// capital that ASCII follows: "«À bientôt»", "¿Él vino? ¡Órale!". In Shift_JIS two half-width
// kana no word begins with, in EUC-JP a kanji or a bracket glued to ASCII.
bool westernMarkBeforeCapital(const uchar *p, qsizetype i, qsizetype n, bool afterAscii)
{
    if (i + 2 >= n || !afterAscii || (i > 0 && isAsciiLetter(p[i - 1])))
        return false;
    const uchar mark = p[i], capital = p[i + 1], after = p[i + 2];
    if (mark == 0xBF || mark == 0xA1) {
        static constexpr uchar spanish[] = {0xC1, 0xC9, 0xCD, 0xD3, 0xDA, 0xD1, 0xDC};
        return std::find(std::begin(spanish), std::end(spanish), capital) != std::end(spanish)
               && after >= 'a' && after <= 'z';
    }
    if (mark == 0xAB || mark == 0xBB) {
        static constexpr uchar french[] = {0xC0, 0xC2, 0xC4, 0xC7, 0xC8, 0xC9, 0xCA, 0xCB,
                                           0xCE, 0xCF, 0xD4, 0xD6, 0xD9, 0xDB, 0xDC};
        return std::find(std::begin(french), std::end(french), capital) != std::end(french)
               && (isAsciiLetter(after) || after == ' ');
    }
    return false;
}

bool halfwidthFollows(uchar kana, uchar before);

// Runs of characters beyond ASCII, as words. Japanese where they hold a character Latin-1 text
// never forms (in Shift_JIS kana, Japanese punctuation and most kanji hold a C1 byte; in EUC-JP
// half-width kana do, and kana and Japanese punctuation need "¤", "¥" or "¡" before a letter). Else Latin where they stand
// inside a Latin word, an ASCII letter right before and after them, as "ç" of "François" or "ß"
// of "Straße" read as a kanji or a half-width kana do (in EUC-JP "ÇÃ" of "OPÇÃO" is a usual
// kanji). Else Japanese where they hold a usual character, or two different half-width kana or
// more ("¿¿" and "ÅÅ" are one kana repeated). A reading is Japanese only where its Japanese words
// hold more characters than its Latin ones.
struct Words
{
    qsizetype japanese = 0;  // characters
    qsizetype latin = 0;
    // The run being read.
    bool inRun = false;
    qsizetype length = 0;
    bool afterLetter = false;
    bool sure = false;
    bool western = false;  // holds what Western text makes of its C1 bytes or marks
    int usual = 0;
    int halfwidth = 0;
    uchar firstKana = 0;
    bool kanaVary = false;
    // Opens with a half-width kana no word begins with (a voiced mark, a small kana, a long
    // vowel): glued to a Latin word, the end of that word ("Gruß«" read as "Gruﾟｫ").
    bool opensWithMark = false;
    // Is one kana and a small vowel or ya, yu, yo after it: one syllable, which no Japanese word
    // or particle is; glued to the end of a Latin word, that word's last letter ("café" in UTF-8
    // read as "cafﾃｩ").
    bool syllable = false;

    // A character beyond ASCII at p[i].
    void character(const uchar *p, qsizetype i)
    {
        if (inRun) {
            ++length;
            return;
        }
        inRun = true;
        length = 1;
        afterLetter = i > 0 && isAsciiLetter(p[i - 1]);
        sure = false;
        western = false;
        usual = 0;
        halfwidth = 0;
        kanaVary = false;
        opensWithMark = false;
        syllable = false;
    }
    void kana(uchar c)
    {
        if (length == 1)
            opensWithMark = !halfwidthFollows(c, 0);
        syllable = length == 2 && halfwidth == 1 && c >= 0xA7 && c <= 0xAE;
        if (halfwidth++ == 0)
            firstKana = c;
        else
            kanaVary = kanaVary || c != firstKana;
    }
    void end(bool beforeLetter)
    {
        if (!inRun)
            return;
        inRun = false;
        if (western || (afterLetter && (opensWithMark || (syllable && length == 2))))
            latin += length;
        else if (sure)
            japanese += length;
        else if (afterLetter && beforeLetter)
            latin += length;
        else if (usual > 0 || (halfwidth >= 2 && kanaVary))
            japanese += length;
    }
    bool readAsJapanese() const { return japanese > latin; }
};

struct JapaneseScan
{
    qsizetype units = 0;    // UTF-16 units of the text, a U+FFFD for each unread byte
    qsizetype unusual = 0;  // characters plain Japanese text seldom holds
    qsizetype usual = 0;    // and those it is made of
    qsizetype kana = 0;     // of these, kana and Japanese punctuation
    qsizetype unread = 0;   // bytes that begin no character
    qsizetype c1Leads = 0;  // Shift_JIS characters that begin with a C1 byte
    // Characters that read as Western text's (windows1252Word, westernMarkBeforeCapital).
    qsizetype western = 0;
    qsizetype halfwidth = 0;  // half-width katakana
    // Of those in Shift_JIS, the voiced marks right after a kana that takes them ("ﾃﾞｰﾀ"), as
    // half-width Japanese is written, and those that are not.
    qsizetype kanaMarks = 0;
    qsizetype strayMarks = 0;
    Words words;

    // Whether every character beyond ASCII is a half-width kana.
    bool onlyHalfwidth() const { return halfwidth > 0 && halfwidth == usual + unusual; }

    bool whole() const { return unread == 0; }
    void row(int row)
    {
        if (!isUsualRow(row)) {
            ++unusual;
            return;
        }
        ++usual;
        if (row == 1 || row == 4 || row == 5)
            ++kana;
    }
};

// With stopEarly, the scan ends at the first unread byte: enough to know the bytes are not whole.
// The words are read only WithWords, in a second pass where the counts do not settle them.
template <bool WithWords>
JapaneseScan scanShiftJis(QByteArrayView bytes, const JisTables &t, bool stopEarly)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    JapaneseScan s;
    qsizetype i = 0;
    for (;;) {
        const qsizetype next = skipAscii(p, i, n);
        if (WithWords && next != i)
            s.words.end(isAsciiLetter(p[i]));
        const bool runStart = next != i || i == 0;
        s.units += next - i;
        i = next;
        if (i >= n) {
            if (WithWords)
                s.words.end(false);
            break;
        }
        if (WithWords)
            s.words.character(p, i);
        const int length = sjisLength(p, i, n, t);
        if (length == 1) {
            ++s.unusual;
            ++s.halfwidth;
            if (p[i] >= 0xDE) {
                if (i > 0 && voicedMark(p[i - 1], p[i]) > 0)
                    ++s.kanaMarks;
                else
                    ++s.strayMarks;
            }
            const bool western = (p[i] == 0xAB || p[i] == 0xBB || p[i] == 0xBF || p[i] == 0xA1)
                                 && westernMarkBeforeCapital(p, i, n, runStart);
            s.western += western;
            if (WithWords) {
                s.words.kana(p[i]);
                s.words.western |= western;
            }
        } else if (length == 2) {
            s.row(sjisRow(p[i], p[i + 1]));
            const bool c1Lead = p[i] <= 0x9F;
            const bool western =
                ((c1Lead || p[i + 1] <= 0x9F) && windows1252Word(p, i, n, runStart))
                || latinWordKanji(p, i, n);
            s.western += western;
            s.c1Leads += c1Lead;
            if (WithWords) {
                s.words.sure |= (c1Lead && !western) | (uchar(p[i + 1] - 0x80) < 0x20);
                s.words.western |= western;
            }
        } else {
            ++s.unread;
            if (stopEarly)
                break;
        }
        i += std::max(length, 1);
        ++s.units;
    }
    return s;
}

// EUC-JP's words are told at the ASCII after each run, by what the counts gained over it: sure
// characters (kana and Japanese punctuation, half-width kana, JIS X 0212) and usual ones.
JapaneseScan scanEucJp(QByteArrayView bytes, const JisTables &t, bool stopEarly)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    JapaneseScan s;
    // The run being read, and the counts where it began; kept apart from s, which the byte
    // pointer may alias, so that they stay in registers.
    bool inRun = n > 0 && p[0] >= 0x80;
    bool afterLetter = false;
    bool sure = false;
    bool western = false;
    qsizetype runUnits = 0, runUsual = 0, runKana = 0;
    qsizetype japanese = 0, latin = 0;
    const auto endRun = [&](bool beforeLetter) {
        const qsizetype length = s.units - runUnits;
        if (western)
            latin += length;
        else if (sure || s.kana > runKana)
            japanese += length;
        else if (afterLetter && beforeLetter)
            latin += length;
        else if (s.usual > runUsual)
            japanese += length;
    };
    qsizetype i = 0;
    for (;;) {
        const qsizetype next = skipAscii(p, i, n);
        if (next != i) {
            // ASCII: the run before it ends, the next begins after it.
            if (inRun)
                endRun(isAsciiLetter(p[i]));
            s.units += next - i;
            i = next;
            inRun = i < n;
            afterLetter = isAsciiLetter(p[i - 1]);
            sure = false;
            western = false;
            runUnits = s.units;
            runUsual = s.usual;
            runKana = s.kana;
        }
        if (i >= n) {
            if (inRun)
                endRun(false);
            break;
        }
        const uchar c = p[i];
        ++s.units;
        if (c == 0x8E && i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF) {
            ++s.unusual;
            ++s.halfwidth;
            sure = true;
            i += 2;
        } else if (c == 0x8F && i + 2 < n && t.eucDecode3[p[i + 1] << 8 | p[i + 2]]) {
            ++s.unusual;
            sure = true;
            i += 3;
        } else if (i + 1 < n && isEucByte(c) && t.eucDecode[c << 8 | p[i + 1]]) {
            s.row(c - 0xA0);
            if ((c == 0xBF || c == 0xA1 || c == 0xBB)
                && westernMarkBeforeCapital(p, i, n, i == 0 || p[i - 1] < 0x80)) {
                western = true;
                ++s.western;
            }
            i += 2;
        } else {
            ++s.unread;
            if (stopEarly)
                break;
            ++i;
        }
    }
    s.words.japanese = japanese;
    s.words.latin = latin;
    return s;
}

// Collects the codes a file holds for characters that have more than one: first how often each
// code of each such character comes (note), then, for a file that mixes two codes of one
// character, which occurrences hold another code than the usual one (noteAgain).
class FileCodeNotes
{
public:
    void note(char16_t u, quint32 code)
    {
        std::vector<std::pair<quint32, qsizetype>> &codes = seen[u];
        for (auto &[held, count] : codes) {
            if (held == code) {
                ++count;
                return;
            }
        }
        codes.emplace_back(code, 1);
    }

    // Whether a second pass over the file (noteAgain) is needed.
    bool mixed()
    {
        bool any = false;
        for (auto &[u, codes] : seen) {
            // The first met wins a tie: the sort keeps their order.
            std::stable_sort(codes.begin(), codes.end(),
                             [](const auto &a, const auto &b) { return a.second > b.second; });
            if (codes.size() > 1) {
                any = true;
                occurrences[u] = 0;
            }
        }
        return any;
    }

    void noteAgain(char16_t u, quint32 code)
    {
        const auto at = occurrences.find(u);
        if (at == occurrences.end())
            return;
        if (code != seen[u].front().first)
            others.push_back({u, at->second, code});
        ++at->second;
    }

    // The file's codes, for its text as read (line breaks made '\n').
    FileCodes list(const QString &text) const
    {
        FileCodes codes;
        for (const auto &[u, held] : seen)
            codes.usual.emplace_back(u, held.front().first);
        if (others.empty())
            return codes;
        // From each occurrence's number to its place: the line breaks made '\n' moved them.
        std::vector<bool> watched(0x10000);
        for (const Other &other : others)
            watched[other.u] = true;
        std::map<char16_t, std::vector<const Other *>> byUnit;
        for (const Other &other : others)
            byUnit[other.u].push_back(&other);
        std::map<char16_t, std::pair<qsizetype, size_t>> counted;  // occurrences, next other
        const auto *d = reinterpret_cast<const char16_t *>(text.utf16());
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (!watched[d[i]])
                continue;
            auto &[occurrence, next] = counted[d[i]];
            const std::vector<const Other *> &list = byUnit[d[i]];
            if (next < list.size() && list[next]->occurrence == occurrence) {
                codes.exceptions.emplace_back(i, list[next]->code);
                ++next;
            }
            ++occurrence;
        }
        codes.text = text;
        return codes;
    }

private:
    struct Other
    {
        char16_t u;
        qsizetype occurrence;
        quint32 code;
    };
    // Few characters have two codes, and fewer still are met: maps are enough.
    std::map<char16_t, std::vector<std::pair<quint32, qsizetype>>> seen;  // most held first
    std::map<char16_t, qsizetype> occurrences;
    std::vector<Other> others;
};

// Where in the text (in UTF-16 units, before the line breaks are made '\n') each byte that could
// not be read stands as U+FFFD, with the byte.
// As places of the file's codes, so that the list becomes them where it stands; the byte may
// carry what followed it (FollowedBy).
using UnreadBytes = std::vector<std::pair<qsizetype, quint32>>;

// An unread byte of Shift_JIS or EUC-JP with the byte after it, where one is.
quint32 unreadAt(const uchar *p, qsizetype i, qsizetype n)
{
    return i + 1 < n ? p[i] | FollowedBy | quint32(p[i + 1]) << NextShift : p[i];
}

// Decodes bytes that scanShiftJis counted units for; tells the notes of each character that has
// more than one code, with the code the file held for it. Bytes read whole need no unread list;
// with one, each byte that could not be read is told to it.
template <class Note>
QString decodeShiftJis(QByteArrayView bytes, qsizetype units, const JisTables &t, Note note,
                       UnreadBytes *unread = nullptr)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(units, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c < 0x80) {
            *out++ = c;
            ++i;
        } else if (c >= 0xA1 && c <= 0xDF) {
            *out++ = char16_t(0xFF61 + c - 0xA1);
            ++i;
        } else if (unread && !sjisLength(p, i, n, t)) {
            unread->emplace_back(out - start, unreadAt(p, i, n));
            *out++ = 0xFFFD;
            ++i;
        } else {
            const quint16 code = quint16(c << 8 | p[i + 1]);
            const char16_t u = t.sjisDecode[code];
            if (t.sjisTwice[u])
                note(u, code);
            *out++ = u;
            i += 2;
        }
    }
    Q_ASSERT(out == start + units);
    return text;
}

// A run of EUC-JP bytes of odd length that lost a byte: read in pairs from its start, every
// pair after the lost one is a byte off ("しました" read as "靴泙"), and only the last byte is left
// over. The lost byte is placed where the pairs on both sides read as the most common Japanese;
// its place (the byte left unread) or -1 where the pairs from the start read best or where they
// do not all read. Bytes from `from` to `to` are all 0xA1 to 0xFE.
qsizetype loneEucByte(const uchar *p, qsizetype from, qsizetype to, const JisTables &t)
{
    const qsizetype pairs = (to - from) / 2;
    const auto weight = [&](qsizetype k) {
        const char16_t u = t.eucDecode[p[k] << 8 | p[k + 1]];
        if (!u)
            return -1;
        if (const int frequency = japaneseFrequencyOf(u))
            return frequency;
        return isUsualRow(p[k] - 0xA0) ? 1 : 0;
    };
    // before[j]: the pairs ahead of a lone byte at from + 2j; -1 once one does not read.
    std::vector<int> before(pairs + 1);
    for (qsizetype j = 1; j <= pairs; ++j) {
        const int w = before[j - 1] < 0 ? -1 : weight(from + 2 * (j - 1));
        before[j] = w < 0 ? -1 : before[j - 1] + w;
    }
    if (before[pairs] < 0)
        return -1;
    int after = 0;
    int best = before[pairs];
    qsizetype lone = -1;
    for (qsizetype j = pairs - 1; j >= 0; --j) {
        const int w = weight(from + 2 * j + 1);
        if (w < 0)
            break;
        after += w;
        if (before[j] >= 0 && before[j] + after > best) {
            best = before[j] + after;
            lone = from + 2 * j;
        }
    }
    return lone;
}

template <class Note>
QString decodeEucJp(QByteArrayView bytes, qsizetype units, const JisTables &t, Note note,
                    UnreadBytes *unread = nullptr)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(units, Qt::Uninitialized);
    char16_t *const start = reinterpret_cast<char16_t *>(text.data());
    char16_t *out = start;
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (unread && isEucByte(c) && (i == 0 || !isEucByte(p[i - 1]))) {
            qsizetype end = i + 1;
            while (end < n && isEucByte(p[end]))
                ++end;
            if ((end - i) % 2) {
                if (const qsizetype lone = loneEucByte(p, i, end, t); lone >= 0) {
                    for (; i < end; i += 2) {
                        if (i == lone) {
                            unread->emplace_back(out - start, unreadAt(p, i, n));
                            *out++ = 0xFFFD;
                            ++i;
                        }
                        const quint32 code = quint32(p[i] << 8 | p[i + 1]);
                        const char16_t u = t.eucDecode[code];
                        if (t.eucTwice[u])
                            note(u, code);
                        *out++ = u;
                    }
                    continue;
                }
            }
        }
        if (c < 0x80) {
            *out++ = c;
            ++i;
        } else if (unread && !eucLength(p, i, n, t)) {
            unread->emplace_back(out - start, unreadAt(p, i, n));
            *out++ = 0xFFFD;
            ++i;
        } else if (c == 0x8E) {
            *out++ = char16_t(0xFF61 + p[i + 1] - 0xA1);
            i += 2;
        } else {
            const bool three = c == 0x8F;
            const quint32 code = three ? quint32(0x8F0000 | p[i + 1] << 8 | p[i + 2])
                                       : quint32(c << 8 | p[i + 1]);
            const char16_t u = eucAt(t, code);
            if (t.eucTwice[u])
                note(u, code);
            *out++ = u;
            i += three ? 3 : 2;
        }
    }
    Q_ASSERT(out == start + units);
    return text;
}

// A Latin-1 "Müller" is also Shift_JIS-2004 ("M", a rare kanji, "ller"): a reading counts as
// Japanese only when most of its characters beyond ASCII are usual ones, and of two readings the
// one with fewer unusual characters wins.
struct Plausibility
{
    bool japanese = false;
    qsizetype unusual = 0;
};

Plausibility plausibility(QStringView text, const JisTables &t)
{
    qsizetype beyondAscii = 0;
    Plausibility p;
    Words words;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            words.end(isAsciiLetter(uchar(u)));
            continue;
        }
        if (!words.inRun) {
            words.character(nullptr, 0);
            words.afterLetter = i > 0 && text[i - 1].unicode() < 0x80
                                && isAsciiLetter(uchar(text[i - 1].unicode()));
        } else {
            ++words.length;
        }
        ++beyondAscii;
        const quint16 code = t.sjisEncode[u];
        const bool usual = code && isUsualRow(sjisRow(code >> 8, code & 0xFF));
        p.unusual += !usual;
        // Read from either encoding: kana and Japanese punctuation are sure.
        if (u >= 0xFF61 && u <= 0xFF9F)
            words.kana(uchar(u - 0xFF61 + 0xA1));
        else if (u >= 0x3000 && u <= 0x30FF)
            words.sure = true;
        else
            words.usual += usual;
    }
    words.end(false);
    p.japanese = p.unusual * 2 < beyondAscii && words.readAsJapanese();
    return p;
}

// A reading that leaves bytes unread is still the file's encoding when the characters it reads
// beyond ASCII far outnumber them: at least this many for each. Latin-1 text forms UTF-8
// sequences only by a rare chance. Its accented letters do form Shift_JIS and EUC-JP characters,
// but never usual ones in Shift_JIS (that needs C1 bytes), seldom in EUC-JP (two of them in a
// row), and all but never kana or Japanese punctuation: only usual characters count there, and
// they must be most of them, with kana or punctuation among them.
constexpr qsizetype ReadPerUnread = 4;

bool fewUnread(qsizetype unread, qsizetype read) { return unread * ReadPerUnread <= read; }

// Whether a reading's words are Japanese. EUC-JP's scan has read them. In Shift_JIS every usual
// character is sure and Latin words hold none, so the counts settle it for most texts; else the
// words are read in a second pass, kept in `read` where one is given.
bool wordsJapanese(const JapaneseScan &s, bool sjis, QByteArrayView bytes, const JisTables &t,
                   std::optional<JapaneseScan> *read = nullptr)
{
    if (!sjis)
        return s.words.readAsJapanese();
    if (s.western == 0 && s.usual * 2 > s.usual + s.unusual + s.unread)
        return true;
    JapaneseScan words = scanShiftJis<true>(bytes, t, false);
    const bool japanese = words.words.readAsJapanese();
    if (read)
        *read = std::move(words);
    return japanese;
}

bool readsAsJapanese(const JapaneseScan &s, bool sjis, QByteArrayView bytes, const JisTables &t)
{
    return fewUnread(s.unread, s.usual) && s.usual > s.unusual && s.kana > 0
           && wordsJapanese(s, sjis, bytes, t);
}

// Latin-1 text all but never holds a real UTF-8 character, so a file that holds some is UTF-8
// with a few bytes unread: one character Latin-1 never forms stands for this many.
constexpr qsizetype UnreadPerSure = 8;

// A reading whose unread bytes (each run of them one, as a character that lost a byte leaves
// them; but for those that read as damaged Western UTF-8) outnumber its real characters is no
// UTF-8 reading.
bool outnumbered(const Utf8Scan &s) { return s.unreadRuns - s.signRuns > s.real; }

bool readsAsUtf8(const Utf8Scan &s)
{
    return fewUnread(s.unread - s.signs, s.real)
           || (s.unread <= s.sure * UnreadPerSure && !outnumbered(s));
}

// A text cut or missing a byte leaves one or two bytes unread in its own encoding, however
// short it is; its score weighs them.
constexpr qsizetype LostBytes = 2;

// Whether a reading's unread bytes may be bytes its text lost: few, outnumbered by its usual
// characters, and none right after an ASCII letter (as the "é" of "café" would be).
bool lostBytesOnly(const JapaneseScan &s, QStringView text, const UnreadBytes &unread)
{
    if (s.unread > LostBytes || s.usual < s.unread)
        return false;
    return std::none_of(unread.begin(), unread.end(), [&](const auto &at) {
        return at.first > 0 && text[at.first - 1].unicode() < 0x80
               && isAsciiLetter(uchar(text[at.first - 1].unicode()));
    });
}

int japaneseScore(QStringView text, const JisTables &t);
QString decodeDamagedUtf8(QByteArrayView bytes, UnreadBytes &unread);
QByteArrayView scoredSample(QByteArrayView bytes);

// Shift_JIS or EUC-JP that lost a byte or two reads in UTF-8 as a few characters its bytes form
// by chance (combining marks, letters of other scripts, rare kanji) between unread bytes: the
// Japanese reading wins where it leaves fewer bytes unread than UTF-8 leaves runs of them (a
// Western character that lost a byte leaves its others side by side), or as few where no UTF-8 character
// stands as Western text has it ("範囲は" cut after the lead of its kana is two combining marks
// after an unread byte), the UTF-8 one holds no kana or kanji of JIS X 0208, and its words and
// characters are more how Japanese is written. Not where its JIS X 0213 form reads the bytes
// whole (`sjisWhole2004`, `eucWhole2004`): those are its characters rather than lost bytes.
// The other encoding's form reading them says nothing of it.
std::optional<Detection> lostOverUtf8(QByteArrayView bytes, const JapaneseScan &sjis,
                                      const JapaneseScan &euc, const Utf8Scan &utf8,
                                      const JisTables &t, bool sjisWhole2004,
                                      bool eucWhole2004)
{
    if (sjisWhole2004 && eucWhole2004)
        return std::nullopt;
    // Bytes beyond ASCII between two ASCII letters are a Latin word's letters ("päätepiste"
    // missing a byte reads in EUC-JP as "っ" and an unread byte), which that JIS X 0213 form
    // reads whole as rare characters.
    if (sjisWhole2004 || eucWhole2004) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.data());
        const qsizetype n = bytes.size();
        for (qsizetype i = skipAscii(p, 0, n); i < n;) {
            const qsizetype end = std::find_if(p + i, p + n, [](uchar c) { return c < 0x80; }) - p;
            if (i > 0 && end < n && isAsciiLetter(p[i - 1]) && isAsciiLetter(p[end]))
                return std::nullopt;
            i = skipAscii(p, end, n);
        }
    }
    const QByteArrayView sample = scoredSample(bytes);
    UnreadBytes utf8Unread;
    const QString utf8Text = decodeDamagedUtf8(sample, utf8Unread);
    const bool japaneseInUtf8 = std::any_of(utf8Text.begin(), utf8Text.end(), [&](QChar c) {
        const char16_t u = c.unicode();
        const quint16 code = u >= 0x80 ? t.sjisEncode[u] : 0;
        const int row = code ? sjisRow(code >> 8, code & 0xFF) : 0;
        return japaneseFrequencyOf(u) || isUsualRow(row) || (row >= 48 && row <= 84);
    });
    if (japaneseInUtf8)
        return std::nullopt;
    int bestScore = japaneseScore(utf8Text, t);
    std::optional<Detection> best;
    const auto noNote = [](char16_t, quint32) {};
    const auto judge = [&](Encoding encoding, const JapaneseScan &all, const JapaneseScan &s,
                           const auto &decode) {
        if ((encoding == Encoding::ShiftJis ? sjisWhole2004 : eucWhole2004) || all.unread == 0
            || all.unread > LostBytes || all.unread > utf8.unreadRuns
            || (all.unread == utf8.unreadRuns && utf8.western > 0)
            || all.western != 0 || !wordsJapanese(all, encoding == Encoding::ShiftJis, bytes, t))
            return;
        UnreadBytes unread;
        const QString text = decode(sample, s.units, &unread);
        const int score = japaneseScore(text, t);
        if (score > 0 && score > bestScore && lostBytesOnly(s, text, unread)) {
            bestScore = score;
            best = Detection{encoding, all.units, {}, all.unread};
        }
    };
    const bool whole = sample.size() == bytes.size();
    judge(Encoding::ShiftJis, sjis, whole ? sjis : scanShiftJis<false>(sample, t, false),
          [&](QByteArrayView b, qsizetype units, UnreadBytes *u) {
              return decodeShiftJis(b, units, t, noNote, u);
          });
    judge(Encoding::EucJp, euc, whole ? euc : scanEucJp(sample, t, false),
          [&](QByteArrayView b, qsizetype units, UnreadBytes *u) {
              return decodeEucJp(b, units, t, noNote, u);
          });
    return best;
}

// For a file that no encoding reads whole: the reading that leaves the fewest bytes unread of
// those that are still plainly their encoding (UTF-8 first, then the one with fewer unusual
// characters, Shift_JIS on a tie; a Japanese one that only lost bytes over UTF-8 as
// lostOverUtf8 tells); Latin-1 where none is. `sjisWhole2004`, `eucWhole2004`: that JIS X 0213
// form reads the bytes whole.
Detection damagedReading(QByteArrayView bytes, const JisTables &t, bool sjisWhole2004,
                         bool eucWhole2004)
{
    const JapaneseScan sjis = scanShiftJis<false>(bytes, t, false);
    const JapaneseScan euc = scanEucJp(bytes, t, false);
    std::optional<Detection> japanese;
    const bool sjisReads = readsAsJapanese(sjis, true, bytes, t);
    const bool eucReads = readsAsJapanese(euc, false, bytes, t);
    if (sjisReads && (!eucReads || sjis.unread < euc.unread
                      || (sjis.unread == euc.unread && sjis.unusual <= euc.unusual)))
        japanese = Detection{Encoding::ShiftJis, sjis.units, {}, sjis.unread};
    else if (eucReads)
        japanese = Detection{Encoding::EucJp, euc.units, {}, euc.unread};

    const Utf8Scan utf8 = scanUtf8(bytes);
    const bool utf8Reads = readsAsUtf8(utf8);
    if (!japanese && (utf8Reads || utf8.characters > 0)) {
        if (std::optional<Detection> lost =
                lostOverUtf8(bytes, sjis, euc, utf8, t, sjisWhole2004, eucWhole2004))
            return *std::move(lost);
    }
    if (utf8Reads && (!japanese || utf8.unread <= japanese->unread))
        return {Encoding::Utf8, 0, {}, utf8.unread};
    return japanese ? *std::move(japanese) : Detection{};
}

// ISO-2022-JP that the converter refuses (a byte dropped, an escape cut off), read within ASCII,
// JIS X 0201 and JIS X 0208 as the converter reads them, each byte that begins no character one
// U+FFFD. Nothing where it uses the JIS X 0213 sets, or where the unread bytes outnumber the
// Japanese characters read by more than one: 7-bit text with a Japanese escape is seldom anything
// else, even a lone kanji that lost a byte.
std::optional<Detection> damagedIso2022Jp(QByteArrayView bytes, const JisTables &t)
{
    enum class Set { Ascii, Roman, Kana, Kanji };
    static constexpr std::pair<const char *, Set> escapes[] = {
        {"\x1b(B", Set::Ascii}, {"\x1b(J", Set::Roman}, {"\x1b(I", Set::Kana},
        {"\x1b$@", Set::Kanji}, {"\x1b$B", Set::Kanji}};
    if (bytes.contains("\x1b$("))
        return std::nullopt;
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    Set set = Set::Ascii;
    qsizetype unread = 0, japanese = 0;
    std::vector<std::pair<qsizetype, quint32>> unreadAt;
    const auto unreadByte = [&](uchar c) {
        unreadAt.emplace_back(text.size(), c);
        ++unread;
        text.append(QChar(0xFFFD));
    };
    for (qsizetype i = 0; i < n;) {
        const uchar c = p[i];
        if (c == 0x1b) {
            qsizetype length = 0;
            for (auto [escape, to] : escapes) {
                if (bytes.sliced(i).startsWith(QByteArrayView(escape))) {
                    set = to;
                    length = qsizetype(std::strlen(escape));
                    break;
                }
            }
            if (length) {
                i += length;
                continue;
            }
        }
        if (c < 0x21 || c == 0x7f || set == Set::Ascii) {
            if (c == 0x1b) {
                unreadByte(c);
            } else {
                text.append(QChar(c));
            }
            ++i;
        } else if (set == Set::Roman) {
            text.append(c == '\\' ? QChar(0xA5) : c == '~' ? QChar(0x203E) : QChar(c));
            ++i;
        } else if (set == Set::Kana) {
            if (c <= 0x5f) {
                text.append(QChar(0xFF61 + c - 0x21));
                ++japanese;
            } else {
                unreadByte(c);
            }
            ++i;
        } else if (i + 1 < n && p[i + 1] >= 0x21 && p[i + 1] < 0x7f
                   && t.eucDecode[(c | 0x80) << 8 | (p[i + 1] | 0x80)]) {
            text.append(QChar(t.eucDecode[(c | 0x80) << 8 | (p[i + 1] | 0x80)]));
            ++japanese;
            i += 2;
        } else {
            unreadByte(c);
            ++i;
        }
    }
    if (!unread || unread > japanese + 1)
        return std::nullopt;
    return Detection{Encoding::Iso2022Jp, 0, std::move(text), unread, std::move(unreadAt)};
}

// How Japanese a reading is, per character beyond ASCII, over the first of them: the more often
// its characters appear in Japanese text the higher; a half-width kana as its full-width one,
// less (today's Japanese seldom writes them), and nothing where no other kana stands beside it;
// a character outside the usual rows nothing; an unread byte a cost.
constexpr qsizetype ScoredCharacters = 256;
constexpr int UnreadCost = 10;

constexpr int SeldomKanjiBits = 20;

bool isHalfwidthKana(char16_t u) { return u >= 0xFF61 && u <= 0xFF9F; }

// Whether a half-width kana follows the one before it (0: none) as Japanese writes them: a
// voiced mark after a kana that takes it, a small vowel after one that makes a sound with it
// ("ﾌｧ", "ﾃｨ", "ｳｫ"), a small ya, yu or yo after an i-row kana ("ｷｬ", "ｼﾞｮ"), a long-vowel mark
// after a kana.
// Japanese in another encoding read as half-width kana breaks these all the time.
bool halfwidthFollows(uchar kana, uchar before)
{
    if (kana == 0xDE || kana == 0xDF)
        return voicedMark(before, kana) > 0;
    if (kana >= 0xA7 && kana <= 0xAB) {
        static constexpr uchar takeVowel[] = {0xB3, 0xB8, 0xBC, 0xC1, 0xC2, 0xC3, 0xC4, 0xCC, 0xDE};
        return std::find(std::begin(takeVowel), std::end(takeVowel), before)
               != std::end(takeVowel);
    }
    if (kana >= 0xAC && kana <= 0xAE) {
        static constexpr uchar iRow[] = {0xB7, 0xBC, 0xC1, 0xC3, 0xC6, 0xCB,
                                         0xCC, 0xD0, 0xD8, 0xDE, 0xDF};
        return std::find(std::begin(iRow), std::end(iRow), before) != std::end(iRow);
    }
    if (kana == 0xB0)
        return before >= 0xA6 && before != 0xAF && before != 0xB0;
    return true;
}

int japaneseScore(QStringView text, const JisTables &t)
{
    int score = 0;
    qsizetype seen = 0;
    for (qsizetype i = 0; i < text.size() && seen < ScoredCharacters; ++i) {
        char16_t u = text[i].unicode();
        if (u < 0x80)
            continue;
        ++seen;
        if (u == 0xFFFD) {
            score -= UnreadCost;
            continue;
        }
        int less = 0;
        if (isHalfwidthKana(u)) {
            const auto kanaAt = [&](qsizetype k) {
                return k >= 0 && k < text.size() && isHalfwidthKana(text[k].unicode())
                           ? uchar(text[k].unicode() - 0xFF61 + 0xA1)
                           : uchar(0);
            };
            const uchar kana = kanaAt(i), before = kanaAt(i - 1);
            if (!before && !kanaAt(i + 1))
                continue;
            // Half-width katakana words stand apart from rare kanji: glued to one, they are
            // another encoding's bytes.
            const auto rareKanji = [&](qsizetype k) {
                if (k < 0 || k >= text.size())
                    return false;
                const char16_t v = text[k].unicode();
                const quint16 code = t.sjisEncode[v];
                return v >= 0x4E00 && v < 0xA000
                       && !(code && isUsualRow(sjisRow(code >> 8, code & 0xFF)));
            };
            if (rareKanji(i - 1) || rareKanji(i + 1)) {
                score -= UnreadCost;
                continue;
            }
            // Half-width punctuation is what another encoding's lead bytes of kana and signs
            // read as far more often than it is written.
            if (kana <= 0xA5)
                continue;
            // The same kana at every other place ("､ﾞ､ｿ､", "･ｷ･ｹ") is the lead byte of
            // another encoding's kana, not a word.
            if (!halfwidthFollows(kana, before)
                || (before && before != kana && kanaAt(i - 2) == kana)) {
                score -= UnreadCost;
                continue;
            }
            const QString full = text[i].decomposition();
            if (!full.isEmpty())
                u = full.front().unicode();
            less = 6;
        }
        if (const int frequency = japaneseFrequencyOf(u)) {
            score += std::max(frequency - less, 0);
            continue;
        }
        const quint16 code = t.sjisEncode[u];
        // A second-level kanji that Japanese words use, though seldom (once in a million
        // characters or more often), still counts a little.
        const int bits = japaneseBitsOf(u);
        score += code && isUsualRow(sjisRow(code >> 8, code & 0xFF)) ? 2
                 : bits && bits <= SeldomKanjiBits                   ? 1
                                                                     : 0;
    }
    return seen ? score * 16 / int(seen) : 0;
}

// The first bytes of a text, ended at ASCII, for scoring without reading a whole large file.
QByteArrayView scoredSample(QByteArrayView bytes)
{
    constexpr qsizetype Sample = 4096;
    if (bytes.size() <= Sample)
        return bytes;
    qsizetype end = Sample;
    while (end > 0 && uchar(bytes[end - 1]) >= 0x80)
        --end;
    return bytes.first(end ? end : Sample);
}

// The first bytes of a text from the line that holds its first byte beyond ASCII: a large file
// that begins in ASCII (a changelog, a manual page) is judged on the characters it holds.
QByteArrayView sampleBeyondAscii(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype first = skipAscii(p, 0, bytes.size());
    qsizetype start = first;
    while (start > 0 && p[start - 1] != '\n' && first - start < 256)
        --start;
    return scoredSample(bytes.sliced(start));
}

// How many bits a reading costs as Japanese text: each character its share of Japanese text,
// half-width katakana by which kana follows which (voiced marks after the kana that take them,
// small kana after those they soften), with a cost for writing in half-width kana at all, which
// most Japanese text does not (set where half-width words and kanji words are misread least
// in all: a higher cost reads more katakana words as kanji, a lower one more kanji as katakana).
// Of two readings of the same bytes the cheaper is the likelier.
constexpr int HalfwidthRunBits = 4;
constexpr int AsciiBits = 8;
constexpr int RareBits = 21;     // a usual character the tables do not hold
constexpr int UnusualBits = 25;  // one outside the usual rows
constexpr int UnreadBits = 32;

bool isKanji(char16_t u) { return u >= 0x4E00 && u <= 0x9FFF; }

// Two kanji that Japanese words write side by side cost less than each alone, and two common
// kanji that no word puts together cost more: the other encoding's bytes read as kanji make
// pairs of common kanji that form no word. The list of pairs holds few of the second-level
// kanji, so a pair missing there says nothing about those.
constexpr int WrittenPairBits = -8;
constexpr int UnwrittenPairBits = 4;

int kanjiPairBits(char16_t first, char16_t second, const JisTables &t)
{
    if (kanjiPairWritten(first, second))
        return WrittenPairBits;
    const auto usual = [&](char16_t k) {
        const quint16 code = t.sjisEncode[k];
        return code && isUsualRow(sjisRow(code >> 8, code & 0xFF));
    };
    return usual(first) && usual(second) ? UnwrittenPairBits : 0;
}

int readingBits(QStringView text, const JisTables &t)
{
    int bits = 0;
    int kanaBefore = 0;
    char16_t before = 0;
    for (const QChar ch : text) {
        const char16_t u = ch.unicode();
        if (isKanji(u) && isKanji(before))
            bits += kanjiPairBits(before, u, t);
        before = u;
        if (isHalfwidthKana(u)) {
            const int kana = u - 0xFF60;
            bits += (kanaBefore ? 0 : HalfwidthRunBits) + halfwidthKanaPairBits[kanaBefore][kana];
            kanaBefore = kana;
            continue;
        }
        if (kanaBefore)
            bits += halfwidthKanaPairBits[kanaBefore][0];
        kanaBefore = 0;
        if (u < 0x80) {
            bits += AsciiBits;
        } else if (u == 0xFFFD) {
            bits += UnreadBits;
        } else if (const int known = japaneseBitsOf(u)) {
            bits += known;
        } else {
            const quint16 code = t.sjisEncode[u];
            bits += code && isUsualRow(sjisRow(code >> 8, code & 0xFF)) ? RareBits : UnusualBits;
        }
    }
    if (kanaBefore)
        bits += halfwidthKanaPairBits[kanaBefore][0];
    return bits;
}

// Of bytes that Shift_JIS and EUC-JP both read whole, whether the Shift_JIS reading is the
// likelier Japanese text, judged on the first bytes.
bool shiftJisLikelier(QByteArrayView bytes, const JisTables &t)
{
    const QByteArrayView sample = scoredSample(bytes);
    const auto noNote = [](char16_t, quint32) {};
    const JapaneseScan sjis = scanShiftJis<false>(sample, t, true);
    const JapaneseScan euc = scanEucJp(sample, t, true);
    if (!sjis.whole() || !euc.whole())
        return euc.whole() ? false : true;
    return readingBits(decodeShiftJis(sample, sjis.units, t, noNote), t)
           < readingBits(decodeEucJp(sample, euc.units, t, noNote), t);
}

bool isWindows1252Letter(uchar c)
{
    return (c >= 0xC0 && c != 0xD7 && c != 0xF7) || c == 0x8A || c == 0x8C || c == 0x8E
           || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F || c == 0xAA || c == 0xBA;
}

bool isWindows1252Capital(uchar c)
{
    return (c >= 0xC0 && c <= 0xDE && c != 0xD7) || c == 0x8A || c == 0x8C || c == 0x8E
           || c == 0x9F;
}

// Signs Western text seldom types, least of all beside another byte beyond ASCII.
bool isWindows1252Symbol(uchar c)
{
    return c == 0xA4 || c == 0xA6 || c == 0xA8 || c == 0xAC || c == 0xAD || c == 0xAF || c == 0xB4
           || c == 0xB8;
}

bool isWindows1252Undefined(uchar c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// How Western the Windows-1252 reading is, per character beyond ASCII, on the same scale:
// accented letters beside ASCII letters or standing as a word, punctuation between words;
// punctuation before a capital; symbols among other bytes beyond ASCII, and a capital right
// after a small letter, are how Japanese bytes read, not how Western text is made.
int westernScore(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    int score = 0;
    qsizetype seen = 0;
    for (qsizetype i = skipAscii(p, 0, n); i < n && seen < ScoredCharacters;
         i = skipAscii(p, i + 1, n)) {
        const uchar c = p[i];
        ++seen;
        const int before = i > 0 ? p[i - 1] : -1;
        const int after = i + 1 < n ? p[i + 1] : -1;
        const bool letterBeside = (before >= 0 && before < 0x80 && isAsciiLetter(uchar(before)))
                                  || (after >= 0 && after < 0x80 && isAsciiLetter(uchar(after)));
        const bool highBefore = before >= 0x80, highAfter = after >= 0x80;
        const bool letter = isWindows1252Letter(c);
        // A small letter right before a capital, or a letter glued to a sign that no word
        // ends with ("åA", "ç^", "á@"), is no Western word.
        const bool asciiLetterBefore = before >= 0 && before < 0x80 && isAsciiLetter(uchar(before));
        const bool capitalAfter =
            after >= 'A' && after <= 'Z' && !(asciiLetterBefore && before >= 'a');
        const bool signAfter = after > 0 && std::strchr("@\\^`{|}~", after);
        if (isWindows1252Undefined(c))
            score -= UnreadCost;
        else if (c == 0x83)
            // The florin sign stands before numbers, not inside words; Shift_JIS katakana lead
            // with its byte.
            continue;
        else if (letter && !isWindows1252Capital(c) && (capitalAfter || signAfter))
            score -= 4;
        else if (letterBeside)
            score += 12;
        else if (!highBefore && !highAfter)
            score += letter ? 4 : 10;
        else if (isWindows1252Letter(c))
            // Western words put no capital right after a small letter.
            score += isWindows1252Capital(c) && highBefore && isWindows1252Letter(uchar(before))
                             && !isWindows1252Capital(uchar(before))
                         ? -4
                         : 0;
        else if (isWindows1252Symbol(c))
            score += highBefore && highAfter ? -3 : -1;
        else
            score += highAfter && isWindows1252Capital(uchar(after)) ? 10 : 0;
    }
    return seen ? score * 16 / int(seen) : 0;
}

int shiftJisScore(QByteArrayView sample, const JisTables &t)
{
    const JapaneseScan s = scanShiftJis<false>(sample, t, false);
    UnreadBytes unread;
    return japaneseScore(
        decodeShiftJis(sample, s.units, t, [](char16_t, quint32) {}, &unread), t);
}

int eucJpScore(QByteArrayView sample, const JisTables &t)
{
    const JapaneseScan s = scanEucJp(sample, t, false);
    UnreadBytes unread;
    return japaneseScore(decodeEucJp(sample, s.units, t, [](char16_t, quint32) {}, &unread), t);
}

// A text whose structural rules left it Western: a whole Japanese reading wins where its
// characters are more how Japanese is written than its bytes are how Western text is; not one
// that holds what Western text makes of its C1 bytes and marks (windows1252Word,
// westernMarkBeforeCapital). So does a reading that lost a byte or two (`lostBytesOnly`) and scores
// above nothing, where no lost byte stands right after an ASCII letter (as the "é" of "café"
// would) and its characters outnumber them; not where the JIS X 0213 form reads the bytes whole
// (`whole2004`), as those are its characters rather than lost bytes.
std::optional<Detection> japaneseOverWestern(QByteArrayView bytes, const JapaneseScan &sjis,
                                             const JapaneseScan &euc, const JisTables &t,
                                             bool sjisWhole2004, bool eucWhole2004)
{
    const QByteArrayView sample = scoredSample(bytes);
    const auto noNote = [](char16_t, quint32) {};
    std::optional<Detection> best;
    int bestScore = westernScore(sample);
    // Each reading is scored on the sample; the whole text is scanned only for one that wins.
    const auto judge = [&](Encoding encoding, const JapaneseScan &early, bool whole2004,
                           const auto &scan, const auto &decode) {
        const JapaneseScan s = scan(sample);
        if (s.western != 0)
            return;
        UnreadBytes unread;
        const QString text = decode(sample, s.units, &unread);
        const bool read = early.whole() || fewUnread(s.unread, s.usual);
        const bool lost = !read && !whole2004 && lostBytesOnly(s, text, unread);
        if (!read && !lost)
            return;
        const int score = japaneseScore(text, t);
        // On a tie EUC-JP: its bytes are all beyond 0xA0, which Shift_JIS kanji seldom are.
        const bool better =
            score > bestScore || (encoding == Encoding::EucJp && best && score == bestScore);
        if (!better || (lost && score <= 0))
            return;
        const JapaneseScan all = early.whole() ? early
                                 : sample.size() == bytes.size() ? s
                                                                 : scan(bytes);
        if (lost && all.unread > LostBytes)
            return;
        bestScore = score;
        best = Detection{encoding, all.units, {}, all.unread};
    };
    judge(Encoding::ShiftJis, sjis, sjisWhole2004,
          [&](QByteArrayView b) { return scanShiftJis<false>(b, t, false); },
          [&](QByteArrayView b, qsizetype units, UnreadBytes *u) {
              return decodeShiftJis(b, units, t, noNote, u);
          });
    judge(Encoding::EucJp, euc, eucWhole2004,
          [&](QByteArrayView b) { return scanEucJp(b, t, false); },
          [&](QByteArrayView b, qsizetype units, UnreadBytes *u) {
              return decodeEucJp(b, units, t, noNote, u);
          });
    return best;
}

QString decodeDamagedUtf8(QByteArrayView bytes, UnreadBytes &unread);

// Whether every byte beyond ASCII is a quote, dash or ellipsis of Western UTF-8 (E2 80-BF xx) a
// byte short, between Latin words: Shift_JIS reads each as a second-level kanji standing alone
// among them, which is not how Japanese is written (it puts kana beside its kanji, and those
// kanji are rare even so).
bool punctuationShort(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype letters = 0;  // ASCII letters in a row, the most seen
    qsizetype run = 0;
    bool any = false;
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x80) {
            run = isAsciiLetter(p[i]) ? run + 1 : 0;
            letters = std::max(letters, run);
            continue;
        }
        if (p[i] != 0xE2 || i + 1 >= n || (p[i + 1] & 0xC0) != 0x80
            || (i + 2 < n && p[i + 2] >= 0x80))
            return false;
        any = true;
        run = 0;
        ++i;
    }
    return any && letters >= 3;
}

// The bytes of a character of three bytes or four that the text's end cuts off (its lead and
// up to two continuation bytes), or 0.
qsizetype cutTail(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype k = 1; k <= 3 && k <= n; ++k) {
        const uchar c = p[n - k];
        if ((c & 0xC0) == 0x80)
            continue;
        const int needed = c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xF0 && c <= 0xF4 ? 4 : 0;
        return needed > k ? k : 0;
    }
    return 0;
}

// UTF-8 missing or gaining a byte that Shift_JIS or EUC-JP reads whole is UTF-8 where:
// - most of its characters stand as Western text has them (Utf8Scan::western), and those and
//   its unread bytes that read as damaged Western UTF-8 (Utf8Scan::signs) are as many as its
//   unread bytes; or it holds nothing but such unread bytes;
// - those characters and its characters of three bytes or more (which half-width katakana
//   never form) are four for each unread byte;
// - or it reads more as Japanese than the Japanese reading does, its unread bytes a cost
//   (Japanese UTF-8 read as Shift_JIS is rare kanji and half-width kana).
// Real Shift_JIS and EUC-JP read as UTF-8 leave a byte unread for nearly every kana, so a large
// file whose start reads so is settled by its start alone.
std::optional<Detection> damagedUtf8OverJapanese(QByteArrayView bytes, bool sjis,
                                                 const JisTables &t)
{
    const auto reads = [](const Utf8Scan &s) {
        return (s.unread <= s.western + s.signs
                && (s.western * 2 > s.characters || (s.characters == 0 && s.signs == s.unread)))
               || fewUnread(s.unread, s.western + s.longer);
    };
    const QByteArrayView sample = sampleBeyondAscii(bytes);
    const Utf8Scan start = scanUtf8(sample);
    if (sjis && start.characters == 0 && punctuationShort(bytes))
        return Detection{Encoding::Utf8, 0, {}, scanUtf8(bytes).unread};
    if (start.unread > 0 && !reads(start)) {
        // Japanese UTF-8 holds more characters of three bytes than bytes a damage left unread;
        // Shift_JIS and EUC-JP read as UTF-8 far fewer. A character cut at the text's end is
        // how a text is cut, not a byte read wrong: its reading is scored without it.
        const qsizetype tail = sample.end() == bytes.end() ? cutTail(sample) : 0;
        if (start.unread - tail > start.longer)
            return std::nullopt;
        const auto noNote = [](char16_t, quint32) {};
        UnreadBytes unread;
        const JapaneseScan japanese = sjis ? scanShiftJis<false>(sample, t, false)
                                           : scanEucJp(sample, t, false);
        const QString asJapanese =
            sjis ? decodeShiftJis(sample, japanese.units, t, noNote, &unread)
                 : decodeEucJp(sample, japanese.units, t, noNote, &unread);
        unread.clear();
        if (japaneseScore(decodeDamagedUtf8(sample.chopped(tail), unread), t)
            <= japaneseScore(asJapanese, t))
            return std::nullopt;
    } else if (start.unread == 0 && start.characters == 0) {
        return std::nullopt;
    }
    // What the sample left out before it is ASCII.
    if (sample.end() == bytes.end())
        return Detection{Encoding::Utf8, 0, {}, start.unread};
    const Utf8Scan all = scanUtf8(bytes);
    if (reads(all))
        return Detection{Encoding::Utf8, 0, {}, all.unread};
    return std::nullopt;
}

// Whether every byte beyond ASCII is one of EUC-JP's half-width katakana: its mark 8e or a
// kana byte, the mark at least twice.
bool onlyEucHalfwidthBytes(QByteArrayView sample)
{
    qsizetype marks = 0;
    for (const char ch : sample) {
        const uchar c = uchar(ch);
        if (c == 0x8e)
            ++marks;
        else if (c >= 0x80 && (c < 0xa1 || c > 0xdf))
            return false;
    }
    return marks >= 2;
}

} // namespace

bool isAscii(QByteArrayView bytes)
{
    return skipAscii(reinterpret_cast<const uchar *>(bytes.data()), 0, bytes.size())
           == bytes.size();
}

Detection detect(QByteArrayView bytes)
{
    // A byte-order mark names the encoding whatever follows it; an odd last byte of UTF-16 is
    // one byte unread.
    if (startsWith(bytes, utf8Bom)) {
        const QByteArrayView rest = bytes.sliced(3);
        return {Encoding::Utf8Bom, 0, {}, isStrictUtf8(rest) ? 0 : scanUtf8(rest).unread};
    }
    if (startsWith(bytes, utf16LEBom))
        return {Encoding::Utf16LE, 0, {}, bytes.size() % 2};
    if (startsWith(bytes, utf16BEBom))
        return {Encoding::Utf16BE, 0, {}, bytes.size() % 2};
    // Before UTF-8, which any 7-bit file also is.
    if (bytes.contains('\x1b') && isAscii(bytes) && hasJisEscape(bytes)) {
        if (std::optional<QString> text = convertFrom("ISO-2022-JP-3", bytes))
            return {Encoding::Iso2022Jp, 0, *std::move(text)};
        // Row 13 in JIS X 0208's set, as Windows mail writes circled digits and the like.
        if (std::optional<QString> text = readIso2022Jp(bytes))
            return {Encoding::Iso2022Jp, 0, *std::move(text)};
        if (std::optional<Detection> damaged = damagedIso2022Jp(bytes, jisTables()))
            return *std::move(damaged);
    }
    // UTF-8 that reads as text only by chance goes to the Japanese readings first, and stays
    // UTF-8 where neither reads it whole.
    const bool strictUtf8 = isStrictUtf8(bytes);
    if (strictUtf8 && !utf8ByChance(bytes))
        return {Encoding::Utf8};
    if (const qsizetype cut = utf8CutAtEnd(bytes))
        return {Encoding::Utf8, 0, {}, cut};

    const JisTables &t = jisTables();
    const JapaneseScan sjis = scanShiftJis<false>(bytes, t, true);
    const JapaneseScan euc = scanEucJp(bytes, t, true);
    std::optional<JapaneseScan> sjisWords;
    const bool sjisWhole = sjis.whole() && wordsJapanese(sjis, true, bytes, t, &sjisWords);
    const bool eucWhole = euc.whole() && wordsJapanese(euc, false, bytes, t);
    // EUC-JP half-width katakana that lost a byte: Shift_JIS reads each "8e xx" pair as a kanji
    // of one row, which no Japanese text is made of.
    if (!euc.whole() && onlyEucHalfwidthBytes(scoredSample(bytes))) {
        const JapaneseScan damagedEuc = scanEucJp(bytes, t, false);
        if (damagedEuc.onlyHalfwidth() && damagedEuc.halfwidth >= 2
            && fewUnread(damagedEuc.unread, damagedEuc.halfwidth))
            return {Encoding::EucJp, damagedEuc.units, {}, damagedEuc.unread};
    }
    // Half-width katakana read the other way are kanji: in EUC-JP each is two bytes, which
    // Shift_JIS reads as kanji of one row; in Shift_JIS a word with its voiced marks and long
    // vowels in place.
    const bool eucKana = eucWhole && euc.onlyHalfwidth() && euc.halfwidth >= 2;
    const bool sjisKana =
        sjisWhole && sjis.onlyHalfwidth() && sjis.kanaMarks > 0 && sjis.strayMarks == 0;
    // Where EUC-JP reads the bytes whole too, its reading may be the likelier even where its
    // words alone do not show it (second-level kanji only).
    const bool eucLikelier = sjisWhole && euc.whole() && !shiftJisLikelier(bytes, t);
    if (sjisWhole && !eucKana && !eucLikelier) {
        // Strict UTF-8 came this far only as UTF-8 by chance.
        if (!sjisKana && !strictUtf8) {
            if (std::optional<Detection> utf8 = damagedUtf8OverJapanese(bytes, true, t))
                return *std::move(utf8);
        }
        // EUC-JP with kana cut in its last character or missing a byte reads in Shift_JIS as
        // half-width kana and rare kanji, with no character that begins with a C1 byte.
        if (sjis.c1Leads == 0 && !sjisKana) {
            const JapaneseScan damagedEuc = scanEucJp(bytes, t, false);
            // Or where its reading, the unread bytes a cost, is more Japanese than the
            // Shift_JIS one.
            if (damagedEuc.unread > 0
                && ((damagedEuc.kana >= 2 && readsAsJapanese(damagedEuc, false, bytes, t))
                    || eucJpScore(scoredSample(bytes), t)
                           > std::max(shiftJisScore(scoredSample(bytes), t), 0)))
                return {Encoding::EucJp, damagedEuc.units, {}, damagedEuc.unread};
        }
        // UTF-8 read as Shift_JIS is half-width kana and rare kanji, where Japanese text has
        // kana, common kanji and symbols, which begin with a C1 byte: without any of those,
        // UTF-8 characters with a C1 byte beside a few unread bytes still make it UTF-8 ("Zoë
        // … 10 €" cut inside the "€").
        if (sjisWords && sjisWords->c1Leads == 0 && !strictUtf8) {
            const Utf8Scan utf8 = scanUtf8(bytes);
            if (utf8.unread <= utf8.c1 * UnreadPerSure && !outnumbered(utf8))
                return {Encoding::Utf8, 0, {}, utf8.unread};
        }
        return {Encoding::ShiftJis, sjis.units};
    }
    if (eucWhole || (sjisWhole && eucLikelier)) {
        // Japanese UTF-8 cut inside its last character that EUC-JP reads whole, as kanji that
        // are less Japanese than its own.
        if (eucWhole && !strictUtf8 && cutTail(bytes)) {
            if (std::optional<Detection> utf8 = damagedUtf8OverJapanese(bytes, false, t))
                return *std::move(utf8);
        }
        return {Encoding::EucJp, euc.units};
    }
    if (strictUtf8)
        return {Encoding::Utf8};

    // Only what neither plain table reads may be JIS X 0213 (bytes one reads whole but not as
    // Japanese read so in its superset too); a tie goes to Shift_JIS.
    // Both converters run every time: the C library unloads one left unused for a while, and
    // loading it again costs far more than converting a short text.
    std::optional<QString> sjis2004 = convertFrom("SHIFT_JISX0213", bytes);
    std::optional<QString> euc2004 = convertFrom("EUC-JISX0213", bytes);
    const Plausibility sjisSeems =
        sjis2004 && !sjis.whole() ? plausibility(*sjis2004, t) : Plausibility();
    const Plausibility eucSeems = euc2004 && !euc.whole() ? plausibility(*euc2004, t) : Plausibility();
    if (sjisSeems.japanese && (!eucSeems.japanese || sjisSeems.unusual <= eucSeems.unusual)) {
        asciiForRoman(*sjis2004);
        return {Encoding::ShiftJis2004, 0, *std::move(sjis2004)};
    }
    if (eucSeems.japanese)
        return {Encoding::EucJis2004, 0, *std::move(euc2004)};
    Detection damaged = damagedReading(bytes, t, sjis2004.has_value(), euc2004.has_value());
    if (damaged.encoding == Encoding::Windows1252) {
        if (std::optional<Detection> japanese =
                japaneseOverWestern(bytes, sjis, euc, t, sjis2004.has_value(), euc2004.has_value()))
            return *std::move(japanese);
    }
    return damaged;
}

namespace {

QString decodeUtf8(QByteArrayView bytes)
{
    // A BOM right after the one we took off is part of the text.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

// UTF-8 with bytes that begin no character: each is one U+FFFD, told with its place. The
// stretches between them are whole UTF-8.
QString decodeDamagedUtf8(QByteArrayView bytes, UnreadBytes &unread)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text;
    text.reserve(n);
    qsizetype from = 0;
    for (qsizetype i = 0;;) {
        i = skipAscii(p, i, n);
        const int length = i < n ? utf8Length(p, i, n) : 0;
        if (length) {
            i += length;
            continue;
        }
        text.append(decodeUtf8(bytes.sliced(from, i - from)));
        if (i >= n)
            break;
        unread.emplace_back(text.size(), p[i]);
        text.append(QChar(0xFFFD));
        from = ++i;
    }
    return text;
}

// Which of the text's U+FFFD (the first is 0) stand for unread bytes, with the bytes: counted
// so, they stay the same when the line breaks are made '\n'. In place: a file of millions of
// unread bytes holds one list of them.
UnreadBytes marksOf(QStringView text, UnreadBytes unread)
{
    qsizetype mark = 0;
    size_t next = 0;
    for (qsizetype i = 0; i < text.size() && next < unread.size(); ++i) {
        if (text[i] != QChar(0xFFFD))
            continue;
        if (unread[next].first == i)
            unread[next++].first = mark;
        ++mark;
    }
    unread.resize(next);
    return unread;
}

// Each unread byte as a code of the file, at the place of its mark in the text.
void keepUnreadBytes(DecodedText &decoded, UnreadBytes marks)
{
    if (marks.empty())
        return;
    // Each mark becomes its place, where it stands in the list.
    qsizetype mark = 0;
    size_t next = 0;
    for (qsizetype i = 0; i < decoded.text.size() && next < marks.size(); ++i) {
        if (decoded.text[i] != QChar(0xFFFD))
            continue;
        if (marks[next].first == mark) {
            marks[next].first = i;
            marks[next].second |= UnreadByte;
            ++next;
        }
        ++mark;
    }
    marks.resize(next);
    FileCodes &codes = decoded.fileCodes;
    codes.text = decoded.text;
    decoded.unreadBytes = qsizetype(marks.size());
    if (codes.exceptions.empty()) {
        codes.exceptions = std::move(marks);
        return;
    }
    std::vector<std::pair<qsizetype, quint32>> merged;
    merged.reserve(codes.exceptions.size() + marks.size());
    std::merge(codes.exceptions.begin(), codes.exceptions.end(), marks.begin(), marks.end(),
               std::back_inserter(merged));
    codes.exceptions = std::move(merged);
}

// Windows-1252: each byte one character, the five undefined ones unread.
QString decodeWindows1252(QByteArrayView bytes, UnreadBytes &unread)
{
    const auto *p = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype n = bytes.size();
    QString text(n, Qt::Uninitialized);
    auto *out = reinterpret_cast<char16_t *>(text.data());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = windows1252At(p[i]);
        if (u || !p[i]) {
            out[i] = u;
        } else {
            unread.emplace_back(i, p[i]);
            out[i] = 0xFFFD;
        }
    }
    return text;
}

// Copied unit by unit so that even unpaired surrogates come back out unchanged.
QString decodeUtf16(QByteArrayView bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    if (bigEndian)
        qFromBigEndian<char16_t>(bytes.data(), units, text.data());
    else
        qFromLittleEndian<char16_t>(bytes.data(), units, text.data());
    return text;
}

// Turns CRLF and CR into '\n' in place and names the file's ending.
void unifyLineBreaks(DecodedText &decoded)
{
    QString &text = decoded.text;
    const qsizetype firstCr = text.indexOf(u'\r');
    if (firstCr < 0) {
        decoded.lineEnding = LineEnding::LF;
        return;
    }
    qsizetype lf = QStringView(text).first(firstCr).count(u'\n');
    qsizetype crlf = 0;
    qsizetype cr = 0;
    const LineEnding first = lf > 0 ? LineEnding::LF
                                    : (firstCr + 1 < text.size() && text[firstCr + 1] == u'\n'
                                           ? LineEnding::CRLF
                                           : LineEnding::CR);

    char16_t *d = reinterpret_cast<char16_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype w = firstCr;
    for (qsizetype r = firstCr; r < n; ++r) {
        const char16_t c = d[r];
        if (c == u'\r') {
            if (r + 1 < n && d[r + 1] == u'\n') {
                ++crlf;
                ++r;
            } else {
                ++cr;
            }
            d[w++] = u'\n';
        } else {
            if (c == u'\n')
                ++lf;
            d[w++] = c;
        }
    }
    text.truncate(w);

    const auto count = [&](LineEnding e) {
        return e == LineEnding::LF ? lf : e == LineEnding::CRLF ? crlf : cr;
    };
    LineEnding best = first;
    for (LineEnding e : {LineEnding::LF, LineEnding::CRLF, LineEnding::CR}) {
        if (count(e) > count(best))
            best = e;
    }
    decoded.lineEnding = best;
    decoded.mixedLineEndings = (lf > 0) + (crlf > 0) + (cr > 0) > 1;
}

} // namespace

namespace {

DecodedText decodeFound(const QByteArray &bytes, Detection found);

} // namespace

DecodedText decode(const QByteArray &bytes) { return decodeFound(bytes, detect(bytes)); }

DecodedText decodeDetected(const QByteArray &bytes, Detection found)
{
    return decodeFound(bytes, std::move(found));
}

DecodedText decodeAs(const QByteArray &bytes, Encoding encoding)
{
    Detection found{encoding};
    if (encoding == Encoding::Utf8 || encoding == Encoding::Utf8Bom) {
        const bool marked = encoding == Encoding::Utf8Bom && startsWith(bytes, utf8Bom);
        found.encoding = marked ? Encoding::Utf8Bom : Encoding::Utf8;
        found.unread = scanUtf8(QByteArrayView(bytes).sliced(marked ? 3 : 0)).unread;
    } else if (encoding == Encoding::ShiftJis || encoding == Encoding::EucJp) {
        const JapaneseScan scan = encoding == Encoding::ShiftJis
                                      ? scanShiftJis<false>(bytes, jisTables(), false)
                                      : scanEucJp(bytes, jisTables(), false);
        found.units = scan.units;
        found.unread = scan.unread;
    } else if (encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE) {
        const QByteArrayView mark = encoding == Encoding::Utf16BE ? utf16BEBom : utf16LEBom;
        if (!startsWith(bytes, mark))
            return decode(bytes);
        found.unread = bytes.size() % 2;
    } else if (encoding == Encoding::Iso2022Jp || encoding == Encoding::ShiftJis2004
               || encoding == Encoding::EucJis2004) {
        const char *name = encoding == Encoding::Iso2022Jp      ? "ISO-2022-JP-3"
                           : encoding == Encoding::ShiftJis2004 ? "SHIFT_JISX0213"
                                                                : "EUC-JISX0213";
        std::optional<QString> text = convertFrom(name, bytes);
        // Bytes the converter cannot read give no text of the encoding at all.
        if (!text)
            return decode(bytes);
        if (encoding == Encoding::ShiftJis2004)
            asciiForRoman(*text);
        found.text = *std::move(text);
    }
    return decodeFound(bytes, found);
}

namespace {

DecodedText decodeFound(const QByteArray &bytes, Detection found)
{
    DecodedText decoded;
    decoded.encoding = found.encoding;
    UnreadBytes unread;
    unread.reserve(size_t(found.unread));
    switch (found.encoding) {
    case Encoding::Utf8:
        decoded.text = found.unread ? decodeDamagedUtf8(bytes, unread) : decodeUtf8(bytes);
        break;
    case Encoding::Utf8Bom:
        decoded.text = found.unread ? decodeDamagedUtf8(QByteArrayView(bytes).sliced(3), unread)
                                    : decodeUtf8(QByteArrayView(bytes).sliced(3));
        break;
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        decoded.text = decodeUtf16(QByteArrayView(bytes).sliced(2),
                                   found.encoding == Encoding::Utf16BE);
        if (found.unread) {
            unread.emplace_back(decoded.text.size(), uchar(bytes.back()));
            decoded.text.append(QChar(0xFFFD));
        }
        break;
    case Encoding::ShiftJis:
    case Encoding::EucJp:
        break;
    case Encoding::Windows1252:
        decoded.text = decodeWindows1252(bytes, unread);
        break;
    case Encoding::Iso2022Jp:
    case Encoding::ShiftJis2004:
    case Encoding::EucJis2004:
        decoded.text = std::move(found.text);
        unread.assign(found.unreadAt.begin(), found.unreadAt.end());
        break;
    }
    FileCodeNotes notes;
    const auto note = [&](char16_t u, quint32 code) { notes.note(u, code); };
    const auto noteAgain = [&](char16_t u, quint32 code) { notes.noteAgain(u, code); };
    UnreadBytes unreadAgain;  // the same as unread: the second pass must read the same way
    if (found.encoding == Encoding::ShiftJis) {
        decoded.text = decodeShiftJis(bytes, found.units, jisTables(), note,
                                      found.unread ? &unread : nullptr);
        if (notes.mixed())
            decodeShiftJis(bytes, found.units, jisTables(), noteAgain,
                           found.unread ? &unreadAgain : nullptr);
    } else if (found.encoding == Encoding::EucJp) {
        decoded.text = decodeEucJp(bytes, found.units, jisTables(), note,
                                   found.unread ? &unread : nullptr);
        if (notes.mixed())
            decodeEucJp(bytes, found.units, jisTables(), noteAgain,
                        found.unread ? &unreadAgain : nullptr);
    }
    decoded.looksBinary = decoded.text.contains(QChar(u'\0'));
    UnreadBytes marks = marksOf(decoded.text, std::move(unread));
    unifyLineBreaks(decoded);
    decoded.fileCodes = notes.list(decoded.text);
    keepUnreadBytes(decoded, std::move(marks));
    if (found.encoding == Encoding::Iso2022Jp) {
        // Its unread bytes go back with the lines that hold them, written as they were.
        decoded.unreadBytes = found.unread;
        decoded.fileCodes.escapes = jisEscapesOf(bytes);
        decoded.fileCodes.jisText = decoded.text;
        decoded.fileCodes.jisBytes = bytes;
    }
    return decoded;
}

} // namespace

} // namespace TextCodec
