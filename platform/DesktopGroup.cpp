#include "platform/DesktopGroup.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

namespace DesktopGroup {

QWindow *wholeProgram()
{
    // The root window: a window whose transient-for is the root belongs above its own group
    // (the toolkit puts every window of the program in one).
    static QPointer<QWindow> root = []() -> QWindow * {
        auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        if (!x11 || !x11->connection())
            return nullptr;
        const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(x11->connection()));
        if (!screens.rem)
            return nullptr;
        return QWindow::fromWinId(screens.data->root);
    }();
    return root;
}

void tellOwner(QWindow &window, QWindow &owner)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.handle())
        return;
    // The desktop reads a change of the property on a window it manages (ICCCM 4.1.2.6).
    const auto ownerId = xcb_window_t(owner.winId());
    xcb_change_property(x11->connection(), XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(x11->connection());
}

void forgetOwner(QWindow &window)
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.handle())
        return;
    xcb_delete_property(x11->connection(), xcb_window_t(window.winId()), XCB_ATOM_WM_TRANSIENT_FOR);
    xcb_flush(x11->connection());
}

} // namespace DesktopGroup
