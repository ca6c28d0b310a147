#include "platform/Window.h"

#include "platform/ControlFactory.h"
#include "platform/DesignApply.h"
#include "platform/DesktopGroup.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QHash>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPainter>
#include <QPixmapCache>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>

Q_LOGGING_CATEGORY(lcWindow, "vede.platform.window")

namespace {
// A held key's release and press come with the same time; no hand lifts and strikes a key
// again within this.
constexpr quint64 repeatPairGapMs = 5;

// How many KeyboardStays live.
int keyboardStays = 0;

// A platform that activates every window it shows does so at once; no click comes this soon.
constexpr int activationOnShowMs = 300;

// How far a staggered window stands from the one before.
constexpr int staggerStep = 22;

// The window of each class shown last for the first time.
QHash<const QMetaObject *, QPointer<Window>> &lastOpened()
{
    static QHash<const QMetaObject *, QPointer<Window>> windows;
    return windows;
}

// The window that has the keyboard, or that the program gave it to last.
QPointer<Window> keyboardWindow;

// While a window closes: the windows that come to the front meanwhile (the cat and the clock
// the card's close brings back).
QList<QPointer<Window>> *broughtBackByClose = nullptr;
} // namespace

Window::KeyboardStays::KeyboardStays() { ++keyboardStays; }

Window::KeyboardStays::~KeyboardStays() { --keyboardStays; }

Window::KeyboardReturns::KeyboardReturns() : holder(keyboardWindow) {}

Window::KeyboardReturns::~KeyboardReturns()
{
    // A desktop hands a closed dialog's keyboard to a window of its own choosing: a palette's
    // owner, say, since palettes are no fallback for the keyboard.
    if (holder && holder->isOpen() && holder->isVisible() && !holder->isMinimized()) {
        keyboardWindow = holder;
        holder->activateWindow();
    }
}

Window *Window::keyboardHolder() { return keyboardWindow.data(); }

void Window::setTakesKeyboard(bool on)
{
    takesKeyboard = on;
    applyFlags();
}

// The widget the controls lie in; paints the background, the backdrop, Event_Paint and the
// drawing surface, in that order.
class ContentArea : public QWidget
{
public:
    explicit ContentArea(Window *owner) : QWidget(owner), owner(owner) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        owner->paintContent(painter);
    }

private:
    Window *owner;
};

Window::Window(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    content = new ContentArea(this);
    content->setAutoFillBackground(true);
    content->setFocusPolicy(Qt::NoFocus);
    applyFlags();
}

Window::~Window()
{
    WindowRegistry::remove(this);
    WindowRegistry::forget(this);
    // Controls go before their widgets so that no widget reports to a dying window.
    for (const auto &slot : std::as_const(slots_))
        delete slot.control.data();
    // The style keeps pictures of drawn buttons, frames and fields in the shared picture cache,
    // keyed by the palette they were drawn with; each window's controls get palettes of their
    // own, so a closed window's pictures are never drawn again, yet each open/close cycle
    // would add its set until the cache's 10 MiB bound. The windows still open redraw theirs.
    QPixmapCache::clear();
}

Window *Window::frontmost() { return WindowRegistry::frontmost(); }

QList<Window *> Window::openWindows() { return WindowRegistry::openWindows(); }

bool Window::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && keyboardOwner) {
        // Shown without the keyboard, yet activated by the platform: the keyboard goes back.
        QPointer<QWidget> back = keyboardOwner;
        keyboardOwner = nullptr;
        if (back->isVisible()) {
            back->activateWindow();
            return QWidget::event(event);
        }
    }
    if (event->type() == QEvent::WindowActivate && open) {
        if (takesKeyboard)
            keyboardWindow = this;
        toFront();
    }
    if (event->type() == QEvent::WindowStateChange && modalLoop && isMinimized())
        QTimer::singleShot(0, this, [this] { comeBackFromMinimised(); });
    // The desktop has framed a window it placed itself: its frame, as it turned out, goes on
    // the screen.
    if (event->type() == QEvent::Move && event->spontaneous() && framePending && windowHandle()
        && (frame == 4 || !windowHandle()->frameMargins().isNull())) {
        framePending = false;
        QTimer::singleShot(0, this, [this] {
            if (isVisible() && !isMinimized())
                placeOnScreen(geometry());
        });
    }
    return QWidget::event(event);
}

