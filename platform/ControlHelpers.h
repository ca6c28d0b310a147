#pragma once

// Helpers shared by the control classes' own files; not for use above platform/.

#include "platform/Control.h"
#include "platform/Window.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace ControlHelpers {


// Design texts break lines with carriage returns.
inline QString shownText(const QString &text)
{
    QString shown = text;
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

inline void setPaletteColour(QWidget *widget, QPalette::ColorRole role, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    widget->setPalette(palette);
}

inline Qt::Alignment fieldAlignment(qint64 code)
{
    switch (code) {
    case 2: return Qt::AlignHCenter;
    case 3: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

// Offers a key to the control's KeyDown; true when the handler kept it from the view.
template <class C>
bool keyKept(C *owner, QKeyEvent *event)
{
    const QString key = keyTextOf(*event);
    if (!owner || key.isEmpty() || !Control::fire<bool>(owner->KeyDown, *owner, key))
        return false;
    event->accept();
    return true;
}

// Offers a press to the control's MouseDown; true when the view must do nothing more with it:
// the handler took it, or the control went away while the handler ran.
template <class C>
bool mouseDownTaken(C *owner, QMouseEvent *event)
{
    if (!owner || !owner->MouseDown)
        return false;
    const QPoint at = event->position().toPoint();
    QPointer<C> alive = owner;
    const bool taken = Control::fire<bool>(owner->MouseDown, *owner, at.x(), at.y());
    if (!alive)
        return true;
    if (taken)
        event->accept();
    return taken;
}

} // namespace ControlHelpers
