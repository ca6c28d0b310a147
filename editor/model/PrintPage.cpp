#include "editor/model/PrintPage.h"

#include "platform/model/PageSetupText.h"

#include <QSizeF>

PrintPage PrintPage::forSetup(const QString &setupText)
{
    PrintPage page;
    if (setupText.isEmpty())
        return page;
    const QSizeF size = PageSetupText::pageSize(setupText);
    if (size.isEmpty())
        return page;
    // The setup reports its page in whole points, as the paper sizes are usually given.
    page.width = qRound(size.width()) - 36;
    page.height = qRound(size.height()) - 36;
    return page;
}