void Window::comeBackFromMinimised()
{
    if (!modalLoop || !isMinimized())
        return;
    // The window it asks about goes with it on most desktops; it comes back first, behind it.
    if (keptAbove && keptAbove->isMinimized())
        keptAbove->Show();
    Show();
}

void Window::showKeepingKeyboard()
{
    QPointer<QWidget> active = QApplication::activeWindow();
    const bool showing = !isVisible();
    // The desktop is asked not to give the window the keyboard on mapping.
    setAttribute(Qt::WA_ShowWithoutActivating, true);
    attachToOwner();
    if (showing && fullScreen)
        showFullScreen();
    else if (showing)
        show();
    raise();
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    // A window without input leaves the keyboard to the desktop, which never gives it one;
    // shown from a typing road (the cat's), it hands the keyboard back as any window does.
    if (showing && active && active != this && (takesKeyboard || keyboardStays > 0)) {
        keyboardOwner = active;
        QTimer::singleShot(activationOnShowMs, this, [this] { keyboardOwner = nullptr; });
    }
    // The user types into a window they can see: this one goes under it.
    if (active && active != this && active->isVisible())
        active->raise();
    toFront();
}

void Window::toFront()
{
    WindowRegistry::toFront(this);
    if (broughtBackByClose) {
        broughtBackByClose->append(this);
        return;
    }
    passOrphanedPalettes(false);
}

void Window::passOrphanedPalettes(bool clicked)
{
    // A palette whose window closed stays in use above what that close brought back, which
    // the desktop activates (and raises) only once it has mapped it; any other window shown or
    // activated since is the user's doing, and the palette goes under it.
    for (Window *palette : openWindows()) {
        // The palette itself may take the keyboard back between the two.
        if (palette == this || !palette->ownerGone)
            continue;
        const bool again = palette->cameBack == this;
        if (!clicked && (palette->comingBack.removeAll(this) > 0 || again)) {
            palette->cameBack = this;
            if (palette->isVisible())
                palette->raise();
        } else {
            palette->stepBack();
            if (isVisible())
                raise();
        }
    }
}

// A click in a window the user is already typing into activates nothing; it is the user's
// turning to it all the same.
class Window::ClickWatch : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonPress && event->spontaneous() && watched->isWidgetType())
            if (auto *window = qobject_cast<Window *>(static_cast<QWidget *>(watched)->window()))
                window->passOrphanedPalettes(true);
        return false;
    }
};

// ---------------------------------------------------------------- building

void Window::build()
{
    open = true;
    building = true;
    toFront();
    Layout();
    installMenuBarView();
    CreateControls();
    resolveParents();
    applyFocusOrder();
    AddMenuHandlers();
    applyPlacement();
    reportedSize = content->size();
    wantVisible = designVisible;
    building = false;
    // The open events; showing waits until they are done.
    opening = true;
    for (const auto &slot : std::as_const(slots_))
        if (slot.control && open)
            slot.control->raiseOpen();
    if (open)
        Dispatch::guarded([this] { Event_Open(); });
    opening = false;
    if (open && wantVisible && (keyboardStays > 0 || !takesKeyboard)) {
        showKeepingKeyboard();
    } else if (open && wantVisible) {
        keyboardWindow = this;
        attachToOwner();
        if (fullScreen)
            showFullScreen();
        else
            show();
        toFront();
    }
}

void Window::dropHalfBuilt()
{
    qCWarning(lcWindow) << "building" << metaObject()->className() << "failed; the window is dropped";
    open = false;
    building = false;
    WindowRegistry::remove(this);
    WindowRegistry::forget(this);
    deleteLater();
}

void Window::applyDesign(const WindowDesign &design)
{
    DesignApply::apply(*this, decodeRecord(DesignKind::Window, design.record()));
}

