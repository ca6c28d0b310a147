/*
 * Keeps the shared menu bar's items as one constant table in build order and answers questions
 * about its shape by scanning that table. No parent or child links are stored: a row's parent is
 * the nearest earlier row with a smaller depth, so the row order alone encodes the tree.
 * childrenOf calls parentOf for every later row, and opensMenu builds on childrenOf, so both scan
 * the table many times over. Names compare without regard to case, and several rows can share one
 * name (an item array), so picking one element needs the name and the index together.
 */
#include "shared/model/MenuTree.h"

#include <array>

namespace MenuTree {

namespace {

// Short names for the table's columns so each row stays on one line; none is the -1 that marks a
// row with no array index.
constexpr bool on = true;
constexpr bool off = false;
constexpr int none = -1;
constexpr Kind plain = Kind::Plain;

// depth, name, text, shortcut letter, auto-enable, index, kind
constexpr auto tree = std::to_array<Node>({
    {0, "UntitledMenu13", "", 0, off, none, plain},

    {0, "UntitledMenu9", "Edit", 0, off, none, plain},
    {1, "EditUndo", "Undo", 'Z', off, none, plain},
    {1, "UntitledMenu12", "-", 0, off, none, plain},
    {1, "EditCut", "Cut", 'X', on, none, plain},
    {1, "EditCopy", "Copy", 'C', on, none, plain},
    {1, "EditPaste", "Paste", 'V', on, none, plain},
    {1, "UntitledMenu11", "-", 0, off, none, plain},
    {1, "EditSelectAll", "SelcetALL", 'A', on, none, plain},
    {1, "UntitledMenu10", "-", 0, off, 0, plain},
    {1, "EditFind", "Find", 'F', off, none, plain},
    {1, "DoURL", "OpenURL", 0, off, none, plain},
    {2, "UntitledMenu25", "", 0, off, none, plain},
    {1, "UntitledMenu24", "", 0, off, none, plain},

    {0, "UntitledMenu3", "Format", 0, off, none, plain},
    {1, "UntitledMenu5", "Font", 0, off, 0, plain},
    {2, "FontFontname", "Fontname", 0, off, 0, plain},
    {2, "UntitledMenu23", "", 0, off, none, plain},
    {1, "Style", "Style", 0, off, none, plain},
    {2, "StylePlainText", "Plain", 'T', off, none, plain},
    {2, "StyleBold", "Bold", 'B', off, none, plain},
    {2, "StyleItalic", "Italic", 'I', off, none, plain},
    {2, "StyleUnderline", "Underline", 'U', off, none, plain},
    {2, "UntitledMenu22", "", 0, off, none, plain},
    {1, "MySize", "Size", 0, off, none, plain},
    {2, "Size", "9", 0, off, 0, plain},
    {2, "Size", "10", 0, off, 1, plain},
    {2, "Size", "12", 0, off, 2, plain},
    {2, "Size", "14", 0, off, 3, plain},
    {2, "Size", "18", 0, off, 4, plain},
    {2, "Size", "24", 0, off, 5, plain},
    {2, "Size", "36", 0, off, 6, plain},
    {2, "Size", "48", 0, off, 7, plain},
    {2, "Size", "72", 0, off, 8, plain},
    {2, "Size", "128", 0, off, 9, plain},
    {2, "UntitledMenu21", "", 0, off, none, plain},
    {1, "MyColor", "Color", 0, off, none, plain},
    {2, "MyTextColor", "Black", 0, off, 0, plain},
    {2, "MyTextColor", "Red", 0, off, 1, plain},
    {2, "MyTextColor", "Green", 0, off, 2, plain},
    {2, "MyTextColor", "Blue", 0, off, 3, plain},
    {2, "MYTextColor", "Purple", 0, off, 4, plain},
    {2, "MyTextColor", "Pink", 0, off, 5, plain},
    {2, "ColorPicker", "ColorPicker", 0, off, none, plain},
    {2, "UntitledMenu20", "", 0, off, none, plain},
    {1, "UntitledMenu4", "Place", 0, on, none, plain},
    {2, "mnuLeft", "Left", 0, on, none, plain},
    {2, "mnuCenter", "Center", 0, on, none, plain},
    {2, "mnuRight", "Right", 0, on, none, plain},
    {2, "UntitledMenu19", "", 0, on, none, plain},
    {1, "menuTextSize", "TextSize", 0, off, none, plain},
    {2, "UpperSize", "LARGER", 0, off, none, plain},
    {2, "LowerSize", "smaller", 0, off, none, plain},
    {2, "UntitledMenu18", "", 0, off, none, plain},
    {1, "UntitledMenu17", "", 0, on, none, plain},

    {0, "UntitledMenu6", "File", 0, off, none, plain},
    {1, "FileNew", "FileNew", 'N', off, none, plain},
    {2, "UntitledMenu16", "", 0, off, none, plain},
    {1, "FileOpen", "FileOpen", 'O', off, none, plain},
    {1, "FileReopen", "ReopenWithEncoding", 0, off, none, plain},
    {1, "FileSave", "Save", 'S', off, none, plain},
    {1, "FileSaveAs", "SaveAs", 0, off, none, plain},
    {1, "UntitledMenu8", "-", 0, off, none, plain},
    {1, "FilePageSetUp", "PageSetUp", 0, off, none, plain},
    {1, "FilePrint", "Print", 'P', off, none, plain},
    {1, "UntitledMenu7", "-", 0, off, none, plain},
    {1, "FileQuit", "Quit", 'Q', on, none, Kind::Quit},
    {1, "UntitledMenu15", "", 0, off, none, plain},

    {0, "UntitledMenu0", "Ex-functions", 0, off, none, plain},
    {1, "mnuBrowser", "Virid-Browser", 0, on, none, plain},
    {1, "mnuCalc", "Virid-Calculator", 0, on, none, plain},
    {1, "Expower", "Virid-Card", 'R', off, none, plain},
    {1, "Aclock", "Virid-Clock", 0, off, none, plain},
    {1, "mnuDraw", "Virid-Draw", 0, off, none, plain},
    {1, "mnuC2", "Virid-Statistics", 0, off, none, plain},
    {1, "mnu1", "-", 0, off, none, plain},
    {1, "mnuCat", "CAT", 0, on, none, plain},
    {1, "mnuRAVIR", "RAVIR", 0, on, none, plain},
    {1, "grep", "GREP", 0, on, none, plain},
    {1, "DIFF", "DIFF", 0, on, none, plain},
    {1, "R", "R", 0, on, none, plain},
    {1, "RUN", "RUN", 0, on, none, plain},
    {1, "mnuPYTHON", "PYTHON", 0, on, none, plain},
    {1, "UntitledSeparator0", "-", 0, on, none, plain},
    {1, "mnuSafari", "Safari", 0, on, none, plain},
    {1, "mnuMail", "Mail", 0, on, none, plain},
    {1, "exPages", "Pages", 0, on, none, plain},
    {1, "exNumbers", "Numbers", 0, on, none, plain},
    {1, "exKeynote", "Keynote", 0, on, none, plain},
    {1, "iTunesTOP25", "iTunesTop25", 0, on, none, plain},
    {1, "mnuNEXT", "NEXT TRACK", 0, on, none, plain},
    {1, "mnuSTOP", "StopMusic", 0, on, none, plain},
    {1, "UntitledSeparator", "-", 0, on, none, plain},
    {1, "mnuApple", "frmApple", 0, on, none, Kind::AppleMenu},
});

// The table holds Latin-1 literals, so each one is wrapped rather than converted; "edittundo" and
// "EditUndo" count as the same name.
bool sameName(const char *a, QStringView b)
{
    return QString::compare(QLatin1String(a), b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The span views the static constexpr array, so it stays valid for the whole run.
std::span<const Node> nodes() { return tree; }

// Walks backwards from the row: for "Size" index 0 (depth 2) the first shallower row is "MySize"
// (depth 1), which is its parent.
int parentOf(int position)
{
    const int depth = tree[position].depth;
    for (int p = position - 1; p >= 0; --p)
        if (tree[p].depth < depth)
            return p;
    // Only a depth-0 row gets here, since nothing earlier is shallower; position 0 ends the loop
    // at once.
    return -1;
}

// Asking for -1 lists the top-level menus, because parentOf returns -1 for every depth-0 row.
QList<int> childrenOf(int position)
{
    QList<int> children;
    // Checks every later row rather than stopping at the next shallower one, so a call costs one
    // parentOf scan per row after the position.
    for (int p = position + 1; p < int(tree.size()); ++p)
        if (parentOf(p) == position)
            children.append(p);
    return children;
}

// Decides whether an item is shown as a submenu or as a command.
bool opensMenu(int position)
{
    // A top-level menu always opens a menu, even "UntitledMenu13", which has empty text and no
    // children.
    if (tree[position].depth == 0)
        return true;
    // Children with empty text don't count: "DoURL" has only "UntitledMenu25" ("") and stays a
    // command, while "UntitledMenu5" has "FontFontname" ("Fontname") and opens the Font submenu.
    for (int child : childrenOf(position))
        if (tree[child].text[0] != '\0')
            return true;
    return false;
}

QString shortcutText(const Node &node)
{
    // 'Z' gives "Cmd+Z"; a key of 0 gives an empty string rather than "Cmd+".
    return node.key ? QStringLiteral("Cmd+") + QLatin1Char(node.key) : QString();
}

bool isSeparator(const Node &node) { return QLatin1String(node.text) == QLatin1String("-"); }

// Returns the first match in build order, so for an item array this is the element that comes
// first in the table.
int find(QStringView name)
{
    for (int p = 0; p < int(tree.size()); ++p)
        if (sameName(tree[p].name, name))
            return p;
    return -1;
}

// Both the index and the name must match: ("Size", 3) finds the row with text "14". An index of -1
// matches only rows that have no index set.
int find(QStringView name, int index)
{
    for (int p = 0; p < int(tree.size()); ++p)
        if (tree[p].index == index && sameName(tree[p].name, name))
            return p;
    return -1;
}

} // namespace MenuTree
