#pragma once

#include <QStringList>

namespace FontFamilies {

// The family names as a user knows them: the toolkit tells apart one family from two foundries
// as "C059 [UKWN]" and "C059 [urw]"; each family is listed once, by its name alone, in the
// order first met.
QStringList plainNames(const QStringList &families);

} // namespace FontFamilies