void Window::adoptControl(Control *made, const ControlDesign &design)
{
    const QList<DesignEntry> entries = decodeRecord(design.kind, design.record());
    QString name = design.name;
    qint64 index = NoIndex;
    for (const auto &entry : entries) {
        if (entry.name == QLatin1String("Name"))
            name = entry.toString();
        else if (entry.name == QLatin1String("Index"))
            index = entry.toInteger();
    }
    if (name.isEmpty())
        throw Failure(QStringLiteral("%1 of %2 has no name").arg(designKindName(design.kind), windowName()));
    if (findControl(name, index))
        throw Failure(QStringLiteral("%1 has two controls \"%2\"").arg(windowName(), describeControl(name, index)));
    made->controlName = name;
    made->controlIndex = index;
    slots_.append({name, index, made});
    DesignApply::apply(*made, entries);
}

Control &Window::createControl(const ControlDesign &design)
{
    Control *made = ControlFactory::make(design.kind, *this);
    if (!made)
        throw Failure(QStringLiteral("a window design cannot make a control"));
    adoptControl(made, design);
    return *made;
}

void Window::resolveParents()
{
    for (const auto &slot : std::as_const(slots_)) {
        Control *child = slot.control.data();
        if (!child || child->InitialParent().isEmpty() || child->parentControl())
            continue;
        Control *parent = findControl(child->InitialParent());
        if (!parent || !parent->widget() || parent == child)
            throw Failure(QStringLiteral("the control \"%1\" of %2 names the parent \"%3\", which it lacks")
                              .arg(describeControl(slot.name, slot.index), windowName(),
                                   child->InitialParent()));
        child->attachTo(parent);
    }
}

void Window::applyFocusOrder()
{
    QList<Control *> ordered;
    for (const auto &slot : std::as_const(slots_))
        if (slot.control && slot.control->widget()
            && (slot.control->widget()->focusPolicy() & Qt::TabFocus))
            ordered.append(slot.control.data());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](Control *a, Control *b) { return a->TabIndex() < b->TabIndex(); });
    for (qsizetype i = 1; i < ordered.size(); ++i)
        QWidget::setTabOrder(ordered[i - 1]->widget(), ordered[i]->widget());
}

// ---------------------------------------------------------------- controls

Control *Window::findControl(const QString &name, qint64 index) const
{
    for (const auto &slot : slots_)
        if (slot.index == index && slot.name.compare(name, Qt::CaseInsensitive) == 0)
            return slot.control.data();
    return nullptr;
}

Control *Window::liveControl(const QString &name, qint64 index) const
{
    for (const auto &slot : slots_) {
        if (slot.index != index || slot.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!slot.control)
            throw Failure(QStringLiteral("the control \"%1\" of %2 no longer exists")
                              .arg(describeControl(name, index), windowName()));
        return slot.control.data();
    }
    throw Failure(QStringLiteral("%1 has no control \"%2\"").arg(windowName(), describeControl(name, index)));
}

QList<Control *> Window::controls() const
{
    QList<Control *> live;
    for (const auto &slot : slots_)
        if (slot.control)
            live.append(slot.control.data());
    return live;
}

QString Window::describeControl(const QString &name, qint64 index) const
{
    return index == NoIndex ? name : QStringLiteral("%1(%2)").arg(name).arg(index);
}

QString Window::windowName() const
{
    return QStringLiteral("the window %1").arg(QString::fromLatin1(metaObject()->className()));
}

// ---------------------------------------------------------------- showing and closing

void Window::Show()
{
    if (!open)
        return;
    if (building || opening) {
        wantVisible = true;
        return;
    }
    if (isMinimized())
        setWindowState(windowState() & ~Qt::WindowMinimized);
    if (keyboardStays > 0 || !takesKeyboard) {
        waitsForOwner = false;
        showKeepingKeyboard();
        return;
    }
    // Asked for the keyboard now: an earlier show's hand-back no longer applies.
    keyboardOwner = nullptr;
    keyboardWindow = this;
    if (!isVisible()) {
        waitsForOwner = false;
        attachToOwner();
        show();
    }
    raise();
    activateWindow();
    toFront();
}

