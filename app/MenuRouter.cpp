#include "app/MenuRouter.h"

#include "app/App.h"
#include "app/Menu.h"
#include "platform/Failure.h"
#include "platform/Window.h"

#include "platform/Toolkit.h"

#include <QCoreApplication>

namespace MenuRouter {

void enableItems(Menu &bar)
{
    for (MenuItem *item : bar.allItems()) {
        // An item that opens a menu (a top-level menu, a "Format" submenu title) stays usable.
        item->setEnabled(item->menu() ? true : item->autoEnable());
    }
    if (App::exists())
        Dispatch::guarded([] { App::instance().Event_EnableMenuItems(); });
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
        if (App::exists())
            App::instance().Quit();
        else
            QCoreApplication::quit();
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
        if (App::exists() && offer(App::instance().menuHandlers(), item) == Routing::Stop)
            return;
        standardBehaviour(item);
    });
}

} // namespace MenuRouter
