#pragma once

#include "platform/MenuView.h"
#include "platform/Services.h"

#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <QStringView>
#include <memory>

class Menu;
class QAction;
class QMenu;
class QMenuBar;
class QWidget;
class Window;

Q_DECLARE_LOGGING_CATEGORY(lcMenu)

// One item of the shared menu bar. Its QAction is the one every view shows, so the enabled state
// and the check mark are the same in every window.
class MenuItem : public QObject
{
    Q_OBJECT

public:
    MenuItem();
    ~MenuItem() override;

    // Names compare without regard to case; items sharing a name form a menu item array.
    const QString &name() const { return itemName; }
    bool autoEnable() const { return autoEnabled; }
    bool hasIndex() const { return itemIndex >= 0; }
    int index() const { return itemIndex; }          // -1 where no index is set
    const QString &text() const { return label; }
    void setText(const QString &text);
    bool isVisible() const { return true; }
    const QString &keyboardShortcut() const { return shortcut; }   // "Cmd+Z" or empty
    bool isSeparator() const { return label == QLatin1String("-"); }

    bool isEnabled() const;
    void setEnabled(bool enabled);
    bool isChecked() const;
    void setChecked(bool checked);

    MenuItem *parentItem() const { return parentEntry; }
    const QList<MenuItem *> &children() const { return entries; }
    MenuItem *child(QStringView name) const;

    // The action every view shows; for an item that opens a menu, that menu's action.
    QAction *action() const { return act; }
    // The menu the item opens, or null for a command.
    QMenu *menu() const { return submenu ? submenu->menu() : nullptr; }

protected:
    void setProperties(const QString &name, bool autoEnable, int index, const QString &text,
                       const QString &keyboardShortcut);

private:
    friend class Menu;
    void makeMenu();

    QString itemName;
    bool autoEnabled = false;
    int itemIndex = -1;
    // Kept apart from the action's, which Qt also clears while the action is hidden.
    bool enabled = true;
    QString label;
    QString shortcut;
    MenuItem *parentEntry = nullptr;
    QList<MenuItem *> entries;
    QAction *act = nullptr;
    std::unique_ptr<MenuView> submenu;
};

// The quit item: unless a handler stops the routing, choosing it quits.
class QuitMenuItem : public MenuItem
{
    Q_OBJECT
};

// The about item, found, enabled and routed like any other.
class AppleMenuItem : public MenuItem
{
    Q_OBJECT
};

// A further element of the Font list. Building one installs that very item in the bar as the
// next element of the FontFontname array.
class FontFontname : public MenuItem
{
    Q_OBJECT

public:
    FontFontname();                      // into the application's bar
    explicit FontFontname(Menu &bar);
};

// The one shared menu bar: five top-level menus and the items of the tree in
// shared/model/MenuTree.cpp. Windows show views of it.
class Menu : public QObject
{
    Q_OBJECT

public:
    Menu();
    ~Menu() override;

    // The program's bar, built at the first call and kept for the rest of the run.
    static Menu &instance();

    // Look-ups anywhere in the tree, names compared without regard to case; null when missing.
    MenuItem *Lookup(QStringView name) const;
    MenuItem *Lookup(QStringView name, int index) const;

    // As Lookup, but a missing item gives a detached item that no view shows, so a caller that
    // sets a property at once (a Font element for a font installed after start) does no harm.
    MenuItem *item(QStringView name) const;
    MenuItem *item(QStringView name, int index) const;

    // The elements of a menu item array, in index order.
    QList<MenuItem *> array(QStringView name) const;
    // The five top-level menus, the first with empty text.
    const QList<MenuItem *> &menus() const { return topMenus; }
    // Every item, each before its children.
    QList<MenuItem *> allItems() const;
    // The item whose shortcut is Cmd (Ctrl) with that capital letter, or null.
    MenuItem *itemForShortcut(char letter) const;

    // Puts that very item into the bar as the next element of the array of its name.
    void InstallClone(MenuItem *item);

    // Element i of the Font list takes the name of installed font i; run once at start.
    void growFontList(const Fonts &fonts);
    void growFontList() { growFontList(Services::fonts()); }

