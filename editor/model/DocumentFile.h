#pragma once

#include "editor/model/TextCodec.h"

#include <QString>
#include <limits>
#include <optional>

// Reads and writes a document's file whole. No dialogs: the result names what happened and the
// window decides what to ask or show.
namespace DocumentFile {

constexpr qint64 NoSizeLimit = std::numeric_limits<qint64>::max();

enum class BinaryFiles { Refuse, Accept };

// What a file on disk was when last read or written: a different size, modification time or
// identity means another program has changed or replaced it since.
struct Stamp
{
    bool exists = false;
    qint64 size = 0;
    qint64 modifiedNs = 0;
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const Stamp &) const = default;
};

// The file's stamp now; one that does not exist when there is nothing at the path.
Stamp stampOf(const QString &path);

struct ReadResult
{
    enum class Status {
        Ok,
        Missing,     // no file at the path
        NotAFile,    // a FIFO, a device, a socket: never read
        EmptiedByReading,  // a file whose reading takes its text away (/proc/kmsg, a trace pipe)
        Unreadable,  // a folder, no permission, an I/O error: see errorText
        Binary,      // holds NUL characters; nothing was decoded for the caller
        TooLarge,    // bigger than the limit; nothing was read
        NotInEncoding,  // the encoding asked for cannot read the bytes at all
    };
    Status status = Status::Ok;
    TextCodec::DecodedText decoded;  // only with Ok
    qint64 fileSize = 0;
    // The system gave the file's size as 0 (its own files, made as they are read): fileSize is
    // what was read, and with TooLarge one byte past the limit.
    bool unsized = false;
    Stamp stamp;        // the file as it was read, with Ok
    QString errorText;  // the system's words, for Unreadable
    int systemError = 0;  // the system's error number behind errorText, where there is one
};

// Only a regular file is read, and no more of it than its size; one whose size the system gives
// as 0 is read to its end, within the limit. Binary and TooLarge leave the choice to the caller, which may ask the user and read again
// with a higher limit or BinaryFiles::Accept. The text is read in the encoding chosen, where
// there is one (TextCodec::decode), else in the one detection finds.
ReadResult read(const QString &path, qint64 sizeLimit,
                BinaryFiles binaryFiles = BinaryFiles::Refuse,
                std::optional<TextCodec::Encoding> chosen = std::nullopt);

struct WriteResult
{
    enum class Status {
        Ok,
        CannotHold,    // the encoding cannot hold the text: nothing written (see unheld)
        CannotOpen,    // the file (or its temporary twin) could not be created
        WriteFailed,   // the bytes did not all go out
        CommitFailed,  // the finished file could not take the old one's place
    };
    Status status = Status::Ok;
    QString errorText;  // the system's words for the failure
    // Whether the text went in the encoding asked for (Ok), as UTF-8 in its place (AsUtf8), or
    // not at all (CannotHold).
    TextCodec::EncodeResult::Status encoded = TextCodec::EncodeResult::Status::Ok;
    // The encoding the file is now in.
    TextCodec::Encoding encoding = TextCodec::Encoding::Utf8;
    TextCodec::FileCodes fileCodes;  // the file's own codes now, for the next save
    // As TextCodec::EncodeResult tells them: the character the encoding cannot hold and its
    // line, the encoding detection would misread the file in, lines where an unread byte was
    // left out, and the unread bytes kept in a text that went to UTF-8.
    QString unheld;
    qsizetype unheldLine = 0;
    std::optional<TextCodec::Encoding> detectedAs;
    std::vector<qsizetype> leftOutLines;
    qsizetype unreadKept = 0;
    Stamp stamp;  // the file as written, with Ok; as the failed save left it, with timeMoved
    // The failed save left the file's old bytes, but not its time, which only its owner may set
    // back.
    bool timeMoved = false;

    bool encodingChanged() const { return encoded != TextCodec::EncodeResult::Status::Ok; }
};

// Writes the bytes made by TextCodec through a temporary file that replaces the old one only
// when complete, so a failed write leaves the old file as it was. A text its encoding cannot
// hold writes nothing.
WriteResult write(const QString &path, TextCodec::EncodeResult encoded);

// The text in the encoding, as TextCodec::encode() makes it (fileCodes: as it takes them); never
// in another encoding.
WriteResult write(const QString &path, const QString &text, TextCodec::Encoding encoding,
                  TextCodec::LineEnding lineEnding, const TextCodec::FileCodes &fileCodes = {});

} // namespace DocumentFile
