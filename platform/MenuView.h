#pragma once

// The toolkit's views of the shared menu bar. The bar's item tree lives above (shared/); its
// items' actions are not widgets and are shared by every view. Here are the menus that show them
// and the bars that hold the menus.

#include <QList>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QObject;
class QWidget;

// One menu of the bar, shown in every window's bar view.
class MenuView
{
public:
    MenuView();
    ~MenuView();

    // The action that opens the menu; it stands for the menu in its parent.
    QAction *action() const;
    // Shows the action before the one given (null: at the end).
    void insertAction(QAction *before, QAction *action);
    // Runs each time before the menu opens, while context lives.
    void onAboutToShow(QObject *context, std::function<void()> run);
    QMenu *menu() const { return view.get(); }

private:
    std::unique_ptr<QMenu> view;
};

namespace MenuBarView {

// A bar showing the menus given, inside parent: never a desktop-wide bar, which would not
// follow the window in front. Menus whose action has no text are left out.
QMenuBar *make(QWidget *parent, const QList<const MenuView *> &menus);
// The bar as the widget a window places.
QWidget *widget(QMenuBar *bar);

} // namespace MenuBarView