void Window::keepAbove(Window &owner)
{
    keptAbove = &owner;
    ownerGone = false;
    comingBack.clear();
    cameBack = nullptr;
    const bool shown = isVisible();
    // Mapped again below, the window the user types into takes the keyboard back.
    const bool hadKeyboard = shown && QApplication::activeWindow() == this;
    // The user types into a tool window on the screen: it stays mapped, or the keys typed
    // meanwhile would be lost, and the desktop is told of its new owner once that is shown.
    if (hadKeyboard && windowHandle()) {
        applyFlagsMapped();
        if (owner.isVisible()) {
            attachToOwner();
            raise();
        } else {
            waitsForOwner = true;
        }
        return;
    }
    // A tool window of the owner's: X desktops keep such a window above the window it is
    // transient for, and some read that only when the window is mapped. The content stays
    // where it was.
    const QRect place = geometry();
    if (shown)
        hide();
    applyFlags();
    // A fresh native window: mapping again the one just unmapped can reach the desktop before
    // it has dealt with the unmapping, and the desktop then never manages it.
    if (shown && windowHandle())
        windowHandle()->destroy();
    setGeometry(place);
    if (!shown)
        return;
    // A desktop takes the owner as such only once it manages the owner's window: until the
    // owner is shown, this window waits.
    if (owner.isVisible()) {
        attachToOwner();
        show();
        if (hadKeyboard)
            activateWindow();
    } else {
        waitsForOwner = true;
        takesKeyboardBack = hadKeyboard;
    }
}

void Window::setVisible(bool visible)
{
    if (visible && !isVisible() && !everShown) {
        // Shown the first time where the desktop chooses: the frame is known only once it is
        // framed. Placed by code, it goes on the screen now, framed as the program's other windows.
        if (!testAttribute(Qt::WA_Moved))
            framePending = true;
        else if (!placedByFrame)
            placeOnOpening();
        lastOpened().insert(metaObject(), this);
    }
    QWidget::setVisible(visible);
    if (!visible)
        return;
    everShown = true;
    // After this window's own showing, so the desktop sees the owner before what it keeps.
    for (Window *kept : openWindows())
        if (kept->keptAbove == this && kept->waitsForOwner) {
            kept->waitsForOwner = false;
            kept->attachToOwner();
            if (kept->isVisible())
                kept->raise();
            else
                kept->show();
            if (std::exchange(kept->takesKeyboardBack, false))
                kept->activateWindow();
        }
}

void Window::attachToOwner()
{
    QWindow *owner = nullptr;
    if (keptAbove) {
        keptAbove->winId();
        owner = keptAbove->windowHandle();
    } else if (floats() || ownerGone) {
        // A floating window stays above the program's other windows, not above other programs'.
        owner = DesktopGroup::wholeProgram();
    }
    if (!owner)
        return;
    winId();
    if (!windowHandle())
        return;
    windowHandle()->setTransientParent(owner);
    // The toolkit tells the desktop only as it maps the window.
    if (isVisible())
        DesktopGroup::tellOwner(*windowHandle(), *owner);
}

void Window::outliveOwner(const QList<QPointer<Window>> &broughtBack)
{
    keptAbove = nullptr;
    waitsForOwner = false;
    takesKeyboardBack = false;
    ownerGone = true;
    comingBack.clear();
    cameBack = nullptr;
    for (const QPointer<Window> &window : broughtBack)
        if (window && window != this && !comingBack.contains(window))
            comingBack.append(window);
    attachToOwner();
    // Over whatever the owner's close brought back.
    raise();
    static QPointer<ClickWatch> watch;
    if (!watch) {
        watch = new ClickWatch(qApp);
        qApp->installEventFilter(watch);
    }
}

void Window::stepBack()
{
    ownerGone = false;
    comingBack.clear();
    cameBack = nullptr;
    // In place: the palette may have the keyboard.
    applyFlagsMapped();
    if (QWindow *handle = windowHandle()) {
        handle->setTransientParent(nullptr);
        DesktopGroup::forgetOwner(*handle);
    }
}

void Window::applyFlagsMapped()
{
    const Qt::WindowFlags flags = wantedFlags();
    overrideWindowFlags(flags);
    if (QWindow *handle = windowHandle())
        handle->setFlags(flags);
}

void Window::Hide()
{
    waitsForOwner = false;
    takesKeyboardBack = false;
    if (building || opening)
        wantVisible = false;
    else
        hide();
    if (modalLoop)
        modalLoop->exit();
}

