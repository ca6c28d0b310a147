/*
 * Builds the one shared menu tree from MenuTree's flat node list and answers lookups into it. The
 * constructor builds five top-level menus in a fixed order, which is the bar's order. Each item is
 * a QObject parented to the Menu and holds one QAction: its own, or its submenu's. byName maps
 * each case-folded name to every item of that name, and that is how arrays (items sharing a name,
 * told apart by index) are found. Choosing an item goes to MenuRouter::route, and opening any menu
 * first runs MenuRouter::enableItems. Windows get their bar views from the top menus' submenus.
 */
#include "shared/Menu.h"

#include "shared/MenuRouter.h"
#include "shared/model/MenuTree.h"
#include "platform/Failure.h"
#include "platform/MenuView.h"
#include "platform/Window.h"

#include <QAction>
#include <QKeySequence>
#include <algorithm>

Q_LOGGING_CATEGORY(lcMenu, "vede.shared.menu")

// --- MenuItem ---------------------------------------------------------------------------------

MenuItem::MenuItem() : act(new QAction(this)) {}

MenuItem::~MenuItem() = default;

void MenuItem::setProperties(const QString &name, bool autoEnable, int index, const QString &text,
                             const QString &keyboardShortcut)
{
    itemName = name;
    autoEnabled = autoEnable;
    itemIndex = index;
    setText(text);
    shortcut = keyboardShortcut;
    // Shown in the menu; the application-wide key filter is what acts on the key, so the action
    // is kept out of the window shortcut map that would act on it a second time.
    if (keyboardShortcut.startsWith(QLatin1String("Cmd+")) && keyboardShortcut.size() == 5) {
        // Only the five-character form "Cmd+X" becomes a key: "Cmd+Q" gives Ctrl+Q. Any other text
        // is kept in shortcut for matching but puts no key on the action.
        act->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(keyboardShortcut.at(4).unicode())));
        act->setShortcutContext(Qt::WidgetShortcut);
    }
}

void MenuItem::setText(const QString &text)
{
    label = text;
    // A separator line carries no label: styles draw a separator's text as a section heading.
    const bool separator = text == QLatin1String("-");
    act->setSeparator(separator);
    // The '&' is doubled so the label shows it rather than marking a mnemonic: "Save & Quit"
    // becomes "Save && Quit".
    act->setText(separator ? QString() : QString(text).replace(QLatin1Char('&'), QLatin1String("&&")));
    // Items with empty text stay in the tree but are not shown.
    act->setVisible(!text.isEmpty());
}

bool MenuItem::isEnabled() const { return enabled; }

void MenuItem::setEnabled(bool on)
{
    // Kept in its own field as well, so that makeMenu can carry it over to the submenu's action.
    enabled = on;
    act->setEnabled(on);
}

bool MenuItem::isChecked() const { return act->isChecked(); }

void MenuItem::setChecked(bool checked)
{
    // Only a marked item is checkable, so an unmarked one shows no empty box.
    act->setCheckable(checked);
    act->setChecked(checked);
}

MenuItem *MenuItem::child(QStringView name) const
{
    // Case-insensitive, direct entries only; the first match wins.
    for (MenuItem *item : entries)
        if (QStringView(item->itemName).compare(name, Qt::CaseInsensitive) == 0)
            return item;
    return nullptr;
}

void MenuItem::makeMenu()
{
    // Replaces the item's action with the submenu's, carrying over its text, visibility and
    // enabled state. buildMenu calls this before adopt, because adopt inserts and connects
    // whichever action the item holds then.
    submenu = std::make_unique<MenuView>();
    QAction *menuAction = submenu->action();
    menuAction->setText(act->text());
    menuAction->setVisible(act->isVisible());
    menuAction->setEnabled(enabled);
    // The old action and anything connected to it are gone. Only the submenu's action stands for
    // the item from here on.
    delete act;
    act = menuAction;
}

