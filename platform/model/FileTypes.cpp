/*
 * Holds the program's six file types as optional statics filled by Initialize, turns ';'-separated
 * type names into file-dialog filters, and tests file names against those filters. byName finds
 * nothing before Initialize, so until then only "image/jpeg" yields a filter. accepts rebuilds the
 * filters and reads the patterns back out of their parentheses, so dialogs and drops apply one
 * reading of a filter text.
 */
#include "platform/model/FileTypes.h"

std::optional<FileType> FileTypes::pAcceptAll;
std::optional<FileType> FileTypes::pText;
std::optional<FileType> FileTypes::pVideoQuicktime;
std::optional<FileType> FileTypes::pApplicationRtf;
std::optional<FileType> FileTypes::pAudioMp3;
std::optional<FileType> FileTypes::pCSV;

namespace {

const QString acceptAllName = QStringLiteral("accept/all");
const QString jpegName = QStringLiteral("image/jpeg");

// Each extension gets a leading '*' and repeats are dropped in first-met order, so
// ".moov;.mov;.qt;.qt;.mov;.movie" gives "*.moov", "*.mov", "*.qt" and "*.movie".
QStringList patternsOf(const FileType &type)
{
    QStringList patterns;
    for (const QString &ext : type.Extensions.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = u'*' + ext;
        if (!patterns.contains(pattern))
            patterns.append(pattern);
    }
    return patterns;
}

} // namespace

void FileTypes::Initialize()
{
    pAcceptAll = FileType{acceptAllName, {}, QStringLiteral("????"), QStringLiteral("????")};
    pText = FileType{QStringLiteral("text"), QStringLiteral(".txt"), QStringLiteral("TEXT"),
                     QStringLiteral("Kmvo")};
    pVideoQuicktime = FileType{QStringLiteral("video/quicktime"),
                               QStringLiteral(".moov;.mov;.qt;.qt;.mov;.movie"),
                               QStringLiteral("MooV"), QStringLiteral("TVOD")};
    pApplicationRtf = FileType{QStringLiteral("application/rtf"), QStringLiteral(".rtf"),
                               QStringLiteral("TEXT"), QStringLiteral("MSWD")};
    pAudioMp3 = FileType{QStringLiteral("audio/mp3"), QStringLiteral(".mp3"), {}, {}};
    pCSV = FileType{QStringLiteral("csv"), QStringLiteral(".csv"), {}, {}};
}

// pCSV is the last type Initialize sets, so its presence stands for the whole set.
bool FileTypes::initialized() { return pCSV.has_value(); }

const FileType *FileTypes::byName(const QString &name)
{
    for (const auto *type : {&pAcceptAll, &pText, &pVideoQuicktime, &pApplicationRtf, &pAudioMp3, &pCSV})
        if (type->has_value() && (*type)->Name == name)
            return &**type;
    return nullptr;
}

QStringList FileTypes::dialogFilters(const QString &typeNames)
{
    QStringList filters;
    for (const QString &name : typeNames.split(u';', Qt::SkipEmptyParts)) {
        QString filter;
        // accept/all also needs the registered type, so before Initialize it adds no filter.
        if (name == acceptAllName && byName(name)) {
            filter = QStringLiteral("All files (*)");
        } else if (name == jpegName) {
            filter = QStringLiteral("JPEG image (*.jpg *.jpeg)");
        } else if (const FileType *type = byName(name)) {
            const QStringList patterns = patternsOf(*type);
            // A type without extensions would offer a filter that matches nothing, so it is left
            // out.
            if (patterns.isEmpty())
                continue;
            filter = type->Name + QStringLiteral(" (") + patterns.join(u' ') + u')';
        }
        if (!filter.isEmpty() && !filters.contains(filter))
            filters.append(filter);
    }
    return filters;
}

bool FileTypes::accepts(const QString &typeNames, const QString &fileName)
{
    const QStringList filters = dialogFilters(typeNames);
    // Blank text means no filter and every file passes; text whose names all give no filter passes
    // nothing.
    if (filters.isEmpty())
        return typeNames.trimmed().isEmpty();
    for (const QString &filter : filters) {
        const qsizetype open = filter.lastIndexOf(u'(');
        // Takes the text between the last '(' and the final ')': "text (*.txt)" gives "*.txt", and
        // pattern.mid(1) then compares ".txt" with the end of the file name, ignoring case.
        const QString inner = filter.mid(open + 1, filter.size() - open - 2);
        for (const QString &pattern : inner.split(u' ', Qt::SkipEmptyParts)) {
            if (pattern == QLatin1String("*"))
                return true;
            if (fileName.endsWith(pattern.mid(1), Qt::CaseInsensitive))
                return true;
        }
    }
    return false;
}
