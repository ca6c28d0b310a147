#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Writes a whole file or nothing, and changes nothing about it but its bytes. Where a copy can be
// the file's twin (owner, group, mode, extended attributes) and the file has one name, the bytes
// go to a copy that replaces the file only once every byte is out. The copy is made in the
// folder the system resolves for the file, where the replacing rename lands (also when the name
// runs through a link and ".." onto another file system), under a short name of its own that fits
// beside any name. Otherwise the file is written in place after a flushed copy of its old bytes
// (the new length reserved first, then the copy beside it, else in the user's cache folder, else
// in the temporary folder, named after the file); a failure puts the old bytes back, and names
// the copy when even that fails. Nothing else is left behind, but for that copy where a save is
// cut off midway (keptByCutOffSave finds it), and the new text where a file system without
// unnamed files made the copy under a name (writtenByCutOffSave); the first later save that
// succeeds takes those away. A file that is a link stays one: the file it names takes the bytes.
// Links are followed as the system follows them (its own under /proc by the system itself), and
// only the file the system opens under the name is written. A new file gets the permission bits
// the umask leaves.
namespace AtomicWrite {

enum class Status {
    Ok,
    CannotOpen,    // the file (or its temporary copy) could not be created
    WriteFailed,   // the bytes did not all go out
    CommitFailed,  // the copy could not take the file's place
};

struct Result
{
    Status status = Status::Ok;
    QString errorText;  // the system's reason, for the user
    // A failure left the file's old bytes but not its time, which only the file's owner may set
    // back: the time the file has now is this save's own.
    bool timeMoved = false;
};

Result write(const QString &path, const QByteArray &bytes);

// The copies of the file's old text that saves cut off midway left (beside it, in the user's
// cache folder, in the temporary folder), by their full names; none where every save ended.
QStringList keptByCutOffSave(const QString &path);
// The text a save cut off before its copy took the file's place was writing, where the file
// system gave that copy a name (one without unnamed files), by full names; the file itself holds
// its old text whole.
QStringList writtenByCutOffSave(const QString &path);

namespace Testing {
// Where set, the size the system gives for a file written in place, as the system's own files
// give more than they hold (a /sys attribute gives 4096).
inline qint64 (*givenSize)(qint64 size) = nullptr;
} // namespace Testing

// Writes and reports into a caller's result whose Status names the same three failures.
// False when the write failed.
template <typename CallerResult>
bool writeInto(CallerResult &result, const QString &path, const QByteArray &bytes)
{
    using To = typename CallerResult::Status;
    const Result written = write(path, bytes);
    switch (written.status) {
    case Status::Ok: return true;
    case Status::CannotOpen: result.status = To::CannotOpen; break;
    case Status::WriteFailed: result.status = To::WriteFailed; break;
    case Status::CommitFailed: result.status = To::CommitFailed; break;
    }
    result.errorText = written.errorText;
    if constexpr (requires { result.timeMoved; })
        result.timeMoved = written.timeMoved;
    return false;
}

} // namespace AtomicWrite