FontFontname::FontFontname() : FontFontname(Menu::instance()) {}

FontFontname::FontFontname(Menu &bar)
{
    // Each new object becomes the next element of the FontFontname array, placed after the current
    // last one. InstallClone throws when no such array exists.
    setProperties(QStringLiteral("FontFontname"), false, 0, QStringLiteral("Fontname"), QString());
    bar.InstallClone(this);
}

// --- Menu -------------------------------------------------------------------------------------

Menu::Menu()
{
    // Returned by item() for unknown names, so callers can call its setters without a null check.
    // It is never entered in byName or shown in a view.
    missing = new MenuItem;
    missing->setParent(this);
    Untitled0();
    Untitled1();
    Untitled2();
    Untitled3();
    Untitled4();
}

Menu::~Menu() = default;

Menu &Menu::instance()
{
    // Lives to the end of the program: views in windows that close late still refer to it.
    static Menu *bar = new Menu;
    return *bar;
}

void Menu::Untitled0() { buildMenu("UntitledMenu13"); }
void Menu::Untitled1() { buildMenu("UntitledMenu9"); }
void Menu::Untitled2() { buildMenu("UntitledMenu3"); }
void Menu::Untitled3() { buildMenu("UntitledMenu6"); }
void Menu::Untitled4() { buildMenu("UntitledMenu0"); }

void Menu::buildMenu(const char *topName)
{
    const auto nodes = MenuTree::nodes();
    const int top = MenuTree::find(QString::fromLatin1(topName));
    Q_ASSERT(top >= 0 && nodes[top].depth == 0);

    // The top-level menu, then its descendants up to the next top-level menu.
    QList<MenuItem *> built;
    // Nodes come in tree order, parents before children: a top node at 10 whose next depth-0 node
    // is at 25 builds positions 10 to 24.
    for (int position = top; position < int(nodes.size()); ++position) {
        const MenuTree::Node &node = nodes[position];
        if (position > top && node.depth == 0)
            break;
        MenuItem *item = nullptr;
        switch (node.kind) {
        case MenuTree::Kind::Quit: item = new QuitMenuItem; break;
        case MenuTree::Kind::AppleMenu: item = new AppleMenuItem; break;
        case MenuTree::Kind::Plain: item = new MenuItem; break;
        }
        // Set before makeMenu, which copies the text and visibility set here onto the submenu's
        // action.
        item->setProperties(QLatin1String(node.name), node.autoEnable, node.index,
                            QLatin1String(node.text), MenuTree::shortcutText(node));
        if (MenuTree::opensMenu(position))
            item->makeMenu();
        built.append(item);

        const int parentPosition = MenuTree::parentOf(position);
        if (parentPosition < 0) {
            item->setParent(this);
            byName[item->name().toCaseFolded()].append(item);
            // Top-level nodes are taken to open a menu: the enabling pass is hooked to their
            // submenu.
            item->submenu->onAboutToShow(this, [this] { MenuRouter::enableItems(*this); });
            topMenus.append(item);
        } else {
            // parentOf gives a position in the whole list, and built holds every node from top on,
            // so a parent at 12 under a top at 10 is built[2].
            MenuItem *parent = built.at(parentPosition - top);
            adopt(item, parent, parent->entries.size());
        }
    }
}

void Menu::adopt(MenuItem *item, MenuItem *parent, qsizetype row)
{
    item->setParent(this);
    item->parentEntry = parent;
    // Items come in tree order, and an added array element after the array's others.
    byName[item->name().toCaseFolded()].append(item);
    parent->entries.insert(row, item);
    // The new action goes before the action of the entry that follows it, so the view keeps the
    // order of entries. At the end, before is null and the action is appended.
    if (MenuView *shownIn = parent->submenu.get()) {
        QAction *before = nullptr;
        if (row + 1 < parent->entries.size())
            before = parent->entries.at(row + 1)->action();
        shownIn->insertAction(before, item->action());
    }
    if (MenuView *opens = item->submenu.get()) {
        opens->onAboutToShow(this, [this] { MenuRouter::enableItems(*this); });
        return;
    }
    // Only items without a submenu are connected, so each chosen leaf reaches MenuRouter once.
    connect(item->action(), &QAction::triggered, this, [item](bool checked) {
        // A check mark changes only by the program's own commands, never by choosing the item.
        if (item->action()->isCheckable())
            item->action()->setChecked(!checked);
        MenuRouter::route(*item);
    });
}

