/*
 * Test helpers that drive real windows: bringing one to the front, triggering a menu item after
 * the menus are enabled, and closing every window without save prompts. The bool helpers return
 * true once their checks pass.
 */
#include "support/WindowDriving.h"

#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "drawing/DrawWindow.h"
#include "editor/TextWindow.h"
#include "platform/Window.h"
#include "support/Checks.h"
#include "support/EventLoop.h"

#include <QtTest>

bool activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    HELPER_VERIFY(QTest::qWaitForWindowActive(window, hangGuardMs));
    return true;
}

bool choose(const char *name, int index)
{
    // Item enabling runs first, as it would before a menu opens, so isEnabled reflects the window
    // now in front.
    MenuRouter::enableItems();
    const QString itemName = QString::fromLatin1(name);
    // A negative index looks up a single item; any other index picks that element of the named
    // control set.
    MenuItem *item = index < 0 ? Menu::instance().Lookup(itemName) : Menu::instance().Lookup(itemName, index);
    HELPER_VERIFY(item);
    HELPER_VERIFY2(item->isEnabled(), name);
    item->action()->trigger();
    return true;
}

void closeAllWindows()
{
    // Each round takes a fresh list of open windows. The loop stops as soon as none are open and
    // gives up after four rounds.
    for (int round = 0; round < 4 && !Window::openWindows().isEmpty(); ++round)
        for (Window *window : Window::openWindows()) {
            // Nothing to save: no prompt stands in the way of closing.
            if (auto *document = qobject_cast<TextWindow *>(window))
                document->binding().discardChanges();
            if (auto *drawing = qobject_cast<DrawWindow *>(window))
                drawing->discardChanges();
            window->tryClose(true);
        }
    // Otherwise, DeferredDelete events run only from the event loop. Sending them here destroys
    // the closed windows before the function returns.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
