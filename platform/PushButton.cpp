/*
 * Wraps a QPushButton as a Control: a click fires Action, and the window asks answersWindowKey how
 * strongly this button answers Return or Escape.
 */
#include "platform/PushButton.h"

#include "platform/ControlHelpers.h"

#include <QPushButton>

using namespace ControlHelpers;

PushButton::PushButton(::Window &window) : Control(window, Kind)
{
    auto *view = new QPushButton;
    // Without this a focused button in a dialog would take Return itself; only the button marked
    // default should.
    view->setAutoDefault(false);
    connect(view, &QPushButton::clicked, this, [this] { fire(Action, *this); });
    setView(view);
    view->setFont(font());
}

QPushButton *PushButton::button() const { return static_cast<QPushButton *>(widget()); }

QString PushButton::Caption() const { return button()->text(); }

void PushButton::setCaption(const QString &caption) { button()->setText(caption); }

void PushButton::setDefault(bool on)
{
    isDefault = on;
    button()->setDefault(on);
}

void PushButton::applyFont() { button()->setFont(font()); }

int PushButton::answersWindowKey(WindowKey key) const
{
    if (!Visible() || !Enabled())
        return 0;
    if (key == WindowKey::Return)
        return isDefault ? 1 : 0;
    if (!isCancel)
        return 0;
    // Escape ranks 2 for a cancel button captioned "Cancel" in any case, 1 for another cancel
    // button, 0 otherwise.
    return Caption().compare(QLatin1String("Cancel"), Qt::CaseInsensitive) == 0 ? 2 : 1;
}

void PushButton::Push()
{
    if (Enabled())
        button()->click();
}
