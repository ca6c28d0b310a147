#pragma once

#include "platform/MenuHandlerTable.h"

#include <QWidget>
#include <typeinfo>

// Base of every window of the program. A window is built by its class's instance() (the
// implicit instance) or by create() (a further window), never by a bare constructor alone.
class Window : public QWidget
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Building: Layout, CreateControls, AddMenuHandlers, shown, then Event_Open.
    void build();

    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}
    virtual void Event_Open() {}
    virtual void Event_Close() {}
    // Enables the shared bar's items this window serves; runs after the auto-enable pass.
    virtual void Event_EnableMenuItems() {}

    // The window's menu handler table, filled by AddMenuHandlers.
    MenuHandlerTable &menuHandlers() { return handlers; }

    // Whether the window shows a view of the shared menu bar above its content.
    virtual bool showsMenuBar() const { return false; }

    // The window in front: the active one, else the open window activated last.
    static Window *frontmost();

    // Key of the class's implicit instance.
    const char *classKey() const { return key; }
    bool isOpen() const { return open; }

    // Closes the window: close event, leaves the registry, deleted later.
    void Close();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    template <class W> friend class WindowClass;
    friend class WindowRegistry;
    MenuHandlerTable handlers;
    const char *key = nullptr;
    bool open = false;
    bool closing = false;
};

class WindowRegistry
{
public:
    static Window *find(const char *key);
    static void add(const char *key, Window *window);
    static void remove(Window *window);
};

// CRTP helper giving each window class its implicit instance.
template <class W>
class WindowClass : public Window
{
public:
    using Window::Window;

    // The open window of the class, or a new one, registered before it is built so that a
    // window naming its own class while it opens gets itself.
    static W &instance()
    {
        if (auto *open = findOpen())
            return *open;
        auto *window = new W;
        window->key = typeid(W).name();
        WindowRegistry::add(window->key, window);
        window->build();
        return *window;
    }

    static W *findOpen() { return static_cast<W *>(WindowRegistry::find(typeid(W).name())); }

    static void closeIfOpen()
    {
        if (auto *open = findOpen())
            open->Close();
    }

    // A further window of the class, never the implicit instance.
    static W &create()
    {
        auto *window = new W;
        window->build();
        return *window;
    }
};