void Window::ShowModal(Window *over)
{
    if (!open)
        return;
    QPointer<Window> self(this);
    const bool shown = isVisible();
    const QRect place = geometry();
    if (shown)
        hide();
    // Hidden, so the desktop reads the new owner when the window is mapped again.
    if (over && over != this && over != keptAbove) {
        keptAbove = over;
        applyFlags();
    }
    // A fresh native window, as for a palette: mapping again the one just unmapped can reach
    // the desktop before it has dealt with the unmapping, and the desktop then never manages
    // it; the question would wait unseen, holding every other window.
    if (shown && windowHandle()) {
        windowHandle()->destroy();
        setGeometry(place);
    }
    // A question about a window stands over it, wherever that window went since.
    if (over && over != this && placement == 0)
        centreOver(*over);
    setWindowModality(Qt::ApplicationModal);
    {
        // A modal window takes the keyboard, whoever shows it.
        const int kept = std::exchange(keyboardStays, 0);
        Show();
        keyboardStays = kept;
    }
    if (building || opening || !isVisible()) {
        setWindowModality(Qt::NonModal);
        return;
    }
    QEventLoop loop;
    modalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return;
    modalLoop = nullptr;
    if (!isVisible())
        setWindowModality(Qt::NonModal);
}

bool Window::mayClose(bool appQuitting)
{
    if (!open)
        return true;
    if (closing)
        return false;
    QPointer<Window> self(this);
    const bool cancel = Dispatch::guarded([&] { return Event_CancelClose(appQuitting); });
    if (!self || !open)
        return true;
    return !cancel;
}

bool Window::tryClose(bool appQuitting)
{
    QPointer<Window> self(this);
    if (!mayClose(appQuitting))
        return false;
    if (self && open && !closing)
        finishClose();
    return true;
}

void Window::closeAsked()
{
    if (open && !closing)
        finishClose();
}

void Window::finishClose()
{
    closing = true;
    QList<QPointer<Window>> broughtBack;
    QList<QPointer<Window>> *outer = std::exchange(broughtBackByClose, &broughtBack);
    Dispatch::guarded([this] { Event_Close(); });
    for (const auto &slot : std::as_const(slots_))
        if (slot.control)
            slot.control->raiseClose();
    open = false;
    WindowRegistry::remove(this);
    WindowRegistry::forget(this);
    if (modalLoop)
        modalLoop->exit();
    // Through QWidget::close(), so the application sees its last window go as usual.
    QWidget::close();
    broughtBackByClose = outer;
    // A palette kept above this window that stays open stays in use: it floats above the
    // program's windows, the ones this close brought back included, until the user turns to
    // another window.
    for (Window *kept : openWindows())
        if (kept->keptAbove == this && kept->isVisible())
            kept->outliveOwner(broughtBack);
    deleteLater();
}

void Window::closeEvent(QCloseEvent *event)
{
    if (closing) {
        event->accept();
        return;
    }
    event->ignore();
    // A window without a close box is not closed by the desktop.
    if (event->spontaneous() && !closeButton) {
        qCDebug(lcWindow) << "ignored a desktop close of" << metaObject()->className();
        return;
    }
    tryClose(false);
}

void Window::Refresh(bool eraseBackground)
{
    Q_UNUSED(eraseBackground);
    content->update();
}

void Window::RefreshRect(const QRect &area) { content->update(area); }

// ---------------------------------------------------------------- keys and mouse

Control *Window::answering(Control::WindowKey key) const
{
    Control *best = nullptr;
    int strongest = 0;
    for (const auto &slot : slots_) {
        Control *control = slot.control.data();
        const int answer = control ? control->answersWindowKey(key) : 0;
        if (answer > strongest) {
            best = control;
            strongest = answer;
        }
    }
    return best;
}

