#include "app/ShortcutFilter.h"

#include "shared/Menu.h"
#include "shared/MenuRouter.h"
#include "platform/Toolkit.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

void ShortcutFilter::install()
{
    static ShortcutFilter *filter = nullptr;
    if (filter)
        return;
    Menu::instance();
    filter = new ShortcutFilter;
    filter->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

MenuItem *ShortcutFilter::itemFor(const QKeyEvent &event)
{
    // Cmd alone, never with Shift or Alt; a keypad flag does not matter.
    const auto modifiers = event.modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::ControlModifier)
        return nullptr;
    const int key = event.key();
    if (key < Qt::Key_A || key > Qt::Key_Z)
        return nullptr;
    return Menu::instance().itemForShortcut(char(key));
}

namespace {

// A key press reaches the application twice: for the top-level QWindow, then for the widget.
// It is taken once, at the widget.
bool isWidgetDelivery(QObject *watched) { return watched->isWidgetType(); }

} // namespace

bool ShortcutFilter::eventFilter(QObject *watched, QEvent *event)
{
    const auto type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    MenuItem *item = itemFor(*key);
    if (!item || Toolkit::platformDialogUp())
        return false;

    if (type == QEvent::ShortcutOverride) {
        // Accepted: no shortcut map acts on it, and the key comes as a key press, which the
        // focused widget does not get either.
        event->accept();
        return true;
    }
    if (!isWidgetDelivery(watched))
        return false;
    // Accepted, or the key would travel on to the parent widgets and come here again.
    event->accept();
    if (Toolkit::programModalUp())
        return true;
    MenuRouter::enableItems();
    if (item->isEnabled())
        MenuRouter::route(*item);
    return true;
}
