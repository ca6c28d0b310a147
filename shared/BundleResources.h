#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

// The files that lie beside the program: the cat's face and the five music and recording
// scripts. They are found from the executable's location, ../share/vede beside its bin/
// folder, in the build tree and after installing alike.
namespace BundleResources {

QString resourcesFolder();

// Points the program at another resources folder (tests); an empty path restores the one
// beside the executable.
void setResourcesFolder(const QString &folder);

// Runs <resources>/<fileName> through the script runner with these arguments and returns when
// it has ended. A missing script does nothing.
void runScript(const QString &fileName, const QStringList &arguments);

} // namespace BundleResources

// The cat's face, "deraziv.tiff": loaded by the first call that finds it and then the same
// picture object for the rest of the run. Null while it cannot be loaded; every call then
// tries again.
const QImage *deraziv();

// The script launchers; each returns when its script has ended.
void TOP25(const QStringList &arguments);      // play the desktop music player
void NEXTTRACK(const QStringList &arguments);  // next track
void STOPMusic(const QStringList &arguments);  // stop the music
void OTOMAONE(const QStringList &arguments);   // stop recording the sound output
void OTOMATWO(const QStringList &arguments);   // start recording the sound output
