#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// File names as the system holds them: bytes, which the toolkit turns into text and back. Most
// names survive the trip; a name whose bytes are not UTF-8 comes back as other bytes, naming
// another file, so such a name is refused rather than carried as text.
namespace SystemNames {

// Whether the toolkit's text for the name gives back the very same bytes (and the name holds
// no NUL, which the system would end it at).
bool carriesWhole(const QByteArray &name);

// A relative name with the current folder put before it, nothing else changed: ".." and links
// are left to the system to resolve, as it does for the name itself. Nothing when the current
// folder cannot be had.
std::optional<QByteArray> absolute(const QByteArray &name);

// Whether a name the toolkit gives as text may stand for another file: some part of it shows
// the replacement character where a file in that folder has bytes that read as the same text
// but are not its bytes. Only names that came as text (from a dialog) need this.
bool spelledLikeAnother(const QString &path);

// The name as a message shows it, so that no name can read as another: as it is when it is
// plain text, otherwise in shell quoting ($'…') with every control byte, newline and byte that
// is not UTF-8 escaped.
QString quoted(const QByteArray &name);
QString quoted(const QString &name);
// The last part of a path, quoted so, for the messages that name a file.
QString shownFileName(const QString &path);

} // namespace SystemNames
