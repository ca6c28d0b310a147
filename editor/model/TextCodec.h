#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

// Turns a document file's bytes into the editor's text and back.
//
// Reading finds the encoding in this order: a byte-order mark (UTF-8, UTF-16 LE or BE),
// ISO-2022-JP (7-bit bytes with an escape into a Japanese set), strict UTF-8, Shift_JIS, EUC-JP,
// Shift_JIS-2004 and EUC-JIS-2004 (the JIS X 0213 supersets, only for bytes neither plain
// table reads, and only when most characters beyond ASCII are common Japanese ones; a tie goes
// to Shift_JIS-2004), and Latin-1, which takes any bytes. Shift_JIS is read with
// the Windows table (0x5C is a backslash, 0x8160 is U+FF5E), EUC-JP with its Windows
// extensions (circled digits, IBM kanji). A byte sequence counts only when every character in
// it is assigned: stray C1 bytes, unassigned codes and cut-off characters rule an encoding out.
// When the bytes are valid as both Shift_JIS and EUC-JP, the reading with fewer unusual
// characters (halfwidth katakana, second-level and supplementary kanji, rare symbol rows,
// user-defined codes) wins; a tie goes to Shift_JIS. Short texts can still be read either way.
//
// Every line break (CRLF, CR or LF) becomes '\n' in the text. The file's line ending is the most
// common of the three (a tie goes to the one met first; no break at all counts as LF), and
// saving writes every '\n' with it. A file that mixes endings is therefore saved with one
// ending throughout, and `mixedLineEndings` says so; a file with one kind of break, or none,
// is written back byte for byte.
//
// Writing back a text read from a file gives the same bytes, with two exceptions in the
// Japanese encodings: where a character has two codes (Shift_JIS 0xED40-0xEEFC repeat IBM
// kanji at 0xFA40-0xFC4B; a few symbols exist twice), it is written with the code Windows
// uses, unless those bytes would read as another encoding: then each such character is written
// with the code the file held for it (the decoded text lists them), and failing that also the
// others with their second code (in Shift_JIS the NEC-selected 0xED40-0xEEFC in place of the IBM
// codes; in EUC-JP the three-byte JIS X 0212 or IBM code in place of the two-byte one). The
// seven characters that the JIS tables map differently from Windows (U+301C wave dash, U+2016,
// U+2212, U+00A2, U+00A3, U+00AC, and in EUC-JP U+00A6) are written with the code of that same
// JIS character and read back in the Windows form (U+FF5E, U+2225, ...).
// ISO-2022-JP is written with the escapes of its plain form (ASCII, JIS X 0201 Roman, JIS X 0208)
// unless the text needs halfwidth katakana or JIS X 0213, and back in ASCII at each line's end;
// files written that way, as the C library's converter writes them, come back byte for byte.
// A Shift_JIS-2004 or EUC-JIS-2004 text that has lost its JIS X 0213 characters is written the
// same and reads back as plain Shift_JIS or EUC-JP.
namespace TextCodec {

enum class Encoding {
    Utf8, Utf8Bom, Utf16LE, Utf16BE, ShiftJis, EucJp, Latin1,
    Iso2022Jp, ShiftJis2004, EucJis2004
};
enum class LineEnding { LF, CRLF, CR };

// The codes a Shift_JIS or EUC-JP file held for characters that have more than one, where they
// are not the codes written first: (character, code as its bytes read big-endian).
using FileCodes = std::vector<std::pair<char16_t, quint32>>;

struct DecodedText
{
    QString text;  // line breaks are '\n'
    Encoding encoding = Encoding::Utf8;
    LineEnding lineEnding = LineEnding::LF;
    bool mixedLineEndings = false;
    bool looksBinary = false;  // holds NUL characters
    FileCodes fileCodes;
};

DecodedText decode(const QByteArray &bytes);

// Writes the text in the encoding with the line ending. When the encoding cannot hold the text,
// or its bytes would read back as another encoding, the text is written as UTF-8 instead and
// *lossless is set false; otherwise it is set true. lossless may be null. UTF-8 is written
// without a BOM, except before a text that begins with U+FEFF: reading takes a leading BOM
// off, so only with a second one in front does the text come back whole. fileCodes are those
// of the file the text was read from, in this encoding.
QByteArray encode(const QString &text, Encoding encoding, LineEnding lineEnding,
                  bool *lossless = nullptr, const FileCodes &fileCodes = {});

} // namespace TextCodec
