/*
 * Gives every control its widget, its place and its edge locks, and turns Qt key presses into the
 * key texts that handlers receive. A control keeps x, y, w and h relative to its container, and
 * Left and Top add the container's origin in the window. Every setter of place, size or a lock
 * calls rebase, so the place it sets becomes what later resizes count from. placeView moves the
 * widget and then passes the new size to the child controls through containerResized, so a resize
 * flows down the tree of attached controls. Before setView the setters only store their values.
 */
#include "platform/Control.h"

#include "platform/Window.h"

#include <QKeyEvent>
#include <QWidget>

// Named keys map to fixed codes before the event's own text is looked at. For any other key the
// typed text passes through, and an empty text or one that starts with a control character gives
// an empty string, which callers take as no key-down.
QString keyTextOf(const QKeyEvent &event)
{
    const auto code = [](int c) { return QString(QChar(c)); };
    switch (event.key()) {
    case Qt::Key_Return: return code(13);
    case Qt::Key_Enter: return code(3);
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return code(9);
    case Qt::Key_Backspace: return code(8);
    case Qt::Key_Escape: return code(27);
    case Qt::Key_Delete: return code(127);
    case Qt::Key_Left: return code(28);
    case Qt::Key_Right: return code(29);
    case Qt::Key_Up: return code(30);
    case Qt::Key_Down: return code(31);
    case Qt::Key_Home: return code(1);
    case Qt::Key_End: return code(4);
    case Qt::Key_PageUp: return code(11);
    case Qt::Key_PageDown: return code(12);
    default: break;
    }
    const QString text = event.text();
    if (text.isEmpty() || text.at(0).category() == QChar::Other_Control)
        return {};
    return text;
}

KeyStroke keyStrokeOf(const QKeyEvent &event)
{
    return {keyTextOf(event), event.key(), event.modifiers(), event.isAutoRepeat()};
}

// The window is the QObject parent, which deletes the control with it, and is also held through a
// QPointer so window() reads nullptr once the window is gone.
Control::Control(::Window &window, DesignKind kind) : QObject(&window), designKind(kind), owner(&window)
{
}

Control::~Control()
{
    // The widget's parent is the content area or another control's widget, not this control, so
    // the control deletes the widget itself; if that parent already destroyed it, the QPointer is
    // null and the delete does nothing.
    delete view.data();
}

void Control::setView(QWidget *widget)
{
    view = widget;
    widget->setParent(owner->contentArea());
    widget->setFocusPolicy(Qt::NoFocus);
    updateFocusPolicy();
    placeView();
    widget->show();
    // Controls made later lie in front of those made before.
    widget->raise();
}

// Negative sizes show as zero, while the stored w and h keep their values: w of -5 gives a width
// of 0, but Width() still reports -5.
QRect Control::viewRect() const { return QRect(x, y, std::max(w, 0), std::max(h, 0)); }

void Control::placeView()
{
    if (view)
        view->setGeometry(viewRect());
    relayoutChildren();
}

void Control::relayoutChildren()
{
    for (const auto &child : std::as_const(children))
        if (child)
            child->containerResized(QSize(std::max(w, 0), std::max(h, 0)));
}

// With no container the control sits in the content area, whose origin is (0, 0); a nested control
// adds its container's Left and Top, which in turn climb the chain.
QPoint Control::containerOrigin() const
{
    if (!container)
        return {};
    return QPoint(container->Left(), container->Top());
}

QSize Control::containerSize() const
{
    if (container)
        return QSize(std::max(container->w, 0), std::max(container->h, 0));
    if (owner)
        return owner->contentArea()->size();
    return {};
}

int Control::Left() const { return x + containerOrigin().x(); }
int Control::Top() const { return y + containerOrigin().y(); }

// The left edge is given in window coordinates but stored relative to the container: with the
// container at Left 40, setLeft(100) stores x = 60.
void Control::setLeft(int left)
{
    x = left - containerOrigin().x();
    rebase();
    placeView();
}

void Control::setTop(int top)
{
    y = top - containerOrigin().y();
    rebase();
    placeView();
}

void Control::setWidth(int width)
{
    w = width;
    rebase();
    placeView();
}

void Control::setHeight(int height)
{
    h = height;
    rebase();
    placeView();
}

void Control::rebase()
{
    basePlace = QRect(x, y, w, h);
    baseContainer = containerSize();
}

// Each resize starts again from basePlace rather than from the current place, so resizes never add
// up. Example: base container 400 wide, control at x 300 with w 80, locked right only; a container
// 450 wide gives dx 50 and x 350; locked both left and right, it keeps x 300 and grows to w 130.
void Control::containerResized(QSize size)
{
    if (!baseContainer.isValid())
        rebase();
    const int dx = size.width() - baseContainer.width();
    const int dy = size.height() - baseContainer.height();
    x = basePlace.x();
    w = basePlace.width();
    y = basePlace.y();
    h = basePlace.height();
    if (lockLeft && lockRight)
        w += dx;
    else if (lockRight)
        x += dx;
    if (lockTop && lockBottom)
        h += dy;
    else if (lockBottom)
        y += dy;
    placeView();
}

void Control::attachTo(Control *parent)
{
    // The place in the window is read before the container changes and then written back relative
    // to the new container, so the control stays where it was: at Left 120 under a parent at Left
    // 100, x becomes 20.
    const QPoint windowPlace(Left(), Top());
    container = parent;
    parent->children.append(this);
    if (view && parent->view)
        view->setParent(parent->view);
    x = windowPlace.x() - containerOrigin().x();
    y = windowPlace.y() - containerOrigin().y();
    rebase();
    placeView();
    // Qt hides a widget when it is given a new parent, so a visible control's widget is shown
    // again.
    if (view && visible)
        view->show();
}

void Control::setVisible(bool on)
{
    visible = on;
    if (view)
        view->setVisible(on);
}

void Control::setEnabled(bool on)
{
    enabled = on;
    if (view)
        view->setEnabled(on);
}

void Control::setHelpTag(const QString &text)
{
    helpTag = text;
    if (view)
        view->setToolTip(text);
}

void Control::setLockLeft(bool on)
{
    lockLeft = on;
    rebase();
}

void Control::setLockTop(bool on)
{
    lockTop = on;
    rebase();
}

void Control::setLockRight(bool on)
{
    lockRight = on;
    rebase();
}

void Control::setLockBottom(bool on)
{
    lockBottom = on;
    rebase();
}

void Control::setTabStop(bool on)
{
    tabStop = on;
    updateFocusPolicy();
}

void Control::updateFocusPolicy()
{
    if (!view)
        return;
    // Example: a wanted StrongFocus includes the click bit, so out of the tab order it becomes
    // ClickFocus; a policy of TabFocus alone becomes NoFocus.
    Qt::FocusPolicy policy = focusPolicyWanted();
    // Out of the focus order, a control still takes the focus from a click when it would.
    if (!tabStop)
        policy = (policy & Qt::ClickFocus) ? Qt::ClickFocus : Qt::NoFocus;
    view->setFocusPolicy(policy);
}

void Control::Refresh()
{
    if (view)
        view->update();
}

// Paints at once only while the widget is visible; a hidden widget is skipped.
void Control::RefreshNow()
{
    if (view && view->isVisible())
        view->repaint();
}

void Control::SetFocus()
{
    if (view)
        view->setFocus(Qt::OtherFocusReason);
}
