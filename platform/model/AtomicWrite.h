#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file or nothing: the bytes go to a temporary copy that replaces the file only
// once every byte is out, so a failure midway leaves the old file's bytes as they were. The copy
// is made in the folder the system resolves for the file, where the replacing rename lands
// (also when the name runs through a link and ".." onto another file system), under a short
// name of its own that fits beside any name; nothing is left behind in any folder. A file that
// is a link stays one: the file it names takes the bytes. An existing file keeps its
// permission bits; a new one gets those the umask leaves.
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
};

Result write(const QString &path, const QByteArray &bytes);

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
    return false;
}

} // namespace AtomicWrite
