#include "platform/FontMap.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>
#include <QtEndian>

#include <algorithm>

namespace FontMap {

void installSubstitutions()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    const QString gothic = QStringLiteral("IPAGothic");
    const QString mincho = QStringLiteral("IPAMincho");
    QFont::insertSubstitutions(QStringLiteral("Osaka"), {gothic, QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("平成角ゴシック"), {gothic, QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(QStringLiteral("平成明朝"), {mincho, QStringLiteral("IPAPMincho")});
    QFont::insertSubstitutions(QStringLiteral("Geneva"), {QStringLiteral("DejaVu Sans")});
    // A script face for the about box; Japanese falls back through the gothic face.
    QFont::insertSubstitutions(QStringLiteral("Sand"), {QStringLiteral("Z003"), gothic});
    // The desktop's default face, as resolved, so that a bare "System" is that face too.
    QFont::insertSubstitution(QStringLiteral("System"), QFontInfo(QApplication::font()).family());
}

int screenPixels(double size) { return std::max(1, qRound(size)); }

QFont designFont(const QString &family, double size, bool bold, bool italic, bool underline)
{
    QFont font = QApplication::font();
    if (!family.isEmpty() && family.compare(QLatin1String("System"), Qt::CaseInsensitive) != 0) {
        // A family list is matched entry by entry before any substitution is looked at, so the
        // substitutes go into the list themselves, ahead of the gothic face for Japanese.
        QStringList families{family};
        families << QFont::substitutes(family) << QStringLiteral("IPAGothic");
        families.removeDuplicates();
        font.setFamilies(families);
    }
    if (size > 0)
        font.setPixelSize(screenPixels(size));
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

int syntheticBoldWidth(const QFont &font)
{
    if (font.weight() < QFont::Bold)
        return 0;
    const int pixels = QFontInfo(font).pixelSize();
    if (pixels < 64)
        return 0;
    const QRawFont face = QRawFont::fromFont(font);
    // The face's own weight class (OS/2 table, bytes 4-5), else its style name.
    const QByteArray os2 = face.fontTable("OS/2");
    bool ownBold = false;
    if (os2.size() >= 6) {
        ownBold = qFromBigEndian<quint16>(os2.constData() + 4) >= 600;
    } else {
        const QString style = face.styleName().toLower();
        ownBold = style.contains(QLatin1String("bold")) || style.contains(QLatin1String("black"))
                  || style.contains(QLatin1String("heavy"));
    }
    // As strong as the renderer's own emboldening: a 24th of the size.
    return ownBold ? 0 : std::max(1, qRound(pixels / 24.0));
}

} // namespace FontMap
