#include "platform/Window.h"

#include "platform/Failure.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHash>
#include <cstring>

namespace {
QHash<QByteArray, Window *> &registry()
{
    static QHash<QByteArray, Window *> windows;
    return windows;
}

// Open windows, the one activated last at the end.
QList<Window *> &activationOrder()
{
    static QList<Window *> order;
    return order;
}
} // namespace

Window *Window::frontmost()
{
    if (auto *active = qobject_cast<Window *>(QApplication::activeWindow()); active && active->open)
        return active;
    const auto &order = activationOrder();
    for (auto it = order.crbegin(); it != order.crend(); ++it)
        if ((*it)->open && (*it)->isVisible())
            return *it;
    return nullptr;
}

bool Window::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && open) {
        activationOrder().removeAll(this);
        activationOrder().append(this);
    }
    return QWidget::event(event);
}

Window *WindowRegistry::find(const char *key) { return registry().value(QByteArray(key)); }

void WindowRegistry::add(const char *key, Window *window) { registry().insert(QByteArray(key), window); }

void WindowRegistry::remove(Window *window)
{
    if (window->key && registry().value(QByteArray(window->key)) == window)
        registry().remove(QByteArray(window->key));
}

Window::Window(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
}

Window::~Window()
{
    WindowRegistry::remove(this);
    activationOrder().removeAll(this);
}

void Window::build()
{
    open = true;
    activationOrder().append(this);
    Layout();
    CreateControls();
    AddMenuHandlers();
    show();
    Dispatch::guarded([this] { Event_Open(); });
}

void Window::Close()
{
    close();
}

void Window::closeEvent(QCloseEvent *event)
{
    if (closing) {
        event->accept();
        return;
    }
    closing = true;
    Dispatch::guarded([this] { Event_Close(); });
    open = false;
    WindowRegistry::remove(this);
    activationOrder().removeAll(this);
    event->accept();
    deleteLater();
}