void Window::keyPressEvent(QKeyEvent *event)
{
    const QString typed = keyTextOf(*event);
    QWidget *focus = QApplication::focusWidget();
    const bool inText = focus && isAncestorOf(focus)
                        && (qobject_cast<QLineEdit *>(focus) || qobject_cast<QTextEdit *>(focus)
                            || qobject_cast<QPlainTextEdit *>(focus));
    const bool pressedAgainAtOnce = lastRelease && lastRelease->key == event->key()
                                    && lastRelease->scanCode == event->nativeScanCode()
                                    && event->timestamp() != 0
                                    && event->timestamp() - lastRelease->time <= repeatPairGapMs;
    lastRelease.reset();
    if (!typed.isEmpty() && !inText) {
        QPointer<Window> self(this);
        keyAutoRepeat = event->isAutoRepeat() || pressedAgainAtOnce;
        keyNativeScanCode = event->nativeScanCode();
        const bool taken = Dispatch::guarded([&] { return Event_KeyDown(typed); });
        if (!self)
            return;
        if (taken) {
            event->accept();
            return;
        }
    }
    const bool isReturn = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (isReturn || event->key() == Qt::Key_Escape) {
        if (Control *answer = answering(isReturn ? Control::WindowKey::Return : Control::WindowKey::Escape)) {
            event->accept();
            answer->pressForWindowKey();
            return;
        }
    }
    event->ignore();
}

void Window::keyReleaseEvent(QKeyEvent *event)
{
    // Events the program makes itself carry no time and are never paired.
    if (!event->isAutoRepeat() && event->timestamp() != 0)
        lastRelease = KeyRelease{event->key(), event->nativeScanCode(), event->timestamp()};
    else
        lastRelease.reset();
    event->ignore();
}

void Window::enterEvent(QEnterEvent *event)
{
    Dispatch::guarded([this] { Event_MouseEnter(); });
    QWidget::enterEvent(event);
}

// ---------------------------------------------------------------- place and size

int Window::barHeight() const
{
    if (!menuBar || menuBar->isHidden())
        return 0;
    return std::max(menuBar->sizeHint().height(), 0);
}

namespace {
std::function<QWidget *(Window &)> &menuBarViewMaker()
{
    static std::function<QWidget *(Window &)> make;
    return make;
}
} // namespace

void Window::setMenuBarViewMaker(std::function<QWidget *(Window &)> make)
{
    menuBarViewMaker() = std::move(make);
}

void Window::installMenuBarView()
{
    // A window's Layout may have placed a view itself.
    if (showsMenuBar() && !menuBar && menuBarViewMaker())
        setMenuBarView(menuBarViewMaker()(*this));
}

void Window::setMenuBarView(QWidget *bar)
{
    if (menuBar == bar)
        return;
    const QSize keep(Width(), Height());
    if (menuBar)
        menuBar->hide();
    menuBar = bar;
    if (bar) {
        bar->setParent(this);
        bar->show();
    }
    applySizeLimits();
    resize(keep.width(), keep.height() + barHeight());
    layoutChildren();
}

void Window::layoutChildren()
{
    const int bar = barHeight();
    if (menuBar)
        menuBar->setGeometry(0, 0, width(), bar);
    content->setGeometry(0, bar, width(), std::max(height() - bar, 0));
}

void Window::resizeEvent(QResizeEvent *event)
{
    layoutChildren();
    contentResized(content->size(), event->spontaneous());
}

void Window::contentResized(QSize size, bool byUser)
{
    if (size == reportedSize)
        return;
    reportedSize = size;
    for (const auto &slot : std::as_const(slots_))
        if (slot.control && !slot.control->parentControl())
            slot.control->containerResized(size);
    if (building)
        return;
    QPointer<Window> self(this);
    if (byUser)
        Dispatch::guarded([this] { Event_Resizing(); });
    if (self)
        Dispatch::guarded([this] { Event_Resized(); });
}

int Window::Left() const { return geometry().x(); }
int Window::Top() const { return geometry().y() + barHeight(); }
int Window::Width() const { return content->width(); }
int Window::Height() const { return content->height(); }

void Window::setLeft(int left)
{
    leftSet = true;
    if (placedByFrame) {
        // The frame's left edge goes where the content's would (the frame's width is known
        // only once the desktop has framed the window).
        move(QPoint(left - (geometry().x() - pos().x()), pos().y()));
        return;
    }
    setGeometry(QRect(QPoint(left, geometry().y()), size()));
}

