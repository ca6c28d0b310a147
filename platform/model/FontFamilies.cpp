/*
 * Reduces toolkit family names to plain names by removing one trailing bracketed foundry and the
 * blanks before it, keeping the first of each name and dropping names that end up empty.
 */
#include "platform/model/FontFamilies.h"

#include <QRegularExpression>
#include <QSet>

namespace FontFamilies {

QStringList plainNames(const QStringList &families)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\[\\]]*\\]$"));
    QStringList names;
    QSet<QString> seen;
    for (const QString &family : families) {
        QString name = family;
        name.remove(foundry);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names << name;
    }
    return names;
}

} // namespace FontFamilies
