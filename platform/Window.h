#pragma once

// Base of every window of the program.
//
// A window class derives from WindowClass<W> and is reached through its implicit instance,
// W::instance(): the open window of the class, or a new one, built and opened. A further window
// of the class (a second document) comes from W::create() and is never the implicit instance.
//
// Building (build(), run by instance() and create()), in this order:
//   1. Layout()          applies the window's design record: applyDesign(myDesign); then the
//                        menu bar view is placed when showsMenuBar() says the window shows it
//   2. CreateControls()  creates the controls, each with createControl<C>(design.control(name)),
//                        and attaches their handlers (label.KeyDown = ..., button.Action = ...)
//   3. the controls named by InitialParent are put inside their containers; focus order is set
//   4. AddMenuHandlers() registers the window's menu handler table
//   5. the controls' Open events, in creation order, then Event_Open()
//   6. the window is shown, when its design says Visible and the open events did not hide or
//      close it.
// A failure in steps 1 to 4 passes to the caller of instance() or create(); the half-built
// window is dropped. Handlers (step 5 on) run guarded.
//
// Sizes and positions are those of the content area, below a menu bar view where the window
// shows one. Return presses the default button and Escape the cancel button in every window.

#include "platform/model/DesignRecord.h"
#include "platform/Control.h"
#include "platform/Failure.h"
#include "platform/MenuHandlerTable.h"
#include "platform/WindowRegistry.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <typeinfo>

class QEventLoop;
class QPainter;

class Window : public QWidget
{
    Q_OBJECT

public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Building, see above.
    void build();

    virtual void Layout() {}
    virtual void CreateControls() {}
    virtual void AddMenuHandlers() {}

    // Window events. Each runs guarded.
    virtual void Event_Open() {}
    // The window is going; after a close check that did not cancel.
    virtual void Event_Close() {}
    // The close check, before every close: the user's close box, Close() from code and the quit
    // sequence (appQuitting true). True keeps the window open.
    virtual bool Event_CancelClose(bool appQuitting)
    {
        Q_UNUSED(appQuitting);
        return false;
    }
    // Paints over the background colour and the backdrop, under the drawing surface and the
    // controls.
    virtual void Event_Paint(QPainter &g) { Q_UNUSED(g); }
    // While the user drags the window's size.
    virtual void Event_Resizing() {}
    // After each change of the size, by the user or by code.
    virtual void Event_Resized() {}
    // A key typed while no text field or text area has the focus (or one the focused control
    // passed on). True: the key goes no further.
    virtual bool Event_KeyDown(const QString &key)
    {
        Q_UNUSED(key);
        return false;
    }
    // The key Event_KeyDown is handling: whether a held key repeats it, and the key's native
    // scan code (0 when the platform gives none). A release followed at once by a press of the
    // same key counts as a repeat: some X servers send a held key's repeats that way, without
    // the repeat flag.
    bool keyRepeats() const { return keyAutoRepeat; }
    quint32 keyScanCode() const { return keyNativeScanCode; }
    virtual void Event_MouseEnter() {}
    // Enables the shared bar's items this window serves; runs after the auto-enable pass.
    virtual void Event_EnableMenuItems() {}

    // The window's menu handler table, filled by AddMenuHandlers.
    MenuHandlerTable &menuHandlers() { return handlers; }

    // Whether the window shows a view of the shared menu bar above its content. Building installs
    // the view after Layout, through the maker the menu bar registers at start-up.
    virtual bool showsMenuBar() const { return false; }
    static void setMenuBarViewMaker(std::function<QWidget *(Window &)> make);
    // Places a menu bar view above the content area (nullptr removes it). The window grows by
    // the bar's height; Width and Height stay the content's.
    void setMenuBarView(QWidget *bar);
    QWidget *menuBarView() const { return menuBar.data(); }

    // The window in front: the active one, else the open window activated or shown last.
    static Window *frontmost();
    // The open windows, the front one first.
    static QList<Window *> openWindows();

    // Key of the class's implicit instance; null for a further window.
    const char *classKey() const { return instanceKey; }
    bool isOpen() const { return open; }

    // While one lives, the windows shown (built, or shown again) come to the front without
    // taking the keyboard: the next keys go where they went. A click gives such a window the
    // keyboard as usual.
    class KeyboardStays
    {
    public:
        KeyboardStays();
        ~KeyboardStays();
        KeyboardStays(const KeyboardStays &) = delete;
        KeyboardStays &operator=(const KeyboardStays &) = delete;
    };

