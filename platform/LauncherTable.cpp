/*
 * Maps an application name to the programs that stand in for it on this desktop. The table is
 * built once, on the first call, and lives for the rest of the program, so the pointers find
 * returns stay valid. Each entry's choices are tried in the order listed; the R entry opens a
 * terminal that runs R, each terminal with the flag it uses before a command.
 */
#include "platform/LauncherTable.h"

namespace LauncherTable {

const QList<LaunchEntry> &entries()
{
    // A function-local static, so it is built on first use and never copied for later callers.
    static const QList<LaunchEntry> table{
        {QStringLiteral("R.app"), QStringLiteral("R"),
         {{QStringLiteral("x-terminal-emulator"), {QStringLiteral("-e"), QStringLiteral("R")}},
          {QStringLiteral("gnome-terminal"), {QStringLiteral("--"), QStringLiteral("R")}},
          {QStringLiteral("konsole"), {QStringLiteral("-e"), QStringLiteral("R")}},
          {QStringLiteral("xfce4-terminal"), {QStringLiteral("-x"), QStringLiteral("R")}},
          {QStringLiteral("xterm"), {QStringLiteral("-e"), QStringLiteral("R")}}}},
        {QStringLiteral("Safari.app"), QString(),
         {{QStringLiteral("sensible-browser"), {}},
          {QStringLiteral("x-www-browser"), {}},
          {QStringLiteral("firefox"), {}},
          {QStringLiteral("chromium"), {}}}},
        {QStringLiteral("Mail.app"), QString(),
         {{QStringLiteral("xdg-email"), {QStringLiteral("mailto:")}},
          {QStringLiteral("thunderbird"), {}},
          {QStringLiteral("evolution"), {}}}},
        {QStringLiteral("Pages.app"), QString(),
         {{QStringLiteral("libreoffice"), {QStringLiteral("--writer")}},
          {QStringLiteral("soffice"), {QStringLiteral("--writer")}}}},
        {QStringLiteral("Numbers.app"), QString(),
         {{QStringLiteral("libreoffice"), {QStringLiteral("--calc")}},
          {QStringLiteral("soffice"), {QStringLiteral("--calc")}}}},
        {QStringLiteral("Keynote.app"), QString(),
         {{QStringLiteral("libreoffice"), {QStringLiteral("--impress")}},
          {QStringLiteral("soffice"), {QStringLiteral("--impress")}}}},
    };
    return table;
}

const LaunchEntry *find(const QString &appName)
{
    // Blanks are trimmed and ".app" added when missing: " Safari " becomes "Safari.app", while
    // "mail.APP" is kept as it is and still matches "Mail.app", because the comparison ignores
    // case.
    QString name = appName.trimmed();
    if (!name.endsWith(QLatin1String(".app"), Qt::CaseInsensitive))
        name += QLatin1String(".app");
    for (const LaunchEntry &entry : entries()) {
        if (entry.appName.compare(name, Qt::CaseInsensitive) == 0)
            return &entry;
    }
    // Unknown names, the empty one included, give null.
    return nullptr;
}

} // namespace LauncherTable
