#pragma once

// The open windows: each class's implicit instance by key, and the order in which the windows
// were activated or shown, which names the window in front.

#include <QList>

class Window;

class WindowRegistry
{
public:
    // Implicit instances, by their class's key.
    static Window *find(const char *key);
    static void add(const char *key, Window *window);
    static void remove(Window *window);

    // The window was activated or shown: it moves to the front of the order.
    static void toFront(Window *window);
    // The window is gone from the order.
    static void forget(Window *window);
    // The active open window, else the open visible window activated or shown last.
    static Window *frontmost();
    // The open windows, the front one first.
    static QList<Window *> openWindows();
};
