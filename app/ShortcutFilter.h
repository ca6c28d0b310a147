#pragma once

#include <QObject>

class QKeyEvent;
class MenuItem;

// The application-wide key filter that owns the menu bar's shortcuts (Ctrl in place of Cmd).
// It takes those keys before any widget: it runs the enabling pass and, when the item is
// enabled, routes its command; the key is consumed either way, so a text field never acts on
// them itself and a disabled item's shortcut does nothing.
class ShortcutFilter : public QObject
{
    Q_OBJECT

public:
    // Builds the shared bar and installs the filter on the application; later calls do nothing.
    static void install();

    // The bar item a key press stands for, or null.
    static MenuItem *itemFor(const QKeyEvent &event);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
