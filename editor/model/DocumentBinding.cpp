/*
 * Tracks a document's tie to its file: bind() records a file just read and savedAs() a file just
 * written, each taking its path, encoding, codes and disk stamp and clearing the change flags.
 * bind() also takes the line ending, clears the kept undo codes and resets the misreading notice;
 * savedAs() keeps those. fileCodesFor() gives the codes to write with.
 */
#include "editor/model/DocumentBinding.h"

#include <QFileInfo>

#include <utility>

QString DocumentBinding::title() const { return hasFile() ? QFileInfo(path).fileName() : QString(); }

bool DocumentBinding::changedOnDisk() const
{
    // A removed file gives a stamp that does not exist, which never equals one taken from a file
    // read or written.
    return hasFile() && DocumentFile::stampOf(path) != diskStamp;
}

void DocumentBinding::bind(const QString &file, TextCodec::Encoding encoding,
                           TextCodec::LineEnding lineEnding, TextCodec::FileCodes fileCodes,
                           const DocumentFile::Stamp &stamp)
{
    path = file;
    textEncoding = encoding;
    textLineEnding = lineEnding;
    heldCodes = std::move(fileCodes);
    heldCodes.followEdits();
    // Cleared so that nothing the previous text's undo history kept carries over to the new file.
    codeKeeper.clear();
    diskStamp = stamp;
    changed = false;
    edited = false;
    // Reset so that tellMisreading() speaks again for the newly read file.
    toldMisreading.reset();
}

void DocumentBinding::savedAs(const QString &file, TextCodec::Encoding encoding,
                              const TextCodec::FileCodes &fileCodes, const DocumentFile::Stamp &stamp)
{
    path = file;
    heldCodes = fileCodes;
    heldCodes.followEdits();
    textEncoding = encoding;
    diskStamp = stamp;
    changed = false;
    edited = false;
}

TextCodec::FileCodes DocumentBinding::fileCodesFor(TextCodec::Encoding encoding) const
{
    // The same encoding takes back every held code as it is.
    if (encoding == textEncoding)
        return heldCodes;
    TextCodec::FileCodes unread;
    unread.text = heldCodes.text;
    // Another encoding keeps only the places flagged UnreadByte: of two held places, one of them
    // an unread byte, only that one is kept.
    for (const auto &place : heldCodes.exceptions) {
        if (place.second & TextCodec::UnreadByte)
            unread.exceptions.push_back(place);
    }
    return unread;
}
