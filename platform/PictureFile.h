#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// The one reader and the one writer of picture files, shared by the drawing, the card and the
// cat's face.
// No dialogs: the result names what happened and the window decides what to show.
namespace PictureFile {

struct ReadResult
{
    enum class Status {
        Ok,
        Missing,         // nothing at the path
        NotRegularFile,  // a folder, a pipe, a device, a link loop: errorText where the system says
        Unreadable,      // could not be opened or read: see errorText
        NotPicture,      // read, but no picture came of it: see errorText
        TooLarge,        // declares more pixels than maxPixels or more bytes than maxBytes
                         // (nothing of it decoded), or more than the format's decoder takes:
                         // see declaredSize
    };
    Status status = Status::Ok;
    QImage picture;     // only with Ok, its orientation applied
    QString errorText;  // the system's or the decoder's words
    QSize declaredSize; // with TooLarge, the size the file claims
};

// A picture claiming more pixels than this is refused from its header alone: a small file can
// declare a size whose rows take minutes to inflate. A 6000 x 4000 photo is 24 million.
constexpr qint64 maxPixels = 200'000'000;

// Nor may it take more bytes than this decoded, counted from its header at four bytes a pixel and
// twice that where the reader decodes 16 bits a channel: a 14000 x 14000 picture is within the
// pixel bound, but at 16 bits it takes 1.6 GB.
constexpr qint64 maxBytes = 800'000'000;

// Reads the picture at path. With a valid target size the picture is decoded straight at that
// size, its aspect ratio not kept, so a large photo read for a small target costs little.
// Only a regular file is read, and never past the size it had when opened; one that fails or
// ends before that size while it is read gives no picture (NotPicture: it changed meanwhile), and
// one written over while it is read is read again, or gives no picture where it never holds still.
// Its format is what its bytes are, whatever its name.
ReadResult read(const QString &path, QSize targetSize = QSize());

// Reads the picture at path no larger than bound: a larger one is brought down while it is
// decoded to the largest size inside bound with its proportions kept, a smaller one is read
// whole. For a picture that is only ever shown stretched to a place no larger than bound, so it
// comes at 8 bits a channel whatever the file holds.
ReadResult readWithin(const QString &path, QSize bound);

struct WriteResult
{
    enum class Status {
        Ok,
        EncodeFailed,  // the picture could not be made into JPEG bytes
        CannotOpen,    // the file (or its temporary twin) could not be created
        WriteFailed,   // the bytes did not all go out
        CommitFailed,  // the finished file could not take the old one's place
    };
    Status status = Status::Ok;
    QString errorText;  // the system's words for the failure
};

constexpr int JpegQuality = 90;

// Writes the picture as JPEG through a temporary file that replaces the old one only when
// complete: a failed write leaves an existing file's bytes as they were.
WriteResult writeJpeg(const QString &path, const QImage &picture, int quality = JpegQuality);

} // namespace PictureFile
