#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Turns a document file's bytes into the editor's text and back.
//
// Reading finds the encoding in this order: a byte-order mark (UTF-8, UTF-16 LE or BE), which
// names the encoding whatever follows it, ISO-2022-JP (7-bit bytes with an escape into a Japanese
// set), strict UTF-8, Shift_JIS, EUC-JP, Shift_JIS-2004 and EUC-JIS-2004 (the JIS X 0213
// supersets, only for bytes neither plain table reads, and only when most characters beyond
// ASCII are common Japanese ones; a tie goes to Shift_JIS-2004), and Windows-1252, which takes
// any bytes: its 27 characters in 0x80-0x9F are themselves, the five bytes it leaves undefined
// (81 8D 8F 90 9D) are unread bytes (below). Shift_JIS is read with the Windows table (0x5C is a backslash, 0x8160 is U+FF5E), EUC-JP
// with its Windows extensions (circled digits, IBM kanji). A byte sequence counts only when every
// character in it is assigned: stray C1 bytes, unassigned codes and cut-off characters rule an
// encoding out. A Japanese reading counts only where the text reads as Japanese: its runs of
// characters beyond ASCII are words, Japanese where they hold what Latin-1 text never forms
// (kana, Japanese punctuation, most kanji) or common kanji or half-width katakana, Latin where an
// ASCII letter stands right before and after them (the "ç" of "François" or the "ß" of "Straße"
// read as a kanji or a half-width kana), or where they hold what Windows-1252 text makes of its
// C1 bytes and marks (an apostrophe or small letter between ASCII letters, an apostrophe
// before an accented letter, an opening quote or a capital before a word: "n’t", "l’état",
// "“now”", "Škoda"; « » ¿ ¡ before an accented capital), and the
// Japanese ones must hold more characters. When
// the bytes read as both Shift_JIS and EUC-JP, the reading with fewer unusual characters
// (halfwidth katakana, second-level and supplementary kanji, rare symbol rows, user-defined
// codes) wins; a tie goes to Shift_JIS. Half-width katakana are the exception: EUC-JP that is
// all half-width kana is EUC-JP (Shift_JIS would read kanji of one row), and Shift_JIS that is
// all half-width kana with its voiced marks after kana that take them ("ﾃﾞｰﾀ") is Shift_JIS.
// Short texts can still be read either way.
//
// UTF-8 whole but for a character cut off at the end, after two characters of three bytes or
// more, is UTF-8 before any of the Japanese encodings.
// A file that none of these reads whole but UTF-8, Shift_JIS or EUC-JP reads but for a few bytes
// (a stray byte, a character cut off, a code outside the tables) is read in that encoding: each
// byte that begins no character is one U+FFFD, and reading goes on at the next byte. UTF-8 counts
// where the characters it reads beyond ASCII are at least four for each such byte, or where some
// of them are ones Latin-1 text does not form (with a C1 byte, after "Â", "Ã", "Ä" or "Å", or
// U+FFFD), eight such bytes for each; such characters also win over a Shift_JIS reading with no
// character that begins with a C1 byte. In Shift_JIS and EUC-JP only usual characters count, at
// least four for each such byte; they must be most, kana or Japanese punctuation must be among
// them, and the text must read as Japanese; EUC-JP with kana so read beats a whole Shift_JIS
// reading that has no character beginning with a C1 byte (EUC-JP cut in its last character
// reads in Shift_JIS as half-width kana). Windows-1252 takes the rest. After a mark, UTF-8 takes any
// bytes, and the odd last byte of UTF-16 is one such byte. The bytes are kept with the file's
// codes (below), so each is written back where its U+FFFD is left. ISO-2022-JP reads row 13 in
// JIS X 0208's set as Windows mail writes it and the web reads it (①-⑳, Ⅰ-Ⅹ, ㈱, №, ㍻ and a few
// symbols of row 2 again). ISO-2022-JP that the
// converter refuses (a byte dropped, an escape cut off) is read within ASCII, JIS X 0201 and
// JIS X 0208 where the unread bytes do not outnumber the Japanese characters; its unread bytes
// go back with the file's own lines (below) where those are left as they were.
//
// Every line break (CRLF, CR or LF) becomes '\n' in the text. The file's line ending is the most
// common of the three (a tie goes to the one met first; no break at all counts as LF), and
// saving writes every '\n' with it. A file that mixes endings is therefore saved with one
// ending throughout, and `mixedLineEndings` says so; a file with one kind of break, or none,
// is written back byte for byte.
//
// Writing back a text read from a file gives the same bytes. Where a Japanese encoding has two
// codes for one character (Shift_JIS 0xED40-0xEEFC repeat IBM kanji at 0xFA40-0xFC4B, row 13
// repeats a few symbols; EUC-JP has the same in two-byte, JIS X 0212 and IBM forms), each
// character is written with the code its file held for it, edited lines too; one the file did
// not hold takes the code Windows uses, unless those bytes would read as another encoding: then
// its second code (in Shift_JIS the NEC-selected 0xED40-0xEEFC in place of the IBM codes; in
// EUC-JP the three-byte JIS X 0212 or IBM code in place of the two-byte one). The seven
// characters that the JIS tables map differently from Windows (U+301C wave dash, U+2016,
// U+2212, U+00A2, U+00A3, U+00AC, and in EUC-JP U+00A6) are written with the code of that same
// JIS character and read back in the Windows form (U+FF5E, U+2225, ...).
// ISO-2022-JP is written as its file was: a line with the same text as one of the file's (the
// next one in order where there is one) with that line's own bytes, escapes and all, entered
// with an escape only where the set before it would read it otherwise; any other line within
// ASCII, JIS X 0201 Roman and JIS X 0208 with row 13 (with the file's own escape into it, ESC $ B
// or ESC $ @; a symbol row 13 repeats in the row the file held it in most),
// halfwidth katakana only where the file used their escape, back in ASCII (or Roman) from
// Japanese at line ends and at the end only where the file was (a text that went into Roman for
// a yen sign or an overline ends back in ASCII, unless the file is at home in Roman); any other
// character is one it cannot hold, unless the file already used JIS X 0213: then it is written
// with the set and code the C library's ISO-2022-JP-3 converter gives it, and a file that used
// ESC $ ( Q for the first plane keeps that escape. A text with no file behind it is written whole by that converter
// (the plain ISO-2022-JP form when it holds the text, else JIS X 0208 with row 13 where that
// holds it). UTF-16 read without a byte-order mark is written without one, in its order.
// After a save the file's usual codes and its ISO-2022-JP lines and escapes are still those the
// next save writes with, so that a save between edits changes nothing of what later saves write.
// A Shift_JIS-2004 or EUC-JIS-2004 text that has lost its JIS X 0213 characters is written the
// same and reads back as plain Shift_JIS or EUC-JP.
// A save never guesses: the text is written in the encoding asked for and read back in that
// same encoding, never detected again; an edit that keeps to characters the encoding holds never
// changes it. A text the encoding cannot hold (no code for a character, or bytes that read back
// in it as another text, as a yen sign in Shift_JIS-2004) is not written at all: the result names
// the first such character and its line, so that the caller can ask before encodeAsUtf8() writes
// it as UTF-8. Where detection would read the bytes written as another text (ASCII holding an
// ISO-2022-JP escape in a UTF-8 file, a short Japanese word, Latin-1 that is also UTF-8) they
// stay in their encoding, the second codes of Shift_JIS and EUC-JP or an ISO-2022-JP file
// written without its own lines where those read right, and the result names the encoding
// detection would take, for the user to be told.
// The bytes a file held unread are written back as they were, wherever their U+FFFD is left,
// also by a save that goes to UTF-8; the odd last byte of UTF-16 too, wherever text is typed
// after it. An unread byte that would read back joined to what stands after it (a character
// typed or pasted there, or another unread byte an edit brought next to it) is left out, the
// fewest such bytes, and the result names their lines. "Joined" is told by every plain reader
// of the encoding reading left to right as iconv and Python do, in each table the program reads
// it with (Windows' and JIS X 0213 for Shift_JIS; JIS X 0208, the user-defined rows and JIS X
// 0213 for EUC-JP), where the file did not hold that byte before the same one, and by the
// program's next opening; where that opening reads the bytes otherwise and no byte left out
// mends it, the save stands where the plain readers read the text (and names the encoding
// detection would take). Later saves try the byte again: where what
// it joined is gone (an undo took it away) it is written back as it was, else it is left out
// again without being named. A question names only a character typed or pasted: an edited line
// of a damaged ISO-2022-JP file keeps the file's bytes where the edit left its characters.
namespace TextCodec {

// A byte the reader could not read, as a code of FileCodes: UnreadByte | the byte.
constexpr quint32 UnreadByte = 0x1000000;
// With UnreadByte: a save left the byte out, as it would have read back joined to the character
// beside it; its U+FFFD is written as nothing.
constexpr quint32 LeftOut = 0x100;
// With UnreadByte, in Shift_JIS and EUC-JP: the byte that followed it in the file, as
// FollowedBy | byte << NextShift. A reader that joins the two joined them in the file already;
// only a join with what an edit put after it is the save's to prevent.
constexpr quint32 FollowedBy = 0x20000;
constexpr int NextShift = 9;

enum class Encoding {
    Utf8, Utf8Bom, Utf16LE, Utf16BE, ShiftJis, EucJp, Windows1252,
    Iso2022Jp, ShiftJis2004, EucJis2004
};
enum class LineEnding { LF, CRLF, CR };

// The escapes an ISO-2022-JP file used, as flags.
enum JisEscape : unsigned {
    JisFile = 1,            // set for every ISO-2022-JP file read: the others say how it was
    JisX0208Of1978 = 2,     // ESC $ @ more often than ESC $ B
    RomanAtHome = 4,        // back from Japanese with ESC ( J more often than with ESC ( B
    HalfwidthKana = 8,      // ESC ( I
    JisX0213 = 16,          // ESC $ ( O, P or Q
    OpenAtEnd = 32,         // ends in another set than the one it comes back to
    SetsOverLineEnds = 64,  // a line break inside Japanese: no way back before line ends
    JisX0213Of2004 = 128,   // ESC $ ( Q for the first plane of JIS X 0213
};

// The codes a Shift_JIS or EUC-JP file held for characters that have more than one. A file
// seldom mixes the two codes of one character; one that does keeps the places of the other
// codes, so that the characters left unedited get their own codes back. For ISO-2022-JP, the
// escapes and lines of the file.
struct FileCodes
{
    // Each such character the file held, with the code it held most often (a tie: the first
    // met), as its bytes read big-endian.
    std::vector<std::pair<char16_t, quint32>> usual;
    // Only for a file that mixed them: the places (UTF-16 offsets, rising) that held another
    // code than the usual one; and the places of the U+FFFD that stand for bytes the reader
    // could not read, with UnreadByte and the byte. And the text they are places in. Without the text, the places
    // are in the text being written: whoever holds them moves them with every edit (edited()).
    QString text;
    std::vector<std::pair<qsizetype, quint32>> exceptions;
    // For ISO-2022-JP: JisEscape flags, and the file as read (its text and its bytes), so that
    // lines the same as one of its own are written with that line's bytes, escapes and all.
    unsigned escapes = 0;
    QString jisText;
    QByteArray jisBytes;
    // UTF-16 read without a byte-order mark: written without one, in the order it was read in.
    bool withoutMark = false;