    // While one lives (a dialog the program waits on), the keyboard may go anywhere; when it
    // goes, the keyboard goes back to the window that had it when it was made, still open.
    class KeyboardReturns
    {
    public:
        KeyboardReturns();
        ~KeyboardReturns();
        KeyboardReturns(const KeyboardReturns &) = delete;
        KeyboardReturns &operator=(const KeyboardReturns &) = delete;

    private:
        QPointer<Window> holder;
    };
    // The window that has the keyboard, or that the program gave it to last.
    static Window *keyboardHolder();

    // A window without input (the clock) never takes the keyboard: shown, clicked or activated
    // by the desktop, it leaves the keys where they went.
    bool TakesKeyboard() const { return takesKeyboard; }
    void setTakesKeyboard(bool on);

    // Showing and closing.
    // Shows the window and brings it to the front; a minimised window comes back first.
    void Show();
    void Hide();        // hides it; it stays open and stays the implicit instance
    // Keeps this window in front of owner, as a tool palette stays in front of its document:
    // a titled window becomes the owner's tool window, transient for it.
    void keepAbove(Window &owner);
    // The toolkit's showing and hiding; showing also shows the windows kept above this one
    // that waited for it.
    void setVisible(bool visible) override;
    // Shows the window modally and returns when it is hidden or closed. A question about
    // another window names it as `over`: the window is then transient for it, so the desktop
    // places it over that window and keeps it in front.
    void ShowModal(Window *over = nullptr);
    // Runs the close check, then closes: Event_Close, the controls' Close events; the window
    // leaves the registry at once and is deleted later. Returns false when the check cancelled.
    bool tryClose(bool appQuitting = false);
    void Close() { tryClose(false); }
    // The two halves of tryClose, for the quit, which asks every window before any goes: the
    // close check alone (true: the window may go; it stays open either way), then the close
    // without asking again.
    bool mayClose(bool appQuitting);
    void closeAsked();
    // Repaints the content area.
    void Refresh(bool eraseBackground = true);
    // Repaints only this part of the content area.
    void RefreshRect(const QRect &area);
    bool Visible() const { return isVisible(); }

    // Content area place and size, in screen pixels.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void setLeft(int left);
    void setTop(int top);
    void setWidth(int width);
    void setHeight(int height);
    // Limits of the user's resizing.
    int MinWidth() const { return minSize.width(); }
    int MinHeight() const { return minSize.height(); }
    int MaxWidth() const { return maxSize.width(); }
    int MaxHeight() const { return maxSize.height(); }
    void setMinWidth(int width);
    void setMinHeight(int height);
    void setMaxWidth(int width);
    void setMaxHeight(int height);

    QString Title() const { return title; }
    // A title shows as it is. An empty one stays empty on screen: the toolkit would show the
    // program's name instead. "[*]" (in a file's name) is the toolkit's place for a changed
    // window's mark, and only doubled shows as itself.
    void setTitle(const QString &text);

    // Window kind: 0 titled window, 1 modal dialog, 2 sheet (a dialog here), 3 floating
    // utility window, 4 plain box without title bar, 5 to 7 floating, 8 and 9 titled window.
    qint64 Frame() const { return frame; }
    void setFrame(qint64 kind);
    bool CloseButton() const { return closeButton; }
    void setCloseButton(bool on);
    bool Resizeable() const { return resizeable; }
    void setResizeable(bool on);
    bool MaximizeButton() const { return maximizeButton; }
    void setMaximizeButton(bool on);
    bool MinimizeButton() const { return minimizeButton; }
    void setMinimizeButton(bool on);
    bool FullScreen() const { return fullScreen; }
    void setFullScreen(bool on) { fullScreen = on; }
    // Where the window opens: 0 where the desktop puts it (a modal window: centred over the
    // window it asks about; one whose code set only its top: staggered across from the last
    // window of its class), 1 centred on the front window, 2 centred on the main screen,
    // 3 centred on the front window's screen, 4 staggered from the front window. A place the
    // program works out, or code sets before the window is first shown, keeps the whole frame
    // on the screen.
    qint64 Placement() const { return placement; }
    void setPlacement(qint64 code) { placement = code; }
    // Whether the window's design makes it visible once built.
    bool DesignVisible() const { return designVisible; }
    void setDesignVisible(bool on) { designVisible = on; }
    bool MenuBarVisible() const { return menuBarVisible; }
    void setMenuBarVisible(bool on) { menuBarVisible = on; }

