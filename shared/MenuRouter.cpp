#include "shared/MenuRouter.h"

#include "platform/Failure.h"
#include "platform/MenuHandlerTable.h"
#include "platform/Toolkit.h"
#include "platform/Window.h"
#include "shared/Application.h"
#include "shared/Menu.h"


namespace MenuRouter {

void enableItems(Menu &bar)
{
    for (MenuItem *item : bar.allItems()) {
        // An item that opens a menu (a top-level menu, a "Format" submenu title) stays usable.
        item->setEnabled(item->menu() ? true : item->autoEnable());
    }
    if (Application::exists())
        Dispatch::guarded([] { Application::enableMenuItems(); });
    if (Window *front = Window::frontmost())
        Dispatch::guarded([front] { front->Event_EnableMenuItems(); });
}

void enableItems() { enableItems(Menu::instance()); }

namespace {

// Runs the owner's entry for the item, if it has one; an owner without one lets the command go on.
Routing offer(const MenuHandlerTable &table, const MenuItem &item)
{
    const MenuHandler *entry = table.find(item.name());
    if (!entry)
        return Routing::Continue;
    if (entry->indexed)
        return routingAfter(entry->indexed(item.index()));
    return routingAfter(entry->plain && entry->plain());
}

} // namespace

void standardBehaviour(const MenuItem &item)
{
    if (qobject_cast<const QuitMenuItem *>(&item)) {
        Application::quit();
        return;
    }
    const QString &name = item.name();
    if (name.compare(QLatin1String("EditCut"), Qt::CaseInsensitive) == 0)
        Toolkit::editFocused(Toolkit::Edit::Cut);
    else if (name.compare(QLatin1String("EditCopy"), Qt::CaseInsensitive) == 0)
        Toolkit::editFocused(Toolkit::Edit::Copy);
    else if (name.compare(QLatin1String("EditPaste"), Qt::CaseInsensitive) == 0)
        Toolkit::editFocused(Toolkit::Edit::Paste);
    else if (name.compare(QLatin1String("EditSelectAll"), Qt::CaseInsensitive) == 0)
        Toolkit::editFocused(Toolkit::Edit::SelectAll);
}

void route(const MenuItem &item)
{
    // A failure in a handler ends the command; the later handlers do not run.
    Dispatch::guarded([&item] {
        if (Window *front = Window::frontmost(); front && offer(front->menuHandlers(), item) == Routing::Stop)
            return;
        if (const MenuHandlerTable *handlers = Application::menuHandlers(); handlers && offer(*handlers, item) == Routing::Stop)
            return;
        standardBehaviour(item);
    });
}

} // namespace MenuRouter