QList<MenuItem *> Menu::allItems() const
{
    QList<MenuItem *> items;
    // Pre-order from each top menu in bar order, so itemForShortcut finds the first match in menu
    // order.
    const auto walk = [&items](auto &self, MenuItem *item) -> void {
        items.append(item);
        for (MenuItem *child : item->children())
            self(self, child);
    };
    for (MenuItem *top : topMenus)
        walk(walk, top);
    return items;
}

const QList<MenuItem *> &Menu::named(QStringView name) const
{
    static const QList<MenuItem *> none;
    // Keys are case-folded, so "edituNDO" finds "EditUndo". A miss returns a static empty list, so
    // the returned reference stays valid.
    const auto found = byName.constFind(name.toString().toCaseFolded());
    return found == byName.cend() ? none : *found;
}

MenuItem *Menu::Lookup(QStringView name) const
{
    const QList<MenuItem *> &items = named(name);
    // The first registered item of that name, which is the earliest in tree order.
    return items.isEmpty() ? nullptr : items.first();
}

MenuItem *Menu::Lookup(QStringView name, int index) const
{
    for (MenuItem *item : named(name))
        if (item->index() == index)
            return item;
    return nullptr;
}

MenuItem *Menu::item(QStringView name) const
{
    if (MenuItem *found = Lookup(name))
        return found;
    qCWarning(lcMenu) << "no menu item" << name;
    return missing;
}

MenuItem *Menu::item(QStringView name, int index) const
{
    if (MenuItem *found = Lookup(name, index))
        return found;
    qCWarning(lcMenu) << "no menu item" << name << "with index" << index;
    return missing;
}

QList<MenuItem *> Menu::array(QStringView name) const
{
    QList<MenuItem *> elements;
    // Only indexed items count. stable_sort keeps tree order among items with equal indices.
    for (MenuItem *item : named(name))
        if (item->hasIndex())
            elements.append(item);
    std::stable_sort(elements.begin(), elements.end(),
                     [](const MenuItem *a, const MenuItem *b) { return a->index() < b->index(); });
    return elements;
}

MenuItem *Menu::itemForShortcut(char letter) const
{
    // The letter is compared as given, case and all: 'q' does not find "Cmd+Q".
    const QString wanted = QStringLiteral("Cmd+") + QLatin1Char(letter);
    for (MenuItem *item : allItems())
        if (item->keyboardShortcut() == wanted)
            return item;
    return nullptr;
}

void Menu::InstallClone(MenuItem *item)
{
    const QList<MenuItem *> elements = array(item->name());
    if (elements.isEmpty())
        throw Failure(QStringLiteral("no menu item array named ") + item->name());
    MenuItem *last = elements.last();
    // One past the highest index: elements 0 to 3 give the clone index 4. It is inserted just
    // after the last element, under that element's parent.
    item->itemIndex = last->index() + 1;
    MenuItem *parent = last->parentItem();
    adopt(item, parent, parent->entries.indexOf(last) + 1);
}

void Menu::growFontList(const Fonts &fonts)
{
    if (fonts.count() == 0)
        return;
    // Element 0 is relabelled and each further font gets a clone. With three fonts, clones take
    // indices 1 and 2; with one font, none is made.
    item(u"FontFontname", 0)->setText(fonts.name(0));
    for (int i = 1; i <= fonts.count() - 1; ++i) {
        // Owned by the Menu, which adopt makes its QObject parent.
        auto *element = new ::FontFontname(*this);
        element->setText(fonts.name(i));
    }
}