    // A bar view for a window: the four titled menus, sharing this bar's menus and actions.
    QMenuBar *makeView(QWidget *parent) const;
    // Places a view above the window's content area: for the windows that show the bar.
    void installView(Window &window) const;

private:
    void Untitled0();
    void Untitled1();
    void Untitled2();
    void Untitled3();
    void Untitled4();
    void buildMenu(const char *topName);
    void adopt(MenuItem *item, MenuItem *parent, qsizetype row);

    // Look-ups run for every item on each enabling pass: items by case-folded name, in tree order.
    const QList<MenuItem *> &named(QStringView name) const;

    QList<MenuItem *> topMenus;
    QHash<QString, QList<MenuItem *>> byName;
    MenuItem *missing = nullptr;
};

// Named menu item accessors: items of the application's bar, for code that is no window (tests).
// Windows and the application object use the WindowMenuItems accessors below.
namespace MenuItems {
MenuItem *Expower();
MenuItem *DoURL();
MenuItem *FontFontname(int index);
MenuItem *EditUndo();
MenuItem *menuTextSize();
MenuItem *MyColor();
MenuItem *ColorPicker();
MenuItem *MyTextColor(int index);
MenuItem *MySize();
MenuItem *Size(int index);
MenuItem *Style();
MenuItem *StyleUnderline();
MenuItem *StyleItalic();
MenuItem *StyleBold();
MenuItem *StylePlainText();
} // namespace MenuItems

// Item accessors, one per item name of the bar, each looking the item up in the shared bar: for
// the windows that enable or act on its items (document, drawing, card, calculator) and for the
// application object.
class WindowMenuItems
{
public:
    MenuItem *menuItem(QStringView name) const;
    MenuItem *menuItem(QStringView name, int index) const;

    // The Format menu's items, for the windows whose text takes styles (document, card): the
    // colour, size, style and font commands, every element of each item array.
    void enableFormatItems() const;

    MenuItem *UntitledMenu0() const { return menuItem(u"UntitledMenu0"); }
    AppleMenuItem *mnuApple() const;
    MenuItem *UntitledSeparator() const { return menuItem(u"UntitledSeparator"); }
    MenuItem *mnuSTOP() const { return menuItem(u"mnuSTOP"); }
    MenuItem *mnuNEXT() const { return menuItem(u"mnuNEXT"); }
    MenuItem *iTunesTOP25() const { return menuItem(u"iTunesTOP25"); }
    MenuItem *exKeynote() const { return menuItem(u"exKeynote"); }
    MenuItem *exNumbers() const { return menuItem(u"exNumbers"); }
    MenuItem *exPages() const { return menuItem(u"exPages"); }
    MenuItem *mnuMail() const { return menuItem(u"mnuMail"); }
    MenuItem *mnuSafari() const { return menuItem(u"mnuSafari"); }
    MenuItem *UntitledSeparator0() const { return menuItem(u"UntitledSeparator0"); }
    MenuItem *mnuPYTHON() const { return menuItem(u"mnuPYTHON"); }
    MenuItem *RUN() const { return menuItem(u"RUN"); }
    MenuItem *R() const { return menuItem(u"R"); }
    MenuItem *DIFF() const { return menuItem(u"DIFF"); }
    MenuItem *grep() const { return menuItem(u"grep"); }
    MenuItem *mnuRAVIR() const { return menuItem(u"mnuRAVIR"); }
    MenuItem *mnuCat() const { return menuItem(u"mnuCat"); }
    MenuItem *mnu1() const { return menuItem(u"mnu1"); }
    MenuItem *mnuC2() const { return menuItem(u"mnuC2"); }
    MenuItem *mnuDraw() const { return menuItem(u"mnuDraw"); }
    MenuItem *Aclock() const { return menuItem(u"Aclock"); }
    MenuItem *Expower() const { return menuItem(u"Expower"); }
    MenuItem *mnuCalc() const { return menuItem(u"mnuCalc"); }
    MenuItem *mnuBrowser() const { return menuItem(u"mnuBrowser"); }

