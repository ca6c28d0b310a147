#pragma once

#include <QString>
#include <QStringList>
#include <optional>

struct FileType
{
    QString Name;
    QString Extensions;  // each with its leading '.', separated by ';'
    QString MacType;
    QString MacCreator;
};

// The program's six file types, defined once at start; dialogs and drops name them in filters.
class FileTypes
{
public:
    static void Initialize();
    static bool initialized();

    static std::optional<FileType> pAcceptAll;
    static std::optional<FileType> pText;
    static std::optional<FileType> pVideoQuicktime;
    static std::optional<FileType> pApplicationRtf;
    static std::optional<FileType> pAudioMp3;
    static std::optional<FileType> pCSV;

    // The registered type of that name (exact, as filters name them), if any.
    static const FileType *byName(const QString &name);

    // File-dialog name filters for a filter text of type names separated by ';'.
    // Empty text: no filter (every file). "accept/all": every file. Unknown names add nothing,
    // except "image/jpeg", which offers JPEG files.
    static QStringList dialogFilters(const QString &typeNames);

    // Whether a dropped or chosen file is accepted by the filter text.
    static bool accepts(const QString &typeNames, const QString &fileName);
};
