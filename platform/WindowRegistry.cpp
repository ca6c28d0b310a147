/*
 * Holds two process-wide tables: each class's implicit instance, keyed by its type name, and the
 * windows in the order they were activated or shown, latest last, from which frontmost and
 * openWindows read the front.
 */
#include "platform/WindowRegistry.h"

#include "platform/Window.h"

#include <QApplication>
#include <QHash>

namespace {

QHash<QByteArray, Window *> &registry()
{
    static QHash<QByteArray, Window *> windows;
    return windows;
}

// Open windows, the one activated or shown last at the end.
QList<Window *> &activationOrder()
{
    static QList<Window *> order;
    return order;
}

} // namespace

Window *WindowRegistry::find(const char *key) { return registry().value(QByteArray(key)); }

void WindowRegistry::add(const char *key, Window *window) { registry().insert(QByteArray(key), window); }

void WindowRegistry::remove(Window *window)
{
    const char *key = window->classKey();
    // The entry goes only while it still names this window, so a further window with no key, or a
    // window whose key another window now holds, leaves the table as it is.
    if (key && registry().value(QByteArray(key)) == window)
        registry().remove(QByteArray(key));
}

void WindowRegistry::toFront(Window *window)
{
    // Removing before appending keeps each window in the order at most once.
    activationOrder().removeAll(window);
    activationOrder().append(window);
}

void WindowRegistry::forget(Window *window) { activationOrder().removeAll(window); }

Window *WindowRegistry::frontmost()
{
    if (auto *active = qobject_cast<Window *>(QApplication::activeWindow()); active && active->isOpen())
        return active;
    const auto &order = activationOrder();
    // From the end, the window activated or shown last comes first; closed or hidden windows are
    // passed over.
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if ((*it)->isOpen() && (*it)->isVisible())
            return *it;
    return nullptr;
}

QList<Window *> WindowRegistry::openWindows()
{
    QList<Window *> windows;
    const auto &order = activationOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if ((*it)->isOpen())
            windows.append(*it);
    return windows;
}
