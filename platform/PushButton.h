#pragma once

// The push button control.

#include "platform/Control.h"
#include "platform/FontStyle.h"

#include <functional>

class QPushButton;

class PushButton : public Control, public FontStyle
{
    Q_OBJECT

public:
    static constexpr DesignKind Kind = DesignKind::PushButton;
    explicit PushButton(::Window &window);

    QString Caption() const;
    void setCaption(const QString &caption);
    // Return presses the window's default button, Escape its cancel button.
    bool Default() const { return isDefault; }
    void setDefault(bool on);
    bool Cancel() const { return isCancel; }
    void setCancel(bool on) { isCancel = on; }

    // Presses the button as a click would: its Action runs when it is enabled.
    void Push();

    // Return presses a visible, enabled default button; Escape a cancel button, the one
    // captioned "Cancel" first, as it loses nothing.
    int answersWindowKey(WindowKey key) const override;
    void pressForWindowKey() override { Push(); }

    QPushButton *button() const;

    std::function<void(PushButton &)> Action;

protected:
    Qt::FocusPolicy focusPolicyWanted() const override { return Qt::TabFocus; }
    void applyFont() override;

private:
    bool isDefault = false;
    bool isCancel = false;
};
