#include "support/WindowDriving.h"

#include "app/Menu.h"
#include "app/MenuRouter.h"
#include "editor/TextWindow.h"
#include "platform/Window.h"

#include <QtTest>

void activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
}

void choose(const char *name, int index)
{
    MenuRouter::enableItems();
    const QString itemName = QString::fromLatin1(name);
    MenuItem *item = index < 0 ? Menu::instance().Lookup(itemName) : Menu::instance().Lookup(itemName, index);
    QVERIFY(item);
    QVERIFY2(item->isEnabled(), name);
    item->action()->trigger();
}

void closeAllWindows()
{
    for (int round = 0; round < 4 && !Window::openWindows().isEmpty(); ++round)
        for (Window *window : Window::openWindows()) {
            // Nothing to save: no prompt stands in the way of closing.
            if (auto *document = qobject_cast<TextWindow *>(window))
                document->binding().discardChanges();
            window->tryClose(true);
        }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
