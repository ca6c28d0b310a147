/*
 * A MenuView owns its QMenu through a unique_ptr, so the menu is freed with it. A bar made by make
 * shows the QMenus of the views given, in their order.
 */
#include "platform/MenuView.h"

#include <QMenu>
#include <QMenuBar>

MenuView::MenuView() : view(std::make_unique<QMenu>()) {}

MenuView::~MenuView() = default;

QAction *MenuView::action() const { return view->menuAction(); }

void MenuView::insertAction(QAction *before, QAction *action) { view->insertAction(before, action); }

void MenuView::onAboutToShow(QObject *context, std::function<void()> run)
{
    // The connection ends when context is destroyed, so run never outlives it.
    QObject::connect(view.get(), &QMenu::aboutToShow, context, std::move(run));
}

namespace MenuBarView {

QMenuBar *make(QWidget *parent, const QList<const MenuView *> &menus)
{
    auto *bar = new QMenuBar(parent);
    // Not native, so each window keeps its own bar inside it.
    bar->setNativeMenuBar(false);
    for (const MenuView *menu : menus)
        bar->addMenu(menu->menu());
    return bar;
}

QWidget *widget(QMenuBar *bar) { return bar; }

} // namespace MenuBarView
