#include "platform/model/SystemNames.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace SystemNames {

bool carriesWhole(const QByteArray &name)
{
    return !name.contains('\0') && QFile::encodeName(QFile::decodeName(name)) == name;
}

std::optional<QByteArray> absolute(const QByteArray &name)
{
    if (name.startsWith('/'))
        return name;
    // The folder as the system has it, bytes and all: its text may not give the bytes back.
    QByteArray folder(4096, '\0');
    while (::getcwd(folder.data(), size_t(folder.size())) == nullptr) {
        if (errno != ERANGE || folder.size() > (1 << 20))
            return std::nullopt;
        folder.resize(folder.size() * 2);
    }
    folder.truncate(qsizetype(qstrlen(folder.constData())));
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + name;
}

namespace {

// Whether a folder holds an entry that reads as `part` but has other bytes.
bool folderHoldsAlike(const QByteArray &folder, const QString &part)
{
    const QByteArray own = QFile::encodeName(part);
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.isEmpty() ? "." : folder.constData()),
                                                  ::closedir);
    if (!dir)
        return false;
    while (const dirent *entry = ::readdir(dir.get())) {
        const QByteArray bytes(entry->d_name);
        if (bytes != own && QFile::decodeName(bytes) == part)
            return true;
    }
    return false;
}

// The code point of the UTF-8 sequence at `at` and its length; a length of 0 where the bytes
// there are no UTF-8 (overlong forms and surrogates included).
std::pair<char32_t, int> utf8At(const QByteArray &bytes, qsizetype at)
{
    const auto byte = [&](qsizetype i) { return quint8(bytes[i]); };
    const quint8 lead = byte(at);
    int length = 0;
    char32_t code = 0;
    char32_t least = 0;
    if (lead < 0x80)
        return {lead, 1};
    if ((lead & 0xe0) == 0xc0) {
        length = 2, code = lead & 0x1f, least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3, code = lead & 0x0f, least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return {0, 0};
    }
    if (at + length > bytes.size())
        return {0, 0};
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80)
            return {0, 0};
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff))
        return {0, 0};
    return {code, length};
}

// Characters that could make a name read as something else: controls, line and paragraph
// separators, invisible format characters, spaces other than the plain one.
bool misleads(char32_t code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_NotAssigned:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    case QChar::Separator_Space:
        return code != U' ';
    default:
        return false;
    }
}

bool isPlain(const QByteArray &name)
{
    // A plain name that looks quoted would read as the name it spells.
    if (name.startsWith("$'"))
        return false;
    for (qsizetype at = 0; at < name.size();) {
        const auto [code, length] = utf8At(name, at);
        if (length == 0 || misleads(code))
            return false;
        at += length;
    }
    return true;
}

void appendEscaped(QString &out, quint8 byte)
{
    switch (byte) {
    case '\a': out += QLatin1String("\\a"); return;
    case '\b': out += QLatin1String("\\b"); return;
    case '\t': out += QLatin1String("\\t"); return;
    case '\n': out += QLatin1String("\\n"); return;
    case '\v': out += QLatin1String("\\v"); return;
    case '\f': out += QLatin1String("\\f"); return;
    case '\r': out += QLatin1String("\\r"); return;
    case 0x1b: out += QLatin1String("\\E"); return;
    default:
        // Always two digits, so a digit after it cannot be read as part of it.
        out += QStringLiteral("\\x%1").arg(uint(byte), 2, 16, QLatin1Char('0'));
    }
}

} // namespace

bool spelledLikeAnother(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return false;
    const QStringList parts = path.split(QLatin1Char('/'));
    QByteArray folder;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.contains(QChar::ReplacementCharacter) && folderHoldsAlike(folder, part))
            return true;
        folder += QFile::encodeName(part);
        folder += '/';
    }
    return false;
}

QString quoted(const QByteArray &name)
{
    if (isPlain(name))
        return QString::fromUtf8(name);
    QString out = QStringLiteral("$'");
    for (qsizetype at = 0; at < name.size();) {
        const auto [code, length] = utf8At(name, at);
        if (length == 0 || code < 0x20 || code == 0x7f || misleads(code)) {
            // Each byte of it, so the quoted name gives back the very bytes.
            for (qsizetype i = 0; i < std::max(length, 1); ++i)
                appendEscaped(out, quint8(name[at + i]));
            at += std::max(length, 1);
            continue;
        }
        if (code == U'\\' || code == U'\'')
            out += QLatin1Char('\\');
        out += QString::fromUtf8(name.mid(at, length));
        at += length;
    }
    out += QLatin1Char('\'');
    return out;
}

QString quoted(const QString &name) { return quoted(QFile::encodeName(name)); }

QString shownFileName(const QString &path) { return quoted(QFileInfo(path).fileName()); }

} // namespace SystemNames