void Window::setTop(int top)
{
    const int frameTop = top - barHeight();
    // A window placed at the very top is placed by its frame, so its title bar, its close box
    // and its menu bar stay on the screen, where the mouse can reach them. Placed before the
    // toolkit makes its native window, the desktop is asked to put the frame there.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const int screenTop = screen ? screen->availableGeometry().top() : 0;
    placedByFrame = frameTop <= screenTop;
    if (placedByFrame)
        move(QPoint(pos().x(), screenTop));
    else
        setGeometry(QRect(QPoint(geometry().x(), frameTop), size()));
}

void Window::setWidth(int width)
{
    const QSize wanted(std::max(width, 0), Height());
    if (!resizeable)
        setFixedSize(wanted.width(), wanted.height() + barHeight());
    else
        resize(wanted.width(), wanted.height() + barHeight());
    layoutChildren();
    contentResized(content->size(), false);
}

void Window::setHeight(int height)
{
    const QSize wanted(Width(), std::max(height, 0));
    if (!resizeable)
        setFixedSize(wanted.width(), wanted.height() + barHeight());
    else
        resize(wanted.width(), wanted.height() + barHeight());
    layoutChildren();
    contentResized(content->size(), false);
}

void Window::setMinWidth(int width)
{
    minSize.setWidth(width);
    applySizeLimits();
}

void Window::setMinHeight(int height)
{
    minSize.setHeight(height);
    applySizeLimits();
}

void Window::setMaxWidth(int width)
{
    maxSize.setWidth(width);
    applySizeLimits();
}

void Window::setMaxHeight(int height)
{
    maxSize.setHeight(height);
    applySizeLimits();
}

void Window::applySizeLimits()
{
    const int bar = barHeight();
    if (!resizeable) {
        setFixedSize(Width(), Height() + bar);
        return;
    }
    const auto limit = [](int v) { return std::clamp(v, 0, QWIDGETSIZE_MAX); };
    setMinimumSize(limit(minSize.width()), limit(minSize.height() + bar));
    setMaximumSize(limit(maxSize.width()), limit(maxSize.height() + bar));
}

void Window::applyPlacement()
{
    Window *front = nullptr;
    for (Window *other : openWindows())
        if (other != this && other->isVisible()) {
            front = other;
            break;
        }
    // A modal window asks about the window in front, which its caller brought there.
    if (placement == 0 && modalKind()) {
        if (front)
            centreOver(*front);
        return;
    }
    QScreen *screen = QGuiApplication::primaryScreen();
    if (front && (placement == 1 || placement == 3 || placement == 4) && front->screen())
        screen = front->screen();
    if (!screen)
        return;
    const QSize full(Width(), Height() + barHeight());
    QRect area = screen->availableGeometry();
    switch (placement) {
    case 1:
        if (front)
            area = front->geometry();
        [[fallthrough]];
    case 2:
    case 3:
        placeOnScreen(QRect(area.center() - QPoint(full.width() / 2, full.height() / 2), full));
        break;
    case 4:
        if (front)
            placeOnScreen(QRect(front->geometry().topLeft() + QPoint(staggerStep, staggerStep), full));
        break;
    default:
        break;
    }
}

void Window::placeOnOpening()
{
    const QMargins margins = frameMarginsGuess();
    // Only its top given, the window stands where a new window of the platform does: staggered
    // from the last one of its kind, so as not to hide it, and back at the left where it would
    // run off the screen.
    Window *before = lastOpened().value(metaObject());
    if (!before || !before->isOpen() || !before->isVisible()) {
        before = nullptr;
        for (Window *other : openWindows())
            if (other != this && other->isVisible() && other->metaObject() == metaObject()) {
                before = other;
                break;
            }
    }
    if (placement == 0 && !modalKind() && !leftSet && before) {
        QRect place = geometry();
        place.moveLeft(before->geometry().left() + staggerStep);
        if (const QScreen *screen = before->screen()) {
            const QRect area = screen->availableGeometry();
            if (place.marginsAdded(margins).right() > area.right())
                place.moveLeft(area.left() + margins.left());
        }
        setGeometry(place);
    }
    // Framed as the program's other windows are, its whole frame goes on the screen; with no
    // frame known yet (no desktop, or none has framed a window), it stays where code put it.
    if (!margins.isNull())
        placeOnScreen(geometry());
}

