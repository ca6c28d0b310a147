#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <span>

// The shared menu bar's item tree as fixed data: every item in build order (a parent before
// its children, children in the order they are shown), with the properties set when it is built.
namespace MenuTree {

enum class Kind { Plain, Quit, AppleMenu };

struct Node
{
    int depth;          // 0: a top-level menu; 1: an item of it; 2: an item of a submenu or an item's child
    const char *name;
    const char *text;   // "-" is a separator line; some items have empty text
    char key;           // the letter of the item's "Cmd+<letter>" shortcut, 0 for none
    bool autoEnable;
    int index;          // element number in a menu item array, -1 where none is set
    Kind kind;
};

// All items of the bar as built, in build order.
std::span<const Node> nodes();

// Position of a node's parent in nodes(), -1 for a top-level menu.
int parentOf(int position);

// Positions of a node's children in order; -1 gives the top-level menus.
QList<int> childrenOf(int position);

// Top-level menus and items that carry a submenu of shown items: they open a menu rather than
// act as commands. "OpenURL" and "FileNew", whose only child has empty text, are commands.
bool opensMenu(int position);

// "Cmd+Z", or empty for an item without shortcut.
QString shortcutText(const Node &node);

bool isSeparator(const Node &node);

// First node with that name (case-insensitive), or with that name and index; -1 when none.
int find(QStringView name);
int find(QStringView name, int index);

} // namespace MenuTree