QMenuBar *Menu::makeView(QWidget *parent) const
{
    QList<const MenuView *> shown;
    // Top menus with empty text are kept out of the bar, as their actions are hidden.
    for (MenuItem *top : topMenus)
        if (!top->text().isEmpty())
            shown.append(top->submenu.get());
    return MenuBarView::make(parent, shown);
}

void Menu::installView(Window &window) const { window.setMenuBarView(MenuBarView::widget(makeView(&window))); }

namespace {
// Every window that shows the bar gets its view from here as it is built.
const bool viewMakerRegistered = [] {
    // Runs during static initialisation of this file; the maker builds the Menu on its first call
    // through instance().
    Window::setMenuBarViewMaker([](Window &window) { return MenuBarView::widget(Menu::instance().makeView(&window)); });
    return true;
}();
} // namespace

// --- Accessors --------------------------------------------------------------------------------

namespace MenuItems {
MenuItem *Expower() { return Menu::instance().item(u"Expower"); }
MenuItem *DoURL() { return Menu::instance().item(u"DoURL"); }
MenuItem *FontFontname(int index) { return Menu::instance().item(u"FontFontname", index); }
MenuItem *EditUndo() { return Menu::instance().item(u"EditUndo"); }
MenuItem *menuTextSize() { return Menu::instance().item(u"menuTextSize"); }
MenuItem *MyColor() { return Menu::instance().item(u"MyColor"); }
MenuItem *ColorPicker() { return Menu::instance().item(u"ColorPicker"); }
MenuItem *MyTextColor(int index) { return Menu::instance().item(u"MyTextColor", index); }
MenuItem *MySize() { return Menu::instance().item(u"MySize"); }
MenuItem *Size(int index) { return Menu::instance().item(u"Size", index); }
MenuItem *Style() { return Menu::instance().item(u"Style"); }
MenuItem *StyleUnderline() { return Menu::instance().item(u"StyleUnderline"); }
MenuItem *StyleItalic() { return Menu::instance().item(u"StyleItalic"); }
MenuItem *StyleBold() { return Menu::instance().item(u"StyleBold"); }
MenuItem *StylePlainText() { return Menu::instance().item(u"StylePlainText"); }
} // namespace MenuItems

MenuItem *WindowMenuItems::menuItem(QStringView name) const { return Menu::instance().item(name); }

void WindowMenuItems::enableFormatItems() const
{
    // Each of these goes through item(), so a name missing from the tree enables only the
    // placeholder.
    for (MenuItem *item : {ColorPicker(), menuTextSize(), Style(), StylePlainText(), StyleBold(),
                           StyleItalic(), StyleUnderline(), MySize(), MyColor()})
        item->setEnabled(true);
    // The arrays as built: a font installed after start has no element and is passed over.
    for (const char16_t *array : {u"Size", u"FontFontname", u"MyTextColor"})
        for (MenuItem *element : Menu::instance().array(array))
            element->setEnabled(true);
}

MenuItem *WindowMenuItems::menuItem(QStringView name, int index) const
{
    return Menu::instance().item(name, index);
}

namespace {
template <class Kind>
Kind *asKind(MenuItem *item)
{
    // The placeholder that item() gives for a missing name is a plain MenuItem, so a missing name
    // throws here instead of giving null.
    if (auto *typed = qobject_cast<Kind *>(item))
        return typed;
    throw Failure(QStringLiteral("menu item %1 is not of the expected kind").arg(item->name()));
}
} // namespace

AppleMenuItem *WindowMenuItems::mnuApple() const { return asKind<AppleMenuItem>(menuItem(u"mnuApple")); }

QuitMenuItem *WindowMenuItems::FileQuit() const { return asKind<QuitMenuItem>(menuItem(u"FileQuit")); }