void Window::centreOver(const Window &other)
{
    const QSize full(Width(), Height() + barHeight());
    const QPoint centre = other.geometry().center();
    placeOnScreen(QRect(centre - QPoint(full.width() / 2, full.height() / 2), full));
}

QMargins Window::frameMarginsGuess() const
{
    if (frame == 4)
        return {};
    const auto framed = [](const QWidget &w) {
        QWindow *handle = w.windowHandle();
        return handle && w.isVisible() ? handle->frameMargins() : QMargins();
    };
    if (const QMargins own = framed(*this); !own.isNull())
        return own;
    for (Window *other : openWindows())
        if (other != this && other->frame != 4)
            if (const QMargins theirs = framed(*other); !theirs.isNull())
                return theirs;
    return {};
}

void Window::placeOnScreen(const QRect &place)
{
    const QMargins margins = frameMarginsGuess();
    QRect frameRect = place.marginsAdded(margins);
    QScreen *screen = QGuiApplication::screenAt(frameRect.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen) {
        setGeometry(place);
        return;
    }
    const QRect area = screen->availableGeometry();
    // A frame larger than the screen keeps its top-left corner, title bar and close box, on it.
    frameRect.moveLeft(std::max(area.left(), std::min(frameRect.left(), area.right() + 1 - frameRect.width())));
    frameRect.moveTop(std::max(area.top(), std::min(frameRect.top(), area.bottom() + 1 - frameRect.height())));
    const QRect content = frameRect.marginsRemoved(margins);
    if (content != geometry())
        setGeometry(content);
}

// ---------------------------------------------------------------- kind and look

Qt::WindowFlags Window::wantedFlags() const
{
    Qt::WindowFlags flags;
    switch (frame) {
    case 1:
    case 2: flags = Qt::Dialog; break;
    case 4: flags = Qt::Window | Qt::FramelessWindowHint; break;
    default: flags = keptAbove || ownerGone || floats() ? Qt::Tool : Qt::Window; break;
    }
    // The desktop is told so too: it then gives the window no keyboard, not even for a click.
    if (!takesKeyboard)
        flags |= Qt::WindowDoesNotAcceptFocus;
    if (frame != 4) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
        if (closeButton)
            flags |= Qt::WindowCloseButtonHint;
        if (minimizeButton)
            flags |= Qt::WindowMinimizeButtonHint;
        if (maximizeButton)
            flags |= Qt::WindowMaximizeButtonHint;
    }
    return flags;
}

void Window::applyFlags()
{
    const Qt::WindowFlags flags = wantedFlags();
    const bool shown = isVisible();
    setWindowFlags(flags);
    if (shown) {
        attachToOwner();
        show();
    }
}

void Window::setTitle(const QString &text)
{
    title = text;
    if (text.isEmpty())
        setWindowTitle(QStringLiteral(" "));
    else
        setWindowTitle(QString(text).replace(QLatin1String("[*]"), QLatin1String("[*][*]")));
}

void Window::setFrame(qint64 kind)
{
    frame = kind;
    applyFlags();
}

void Window::setCloseButton(bool on)
{
    closeButton = on;
    applyFlags();
}

void Window::setResizeable(bool on)
{
    resizeable = on;
    if (on) {
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    }
    applySizeLimits();
}

void Window::setMaximizeButton(bool on)
{
    maximizeButton = on;
    applyFlags();
}

void Window::setMinimizeButton(bool on)
{
    minimizeButton = on;
    applyFlags();
}

void Window::setBackColor(const QColor &colour)
{
    backColour = colour;
    setHasBackColor(hasBackColour);
}

void Window::setHasBackColor(bool on)
{
    hasBackColour = on;
    QPalette palette = QApplication::palette(content);
    if (on) {
        palette.setColor(QPalette::Window, backColour);
        content->setPalette(palette);
    } else {
        content->setPalette(QPalette());
    }
    content->update();
}

void Window::setBackdrop(const QImage &picture)
{
    backdropPicture = picture;
    content->update();
}

void Window::paintContent(QPainter &painter)
{
    if (!backdropPicture.isNull())
        painter.drawImage(0, 0, backdropPicture);
    painter.save();
    Dispatch::guarded([&] { Event_Paint(painter); });
    painter.restore();
    if (!surface.isNull())
        painter.drawImage(0, 0, surface);
}