    MenuItem *UntitledMenu6() const { return menuItem(u"UntitledMenu6"); }
    MenuItem *UntitledMenu15() const { return menuItem(u"UntitledMenu15"); }
    QuitMenuItem *FileQuit() const;
    MenuItem *UntitledMenu7() const { return menuItem(u"UntitledMenu7"); }
    MenuItem *FilePrint() const { return menuItem(u"FilePrint"); }
    MenuItem *FilePageSetUp() const { return menuItem(u"FilePageSetUp"); }
    MenuItem *UntitledMenu8() const { return menuItem(u"UntitledMenu8"); }
    MenuItem *FileSaveAs() const { return menuItem(u"FileSaveAs"); }
    MenuItem *FileSave() const { return menuItem(u"FileSave"); }
    MenuItem *FileOpen() const { return menuItem(u"FileOpen"); }
    MenuItem *FileReopen() const { return menuItem(u"FileReopen"); }
    MenuItem *FileNew() const { return menuItem(u"FileNew"); }
    MenuItem *UntitledMenu16() const { return menuItem(u"UntitledMenu16"); }

    MenuItem *UntitledMenu3() const { return menuItem(u"UntitledMenu3"); }
    MenuItem *UntitledMenu17() const { return menuItem(u"UntitledMenu17"); }
    MenuItem *menuTextSize() const { return menuItem(u"menuTextSize"); }
    MenuItem *UntitledMenu18() const { return menuItem(u"UntitledMenu18"); }
    MenuItem *LowerSize() const { return menuItem(u"LowerSize"); }
    MenuItem *UpperSize() const { return menuItem(u"UpperSize"); }
    MenuItem *UntitledMenu4() const { return menuItem(u"UntitledMenu4"); }
    MenuItem *UntitledMenu19() const { return menuItem(u"UntitledMenu19"); }
    MenuItem *mnuRight() const { return menuItem(u"mnuRight"); }
    MenuItem *mnuCenter() const { return menuItem(u"mnuCenter"); }
    MenuItem *mnuLeft() const { return menuItem(u"mnuLeft"); }
    MenuItem *MyColor() const { return menuItem(u"MyColor"); }
    MenuItem *UntitledMenu20() const { return menuItem(u"UntitledMenu20"); }
    MenuItem *ColorPicker() const { return menuItem(u"ColorPicker"); }
    MenuItem *MyTextColor(int index) const { return menuItem(u"MyTextColor", index); }
    MenuItem *MySize() const { return menuItem(u"MySize"); }
    MenuItem *UntitledMenu21() const { return menuItem(u"UntitledMenu21"); }
    MenuItem *Size(int index) const { return menuItem(u"Size", index); }
    MenuItem *Style() const { return menuItem(u"Style"); }
    MenuItem *UntitledMenu22() const { return menuItem(u"UntitledMenu22"); }
    MenuItem *StyleUnderline() const { return menuItem(u"StyleUnderline"); }
    MenuItem *StyleItalic() const { return menuItem(u"StyleItalic"); }
    MenuItem *StyleBold() const { return menuItem(u"StyleBold"); }
    MenuItem *StylePlainText() const { return menuItem(u"StylePlainText"); }
    MenuItem *UntitledMenu5(int index) const { return menuItem(u"UntitledMenu5", index); }
    MenuItem *UntitledMenu23() const { return menuItem(u"UntitledMenu23"); }
    MenuItem *FontFontname(int index) const { return menuItem(u"FontFontname", index); }

    MenuItem *UntitledMenu9() const { return menuItem(u"UntitledMenu9"); }
    MenuItem *UntitledMenu24() const { return menuItem(u"UntitledMenu24"); }
    MenuItem *DoURL() const { return menuItem(u"DoURL"); }
    MenuItem *UntitledMenu25() const { return menuItem(u"UntitledMenu25"); }
    MenuItem *EditFind() const { return menuItem(u"EditFind"); }
    MenuItem *UntitledMenu10(int index) const { return menuItem(u"UntitledMenu10", index); }
    MenuItem *EditSelectAll() const { return menuItem(u"EditSelectAll"); }
    MenuItem *UntitledMenu11() const { return menuItem(u"UntitledMenu11"); }
    MenuItem *EditPaste() const { return menuItem(u"EditPaste"); }
    MenuItem *EditCopy() const { return menuItem(u"EditCopy"); }
    MenuItem *EditCut() const { return menuItem(u"EditCut"); }
    MenuItem *UntitledMenu12() const { return menuItem(u"UntitledMenu12"); }
    MenuItem *EditUndo() const { return menuItem(u"EditUndo"); }

    MenuItem *UntitledMenu13() const { return menuItem(u"UntitledMenu13"); }

protected:
    ~WindowMenuItems() = default;
};
