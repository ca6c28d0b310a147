/*
 * Finds the resources folder and builds every resource path from it. The folder is the override
 * set by setResourcesFolder, or else ../share/vede beside the executable's folder. Each script
 * launcher passes its fixed script name to runScript, so a change of folder reaches the next
 * launch. deraziv keeps the first picture it reads for the rest of the run, so a folder set after
 * that picture is loaded does not change it.
 */
#include "shared/BundleResources.h"

#include "platform/PictureFile.h"
#include "platform/Services.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

namespace {

// A function-local static, so the override exists on first use, whichever caller comes first.
QString &folderOverride()
{
    static QString folder;
    return folder;
}

} // namespace

namespace BundleResources {

QString resourcesFolder()
{
    if (!folderOverride().isEmpty())
        return folderOverride();
    // cleanPath folds the "..": an executable in /usr/bin gives "/usr/share/vede".
    return QDir::cleanPath(QCoreApplication::applicationDirPath()
                           + QStringLiteral("/../share/vede"));
}

void setResourcesFolder(const QString &folder)
{
    folderOverride() = folder;
}

void runScript(const QString &fileName, const QStringList &arguments)
{
    Services::scripts().run(QDir(resourcesFolder()).filePath(fileName), arguments);
}

} // namespace BundleResources

const QImage *deraziv()
{
    static std::unique_ptr<const QImage> cache;
    // Only an Ok read fills the cache; any other status leaves it empty, so the next call reads
    // the file again from the folder current then.
    if (!cache) {
        PictureFile::ReadResult read =
            PictureFile::read(QDir(BundleResources::resourcesFolder()).filePath(QStringLiteral("deraziv.tiff")));
        if (read.status == PictureFile::ReadResult::Status::Ok)
            cache = std::make_unique<const QImage>(std::move(read.picture));
    }
    return cache.get();
}

void TOP25(const QStringList &arguments)
{
    BundleResources::runScript(QStringLiteral("TOP25.scpt"), arguments);
}

void NEXTTRACK(const QStringList &arguments)
{
    BundleResources::runScript(QStringLiteral("NEXTTRACK.scpt"), arguments);
}

void STOPMusic(const QStringList &arguments)
{
    BundleResources::runScript(QStringLiteral("STOPMusic.scpt"), arguments);
}

void OTOMAONE(const QStringList &arguments)
{
    BundleResources::runScript(QStringLiteral("OTOMAONE.scpt"), arguments);
}

void OTOMATWO(const QStringList &arguments)
{
    BundleResources::runScript(QStringLiteral("OTOMATWO.scpt"), arguments);
}
