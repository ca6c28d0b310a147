#pragma once

#include "editor/model/DocumentFile.h"
#include "editor/model/TextCodec.h"

#include <QString>
#include <optional>

// Which file a document window holds and how it stands against it: the file, the title shown
// for it, whether the text has changed since it was read or written, the form it is written
// in, and the file as it was then on disk. Only bind() and savedAs() move a document to
// another file, so file and title always agree.
class DocumentBinding
{
public:
    const QString &file() const { return path; }
    bool hasFile() const { return !path.isEmpty(); }
    // The file's name; empty while the document has no file (the window keeps its own title).
    QString title() const;
    bool modified() const { return changed; }
    TextCodec::Encoding encoding() const { return textEncoding; }
    TextCodec::LineEnding lineEnding() const { return textLineEnding; }
    // The codes the file held for characters that have more than one, for writing it back;
    // their places follow the edits told by textEdited().
    const TextCodec::FileCodes &fileCodes() const { return heldCodes; }
    const DocumentFile::Stamp &stamp() const { return diskStamp; }
    // The codes for writing the text in another encoding: only the bytes the file held unread,
    // which go back as they were; the other codes are the file's own encoding's.
    TextCodec::FileCodes fileCodesFor(TextCodec::Encoding encoding) const;
    // The text is the file's as it was read or last written here: no edit since, so reading
    // the file again loses nothing. (modified() also counts text put in by the program.)
    bool asOnDisk() const { return hasFile() && !edited; }

    // Whether the file on disk is no longer the one read or last written here: changed,
    // replaced or removed by another program. False without a file.
    bool changedOnDisk() const;
    // No window of its own yet, nothing typed: text may be put in and bound without loss.
    bool isBlank() const { return !hasFile() && !changed; }

    // The document now holds the text just read from the file, unchanged.
    void bind(const QString &file, TextCodec::Encoding encoding, TextCodec::LineEnding lineEnding,
              TextCodec::FileCodes fileCodes, const DocumentFile::Stamp &stamp);
    // The text was written to the file, in that encoding and with those codes.
    void savedAs(const QString &file, TextCodec::Encoding encoding,
                 const TextCodec::FileCodes &fileCodes, const DocumentFile::Stamp &stamp);

    // A failed save of the document's own left the file its old bytes under a new time, which
    // only the file's owner could have set back: the file is still the one read or written here.
    void fileTimeMoved(const DocumentFile::Stamp &stamp) { diskStamp = stamp; }

    void textChanged() { changed = true; }
    // From `at` on, `removed` characters of the text were replaced by `added` others, as the
    // step of the undo history says: the file's codes stay with the characters left as they
    // were, and come back with those an undo or a redo brings back.
    void textEdited(qsizetype at, qsizetype removed, qsizetype added,
                    TextCodec::CodeKeeper::Step step)
    {
        edited = true;
        codeKeeper.edited(heldCodes, at, removed, added, step);
    }
    // The changes are let go of (the user closed without saving).
    void discardChanges() { changed = false; }

    // The user named the encoding the text was read in: a guess reading its file otherwise is
    // no news to them.
    void encodingNamed() { toldMisreading = textEncoding; }
    // Whether to tell that a guess would read the file, saved in its encoding, as another: once
    // for each encoding the document is in, not at every save.
    bool tellMisreading()
    {
        if (toldMisreading == textEncoding)
            return false;
        toldMisreading = textEncoding;
        return true;
    }

private:
    QString path;
    bool changed = false;
    bool edited = false;
    TextCodec::Encoding textEncoding = TextCodec::Encoding::Utf8;
    TextCodec::LineEnding textLineEnding = TextCodec::LineEnding::LF;
    TextCodec::FileCodes heldCodes;
    TextCodec::CodeKeeper codeKeeper;
    DocumentFile::Stamp diskStamp;
    std::optional<TextCodec::Encoding> toldMisreading;
};