    bool isEmpty() const
    {
        return usual.empty() && exceptions.empty() && !escapes && !withoutMark;
    }

    // From now on the places follow the edits made to the text, told by edited().
    void followEdits() { text = QString(); }
    // The characters from `at` on, `removed` of them, were replaced by `added` others: the
    // places in them are taken out (those characters were edited) and handed back, counted
    // from `at`; the ones after move along.
    std::vector<std::pair<qsizetype, quint32>> edited(qsizetype at, qsizetype removed,
                                                      qsizetype added);
    // Puts places taken out by edited() back, counted from `at` (an edit was undone).
    void restore(qsizetype at, const std::vector<std::pair<qsizetype, quint32>> &places);
};

// Follows a document's edits for its file's codes, step by step as the text area's undo takes
// them, and gives the codes of characters brought back by an undo or a redo back to them.
class CodeKeeper
{
public:
    // What an edit is to the undo history: a step of its own, part of the last step, the last
    // step undone, the last undone step redone, or a new text with no history.
    enum class Step { New, Joined, Undone, Redone, Cleared };
    void edited(FileCodes &codes, qsizetype at, qsizetype removed, qsizetype added, Step step);
    void clear()
    {
        undoable.clear();
        redoable.clear();
    }

private:
    struct Edit
    {
        qsizetype at, removed, added;
        std::vector<std::pair<qsizetype, quint32>> taken;  // counted from at
    };
    using Edits = std::vector<Edit>;  // one step's, in the order made
    // How much longer the step made the text.
    static qsizetype growth(const Edits &step);
    // The span of the text after the step that its edits put in, from and to.
    static std::pair<qsizetype, qsizetype> extent(const Edits &step);
    // Reverses or makes again a step's edits, when they are what the undo or redo changed: as
    // much longer or shorter, and over the step's span.
    static bool undo(FileCodes &codes, Edits &step, qsizetype at, qsizetype removed,
                     qsizetype added);
    static bool redo(FileCodes &codes, Edits &step, qsizetype at, qsizetype removed,
                     qsizetype added);
    std::vector<Edits> undoable;  // oldest first
    std::vector<Edits> redoable;  // the last undone last
};

struct DecodedText
{
    QString text;  // line breaks are '\n'
    Encoding encoding = Encoding::Utf8;
    LineEnding lineEnding = LineEnding::LF;
    bool mixedLineEndings = false;
    bool looksBinary = false;  // holds NUL characters
    qsizetype unreadBytes = 0;  // bytes of the file that could not be read, each one U+FFFD
    FileCodes fileCodes;
};

DecodedText decode(const QByteArray &bytes);

// The bytes read in the encoding the user named, whatever detection would say, by the same rules:
// each byte of UTF-8, Shift_JIS or EUC-JP that begins no character is one U+FFFD, kept to be
// written back. UTF-8 takes off a byte-order mark it begins with (and is then Utf8Bom); Shift_JIS
// and EUC-JP take the JIS X 0213 reading where detection finds it. Utf16LE or Utf16BE is UTF-16
// in the order its byte-order mark names; without one, in the order that puts the zero bytes
// (Latin text) in the high halves, a tie the order asked for, and the text is then written
// without a mark in that order, as the file was; an odd last byte is one U+FFFD. Nothing
// where the encoding cannot read the bytes at all: ISO-2022-JP beyond 7 bits or with escapes
// that name no set.
std::optional<DecodedText> decode(const QByteArray &bytes, Encoding chosen);

struct EncodeResult
{
    enum class Status {
        Ok,          // in the encoding asked for
        CannotHold,  // the encoding cannot hold the text (unheld): no bytes
        AsUtf8,      // by encodeAsUtf8(), for a text its encoding cannot hold
    };
    Status status = Status::Ok;
    QByteArray bytes;
    // What the bytes are in: the encoding asked for; from encodeAsUtf8() UTF-8, with a byte-order
    // mark (Utf8Bom) where without one the bytes would read as another encoding.
    Encoding encoding = Encoding::Utf8;
    FileCodes fileCodes;  // those of the bytes written, for the next save
    // With CannotHold: the first character the encoding cannot hold (a surrogate pair whole), and
    // its line (the first is 1); empty where it cannot be told.
    QString unheld;
    qsizetype unheldLine = 0;
    // With Ok: the encoding detection would read the bytes in, where it would read them as
    // another text; opened again, the file needs its encoding named.
    std::optional<Encoding> detectedAs;
    // The lines (the first is 1) where an unread byte was left out by this save, as it would
    // have read back joined to the character beside it.
    std::vector<qsizetype> leftOutLines;
    // Unread bytes written back as they were where the text went to UTF-8.
    qsizetype unreadKept = 0;
};

// Writes the text in the encoding with the line ending, and reads the bytes back in that
// encoding to be sure they give the same text; CannotHold where they cannot. UTF-8 is written
// without a BOM, except before a text that begins with U+FEFF (reading takes a leading BOM off,
// so only with a second one in front does the text come back whole). fileCodes are those of the
// file the text was read from, in this encoding.
EncodeResult encode(const QString &text, Encoding encoding, LineEnding lineEnding,
                    const FileCodes &fileCodes = {});

// Whether the bytes, read in the encoding as decode() with that encoding reads them, give the
// text (a CR or CRLF in it counting as the '\n' reading makes of it) with no byte left unread:
// told without building the text read, for a save to check its bytes. Only UTF-8 (a leading
// mark taken off, with or without Utf8Bom) and Windows-1252 are told so; false for the others.
bool readsBackAs(QByteArrayView bytes, Encoding encoding, QStringView text);

// The text as UTF-8, for one its encoding cannot hold (the user said so): the unread bytes of
// the file (fileCodes as encode() takes them) go back as they were, and a byte-order mark goes in
// front where the bytes would otherwise read as another encoding.
EncodeResult encodeAsUtf8(const QString &text, LineEnding lineEnding,
                          const FileCodes &fileCodes = {});

} // namespace TextCodec
