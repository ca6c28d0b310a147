#pragma once

// Files and document windows for the tests that work on documents.

#include <QByteArray>
#include <QImageIOHandler>
#include <QString>
#include <QTemporaryDir>

#include <functional>
#include <optional>

class TextWindow;

// The file's bytes, or "<unreadable>" when it cannot be read.
QByteArray readFile(const QString &path);
// Writes the bytes, replacing the file; an executable file can be run as a program. False when
// the file could not be written whole. Check it: QVERIFY(writeFile(...)).
[[nodiscard]] bool writeFile(const QString &path, const QByteArray &bytes, bool executable = false);
[[nodiscard]] bool writeExecutable(const QString &path, const QByteArray &text);
// The text in another encoding, made by the iconv program; empty when it cannot be.
QByteArray iconvBytes(const QString &text, const char *encoding);

// A folder in memory (/dev/shm, "<prefix>-XXXXXX") on a file system other than the one holding
// `beside`; none where the machine has no such file system.
std::optional<QTemporaryDir> folderOnAnotherFileSystem(const QString &beside, const QString &prefix);
// A name that the system reads through a link and "..": <linkFolder>/lnk names <real>/sub, so
// <linkFolder>/lnk/../x.txt is <real>/x.txt ("REAL\n"), not the decoy <linkFolder>/x.txt
// ("DECOY\n"). Makes both folders as needed; false when something could not be made.
[[nodiscard]] bool makeNameThroughLink(const QString &linkFolder, const QString &real);
// Gives the user read and write through the file's access list, or through the folder's default
// list (asDefault) to every file made in it. False where the file system keeps no such lists.
[[nodiscard]] bool grantAccess(const QString &path, uint user, bool asDefault = false);
// The file's own access list in the system's layout; empty when it has none.
QByteArray accessListOf(const QString &path);

// Where a save is cut off: as it comes to cut the file to length, when a write into the file
// itself has put the new bytes over the old and not yet cut away the old tail (a copy onto the
// file's place cuts nothing, and is not cut off); or, on a system that makes no unnamed files
// (as on vfat or ntfs-3g), as it comes to rename its copy into the file's place.
enum class SaveCut { CuttingToLength, RenamingWithoutUnnamedFiles };

// A save of bytes over path cut off midway: a child process saves, after asUser (which may switch
// to another user), and is killed where cut says. False when the child did not die there.
[[nodiscard]] bool saveCutOff(const QString &path, const QByteArray &bytes,
                              const std::function<void()> &asUser = {},
                              SaveCut cut = SaveCut::CuttingToLength);

// The default document window (the implicit instance) holding text, unchanged.
TextWindow &defaultDocument(const QString &text);
// A further document window holding text, unchanged, in front with the focus in its text.
TextWindow &openWith(const QString &text);

// A small PNG whose header declares width x height pixels and whose data holds a few zero
// rows: decoding it whole would inflate rows for minutes. Grey at 8 bits unless told
// otherwise (colour type 2 is red, green and blue; a depth of 16 doubles what it decodes to).
QByteArray pngDeclaring(quint32 width, quint32 height, int bitDepth = 8, int colourType = 0);

// A small picture of the format ("bmp", "ppm", "tga", "xpm", "png", "jpeg" or "progressive jpeg",
// whose scans come one after another at its colours' usual sampling) whose header
// declares width x height pixels, followed by little or no data. The TGA carries the footer
// that lets a reader know it by its bytes; the JPEG carries turn as its orientation. Empty for
// another format.
QByteArray pictureDeclaring(const QByteArray &format, quint32 width, quint32 height,
                            QImageIOHandler::Transformations turn = QImageIOHandler::TransformationNone);

// Small pictures that Qt reads whole and that are easily taken for something else, and small
// files whose readers would take memory from fields inside them:
//   "tga"            37 x 23, true colour with no image id and no colour map (whose first bytes
//                    pass for a cursor's), with the footer of the second version
//   "tiff ycbcr"     40 x 24, YCbCr subsampled two by two as its field says, rows as they are
//   "tiff ycbcr implied"  the same without the field, which means two by two
//   "pgm cr comment" 2 x 2, a comment ending in a carriage return, which a comment does not end at
//   "icns"           16 x 16, a PNG listed in the table of contents at its length
//   "icns long entry"  the same, its table giving the PNG a length of a gigabyte
//   "mng large inside" a 16 x 16 stream holding a PNG that declares 14000 x 14000
// Empty for another kind.
QByteArray pictureOfKind(const QByteArray &kind);
