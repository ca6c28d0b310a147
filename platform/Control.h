#pragma once

// Base of every control placed on a Window: its name and index, its place in window
// coordinates, its locks to the window's edges, focus order, visibility and enabled state.
//
// Controls are made by Window::createControl<C>(design), which applies the control's design
// record; code reaches them through Window::control<C>(name[, index]). A control belongs to its
// window (a QObject child of it) and its widget lies in the window's content area or, when its
// design names an InitialParent, inside that control's widget. Positions stay in window
// coordinates either way.
//
// Control events are std::function members named after the event (Action, KeyDown, MouseDown,
// ...). The first argument is always the control itself, so the elements of a control set can
// share one handler and tell themselves apart by Index(). Every handler runs guarded
// (Dispatch::guarded): a failure goes to the unhandled-failure routine and a Boolean result
// then counts as False.

#include "platform/model/DesignRecord.h"
#include "platform/Failure.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class QKeyEvent;
class QWidget;
class Window;

// The key text that key-down events deliver: the typed character, or for keys without one the
// classic control codes (Return 13, Enter 3, Tab 9, Backspace 8, Escape 27, Delete 127, arrows
// left 28, right 29, up 30, down 31, Home 1, End 4, PageUp 11, PageDown 12). Empty for keys
// that deliver no key-down event (modifiers alone).
QString keyTextOf(const QKeyEvent &event);

// A key press with what its key text leaves out, for handlers that tell keys apart further
// (the keypad's keys, a held key).
struct KeyStroke
{
    QString text;                       // as keyTextOf gives it
    int key = 0;                        // the Qt::Key code
    Qt::KeyboardModifiers modifiers;
    bool autoRepeat = false;
};
KeyStroke keyStrokeOf(const QKeyEvent &event);

class Control : public QObject
{
    Q_OBJECT

public:
    ~Control() override;

    DesignKind kind() const { return designKind; }
    QString Name() const { return controlName; }
    // Element index within the control set of its name; NoIndex outside any set.
    qint64 Index() const { return controlIndex; }
    // The window the control belongs to; nullptr once that window is gone.
    ::Window *window() const { return owner.data(); }
    // The control's widget; nullptr for timers and note players.
    QWidget *widget() const { return view.data(); }

    // Place and size in pixels, from the top-left of the window's content area.
    int Left() const;
    int Top() const;
    int Width() const { return w; }
    int Height() const { return h; }
    virtual void setLeft(int left);
    virtual void setTop(int top);
    virtual void setWidth(int width);
    virtual void setHeight(int height);

    bool Visible() const { return visible; }
    void setVisible(bool on);
    bool Enabled() const { return enabled; }
    virtual void setEnabled(bool on);
    QString HelpTag() const { return helpTag; }
    void setHelpTag(const QString &text);

    // Return and Escape in the window: how strongly the control answers the key (0 not at all;
    // of equal answers the first control wins) and its press. The push buttons answer.
    enum class WindowKey { Return, Escape };
    virtual int answersWindowKey(WindowKey key) const
    {
        Q_UNUSED(key);
        return 0;
    }
    virtual void pressForWindowKey() {}

    // Keeping the distance to a window edge when the window is resized; locked to two opposite
    // edges the control stretches.
    bool LockLeft() const { return lockLeft; }
    bool LockTop() const { return lockTop; }
    bool LockRight() const { return lockRight; }
    bool LockBottom() const { return lockBottom; }
    void setLockLeft(bool on);
    void setLockTop(bool on);
    void setLockRight(bool on);
    void setLockBottom(bool on);

    // Place in the window's keyboard focus order, and whether Tab reaches the control at all.
    qint64 TabIndex() const { return tabIndex; }
    void setTabIndex(qint64 index) { tabIndex = index; }
    bool TabStop() const { return tabStop; }
    void setTabStop(bool on);

    // The control that contains this one, by name; empty for the window itself.
    QString InitialParent() const { return parentName; }
    void setInitialParent(const QString &name) { parentName = name; }
    Control *parentControl() const { return container.data(); }

    // Repaints the control.
    void Refresh();
    // Repaints the control at once, before the caller goes on (a long wait may follow).
    void RefreshNow();
    // Gives the control the keyboard focus.
    void SetFocus();

    // Runs a handler guarded; an empty handler gives the default result.
    template <class R, class... Params, class... Args>
    static R fire(const std::function<R(Params...)> &handler, Args &&...args)
    {
        if (!handler)
            return R();
        return Dispatch::guarded([&]() -> R { return handler(std::forward<Args>(args)...); });
    }


protected:
    Control(::Window &window, DesignKind kind);
    // Subclasses hand over their widget once made; it becomes a child of the content area.
    void setView(QWidget *widget);
    // The widget's rectangle in its container for the control's place; lines override it.
    virtual QRect viewRect() const;
    // Puts the widget where the control's place says.
    void placeView();
    // The focus policy the control wants when it takes part in the focus order.
    virtual Qt::FocusPolicy focusPolicyWanted() const { return Qt::NoFocus; }
    void updateFocusPolicy();

    // Open and Close events, raised by the window.
    virtual void raiseOpen() {}
    virtual void raiseClose() {}

    int x = 0;   // place in the container: the content area or the parent control's widget
    int y = 0;
    int w = 0;
    int h = 0;

private:
    friend class Window;

    // The container changed size: follow the locks from the last place the program set.
    void containerResized(QSize size);
    void rebase();
    QSize containerSize() const;
    QPoint containerOrigin() const;   // the container's top-left in window coordinates
    void attachTo(Control *parent);
    void relayoutChildren();

    DesignKind designKind;
    QPointer<::Window> owner;
    QPointer<QWidget> view;
    QPointer<Control> container;
    QList<QPointer<Control>> children;
    QString controlName;
    qint64 controlIndex = NoIndex;
    QString parentName;
    QString helpTag;
    bool visible = true;
    bool enabled = true;
    bool lockLeft = false;
    bool lockTop = false;
    bool lockRight = false;
    bool lockBottom = false;
    bool tabStop = true;
    qint64 tabIndex = 0;
    QRect basePlace;        // place the locks count from
    QSize baseContainer;    // container size at that time
};
