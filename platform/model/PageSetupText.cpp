/*
 * Converts a page layout to and from a space-separated key=value text in points, and reads the
 * oriented page size back from such a text. fromLayout writes the upright paper size and names the
 * paper only when it is standard. toLayout needs a size field, prefers a recognised paper key over
 * it, and returns an invalid layout for any malformed field. pageSize goes through toLayout, so
 * both accept exactly the same texts.
 */
#include "platform/model/PageSetupText.h"

#include <QLocale>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>
#include <QStringList>

namespace {

QString number(double value)
{
    // Ten significant digits in 'g' form write whole points without a fraction, e.g. 612 as "612".
    return QString::number(value, 'g', 10);
}

// The standard paper with this key ("A4", "Letter"), or Custom.
QPageSize::PageSizeId paperWithKey(const QString &key)
{
    // A key that matches no standard id, an empty one included, gives Custom, so the size field
    // decides.
    for (int id = 0; id <= int(QPageSize::LastPageSize); ++id) {
        const auto pageId = QPageSize::PageSizeId(id);
        if (pageId != QPageSize::Custom && QPageSize::key(pageId) == key)
            return pageId;
    }
    return QPageSize::Custom;
}

bool readNumber(const QString &text, double &value)
{
    bool ok = false;
    // The C locale keeps '.' as the decimal point whatever the user's locale, the same form
    // QString::number writes.
    value = QLocale::c().toDouble(text, &ok);
    return ok;
}

} // namespace

namespace PageSetupText {

QString fromLayout(const QPageLayout &layout)
{
    if (!layout.isValid())
        return {};
    const QSizeF size = layout.pageSize().size(QPageSize::Point);
    const QMarginsF margins = layout.margins(QPageLayout::Point);
    QString paper;
    if (layout.pageSize().id() != QPageSize::Custom)
        paper = QStringLiteral("paper=") + layout.pageSize().key() + QLatin1Char(' ');
    return paper + QStringLiteral("size=%1x%2 orientation=%3 margins=%4,%5,%6,%7")
        .arg(number(size.width()), number(size.height()),
             layout.orientation() == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                            : QStringLiteral("portrait"),
             number(margins.left()), number(margins.top()), number(margins.right()),
             number(margins.bottom()));
}

QPageLayout toLayout(const QString &text)
{
    QSizeF size;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins;
    bool haveSize = false;
    QPageSize::PageSizeId paper = QPageSize::Custom;
    const QStringList fields = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &field : fields) {
        const qsizetype eq = field.indexOf(QLatin1Char('='));
        // A field without '=' makes the whole text unreadable, while unknown keys are skipped and
        // a repeated key overwrites the earlier one.
        if (eq < 0)
            return {};
        const QString key = field.left(eq);
        const QString value = field.mid(eq + 1);
        if (key == QLatin1String("paper")) {
            paper = paperWithKey(value);
        } else if (key == QLatin1String("size")) {
            const QStringList wh = value.split(QLatin1Char('x'));
            double w = 0, h = 0;
            if (wh.size() != 2 || !readNumber(wh[0], w) || !readNumber(wh[1], h) || w <= 0 || h <= 0)
                return {};
            size = QSizeF(w, h);
            haveSize = true;
        } else if (key == QLatin1String("orientation")) {
            if (value == QLatin1String("landscape"))
                orientation = QPageLayout::Landscape;
            else if (value != QLatin1String("portrait"))
                return {};
        } else if (key == QLatin1String("margins")) {
            const QStringList parts = value.split(QLatin1Char(','));
            double m[4] = {};
            if (parts.size() != 4)
                return {};
            for (int i = 0; i < 4; ++i) {
                if (!readNumber(parts[i], m[i]) || m[i] < 0)
                    return {};
            }
            margins = QMarginsF(m[0], m[1], m[2], m[3]);
        }
    }
    // A size is required even when a paper is named.
    if (!haveSize)
        return {};
    // A recognised paper wins over the size; ExactMatch keeps a custom size as given instead of
    // snapping it to a nearby standard paper.
    const QPageSize pageSize = paper != QPageSize::Custom
                                   ? QPageSize(paper)
                                   : QPageSize(size, QPageSize::Point, QString(), QPageSize::ExactMatch);
    // Built with zero margins and then put in StandardMode, where setMargins accepts only margins
    // that fit the page; margins it refuses leave the zero margins in place.
    QPageLayout layout(pageSize, orientation, QMarginsF(), QPageLayout::Point);
    layout.setMode(QPageLayout::StandardMode);
    layout.setMargins(margins);
    return layout;
}

QSizeF pageSize(const QString &text)
{
    const QPageLayout layout = toLayout(text);
    if (!layout.isValid())
        return {};
    // fullRect follows the orientation, so "size=612x792 orientation=landscape" gives 792 by 612.
    return layout.fullRect(QPageLayout::Point).size();
}

} // namespace PageSetupText