    QColor BackColor() const { return backColour; }
    void setBackColor(const QColor &colour);
    bool HasBackColor() const { return hasBackColour; }
    void setHasBackColor(bool on);

    // The window's backdrop picture (null for none), drawn at its own size at the top-left
    // under Event_Paint.
    QImage backdrop() const { return backdropPicture; }
    void setBackdrop(const QImage &picture);

    // The window's own persistent drawing surface, the content's size (it grows with the
    // window, keeping its pixels), transparent where nothing was drawn, shown over Event_Paint
    // and under the controls. Draw with SurfacePainter.
    QImage &drawingSurface();

    // The toolkit's own window, for what the toolkit says of it: its frame size (menu bar
    // included) and the close box's way of closing.
    QWidget &toolkitWindow() { return *this; }

    // The widget the controls lie in, below the menu bar view.
    QWidget *contentArea() const { return content; }

    // Controls.
    // The control of that name (any case) and index, typed; throws Failure when the window has
    // none, when it is gone or when it is of another kind.
    template <class C>
    C &control(const QString &name, qint64 index = NoIndex) const
    {
        Control *found = liveControl(name, index);
        auto *typed = qobject_cast<C *>(found);
        if (!typed)
            throw Failure(QStringLiteral("the control \"%1\" of %2 is %3, not %4")
                              .arg(describeControl(name, index), windowName(),
                                   designKindName(found->kind()), designKindName(C::Kind)));
        return *typed;
    }
    // The control, or nullptr when there is none (no failure).
    Control *findControl(const QString &name, qint64 index = NoIndex) const;
    // The live controls in creation order.
    QList<Control *> controls() const;

protected:
    // Applies the window's design record (Layout's work).
    void applyDesign(const WindowDesign &design);
    // Creates one control from its design and applies its record; attach handlers after.
    template <class C>
    C &createControl(const ControlDesign &design)
    {
        if (design.kind != C::Kind)
            throw Failure(QStringLiteral("the design of \"%1\" is %2, not %3")
                              .arg(design.controlName(), designKindName(design.kind),
                                   designKindName(C::Kind)));
        auto *made = new C(*this);
        adoptControl(made, design);
        return *made;
    }
    // The same for a design whose kind is known only at run time.
    Control &createControl(const ControlDesign &design);

    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;

private:
    // The toolkit's look-alikes of Width, Height, Show, Hide and Close, out of reach: each
    // differs from its namesake (frame or content size, close check or none).
    using QWidget::close;
    using QWidget::height;
    using QWidget::hide;
    using QWidget::show;
    using QWidget::width;

    template <class W>
    friend class WindowClass;
    friend class WindowRegistry;
    friend class ContentArea;
    friend class SurfacePainter;

    void adoptControl(Control *made, const ControlDesign &design);
    Control *liveControl(const QString &name, qint64 index) const;
    QString describeControl(const QString &name, qint64 index) const;
    QString windowName() const;
    void resolveParents();
    void applyFocusOrder();
    void applyFlags();
    // A floating window's kind (3, 5 to 7).
    bool floats() const { return frame == 3 || (frame >= 5 && frame <= 7); }
    void applySizeLimits();
    void applyPlacement();
    // A modal kind (1, 2).
    bool modalKind() const { return frame == 1 || frame == 2; }
    // A window placed by code, shown the first time: staggered where only its top was set, and
    // its frame on the screen.
    void placeOnOpening();
    // Centres the window's frame over the other's, on the screen.
    void centreOver(const Window &other);
    // Places the window (toolkit geometry, menu bar included) with its whole frame on the
    // screen, moved in as little as it takes.
    void placeOnScreen(const QRect &place);
    // The frame's width on each side: the window's own once the desktop has framed it, else
    // that of a framed window of the program (the desktop frames them alike).
    QMargins frameMarginsGuess() const;
    // A modal window minimised by the desktop comes back: nobody could answer it.
    void comeBackFromMinimised();
    void layoutChildren();
    void contentResized(QSize size, bool byUser);
    void paintContent(QPainter &painter);
    void finishClose();
    void toFront();
    void attachToOwner();
    // The window it was kept above closed while it stays open; that close brought back these
    // windows.
    void outliveOwner(const QList<QPointer<Window>> &broughtBack);
    // A palette whose window closed, once the user turns to another window: an ordinary
    // window again, which later windows cover.
    void stepBack();
    // Palettes whose window closed, as this window comes to the front: those it is coming back
    // under stay above it, the others step back under it. A click always counts as the user's.
    void passOrphanedPalettes(bool clicked);
    class ClickWatch;
    Qt::WindowFlags wantedFlags() const;
    // Gives the window the kind wantedFlags() says without unmapping it: the keys typed into a
    // window while it is unmapped are lost.
    void applyFlagsMapped();
    void showKeepingKeyboard();
    int barHeight() const;
    Control *answering(Control::WindowKey key) const;
    void dropHalfBuilt();
    void installMenuBarView();

    struct ControlSlot
    {
        QString name;
        qint64 index = NoIndex;
        QPointer<Control> control;
    };

    MenuHandlerTable handlers;
    QWidget *content = nullptr;
    QPointer<QWidget> menuBar;
    QList<ControlSlot> slots_;
    const char *instanceKey = nullptr;
    bool open = false;
    bool closing = false;
    bool building = false;
    bool keyAutoRepeat = false;
    quint32 keyNativeScanCode = 0;
    // The last key let go, while no other key came since.
    struct KeyRelease
    {
        int key = 0;
        quint32 scanCode = 0;
        quint64 time = 0;
    };
    std::optional<KeyRelease> lastRelease;
    bool opening = false;
    bool wantVisible = true;
    // Shown without the keyboard: the window that keeps it, should the platform activate this
    // one all the same at once.
    QPointer<QWidget> keyboardOwner;
    // The window this one is kept above, if any.
    QPointer<Window> keptAbove;
    bool takesKeyboard = true;
    // Shown, or told of its owner, once the window it is kept above is.
    bool waitsForOwner = false;
    // Kept above a window that closed before it: it floats above the program's windows until
    // the user turns to another.
    bool ownerGone = false;
    // The windows the owner's close brought back that have yet to come to the front.
    QList<QPointer<Window>> comingBack;
    // The last of them to come to the front, while no other window but this one has since: the
    // desktop and the toolkit may each activate it, and the second time is not the user's
    // turning to it.
    QPointer<Window> cameBack;
    // Had the keyboard when it was unmapped to wait; takes it again when shown.
    bool takesKeyboardBack = false;
    // Code set the window's left.
    bool leftSet = false;
    // The last setTop placed the frame rather than the content (at the screen's top).
    bool placedByFrame = false;
    // Shown where the desktop chose: its frame is checked once the desktop has framed it.
    bool framePending = false;
    bool everShown = false;
    QEventLoop *modalLoop = nullptr;
    QSize reportedSize;

    QSize minSize{64, 64};
    QSize maxSize{32000, 32000};
    qint64 frame = 0;
    QString title;
    qint64 placement = 0;
    bool closeButton = true;
    bool resizeable = true;
    bool maximizeButton = true;
    bool minimizeButton = true;
    bool fullScreen = false;
    bool designVisible = true;
    bool menuBarVisible = true;
    bool hasBackColour = false;
    QColor backColour = Qt::white;
    QImage backdropPicture;
    QImage surface;
};

// CRTP helper giving each window class its implicit instance.
template <class W>
class WindowClass : public Window
{
public:
    using Window::Window;

    // The open window of the class, or a new one, registered before it is built so that a
    // window naming its own class while it opens gets itself. A hidden window is returned as it
    // is.
    static W &instance()
    {
        if (auto *open = findOpen())
            return *open;
        auto *window = new W;
        window->instanceKey = typeid(W).name();
        WindowRegistry::add(window->instanceKey, window);
        return built(window);
    }

    // The implicit instance when one is open; never builds.
    static W *findOpen() { return static_cast<W *>(WindowRegistry::find(typeid(W).name())); }

    // Closes the implicit instance when there is one; never builds.
    static void closeIfOpen()
    {
        if (auto *open = findOpen())
            open->Close();
    }

    // A further window of the class, never the implicit instance.
    static W &create() { return built(new W); }

private:
    // A window whose building fails is dropped, never left half made.
    static W &built(W *window)
    {
        try {
            window->build();
        } catch (...) {
            window->dropHalfBuilt();
            throw;
        }
        return *window;
    }
};
