#pragma once

#include <QList>
#include <QString>
#include <cstddef>
#include <functional>

// The item-name-to-handler list that the application and each window register. A handler
// takes no argument or the element's index, and returns true when it handled the command.
struct MenuHandler
{
    QString itemName;
    std::function<bool()> plain;
    std::function<bool(int)> indexed;
};

// One row of a window's handler table: the item's name and the member function that handles
// it, taking the element's index or not.
template <class W>
struct MenuHandlerRow
{
    constexpr MenuHandlerRow(const char *name, bool (W::*handler)()) : itemName(name), plain(handler) {}
    constexpr MenuHandlerRow(const char *name, bool (W::*handler)(int)) : itemName(name), indexed(handler) {}

    const char *itemName;
    bool (W::*plain)() = nullptr;
    bool (W::*indexed)(int) = nullptr;
};

class MenuHandlerTable
{
public:
    // Registers a table of rows for owner, which outlives the table's use.
    template <class W, std::size_t N>
    void addAll(W &owner, const MenuHandlerRow<W> (&rows)[N])
    {
        for (const MenuHandlerRow<W> &row : rows) {
            const QString name = QString::fromLatin1(row.itemName);
            if (row.indexed)
                addIndexed(name, [&owner, handler = row.indexed](int index) { return (owner.*handler)(index); });
            else
                add(name, [&owner, handler = row.plain] { return (owner.*handler)(); });
        }
    }

    void add(const QString &itemName, std::function<bool()> handler)
    {
        entries.append({itemName, std::move(handler), {}});
    }
    void addIndexed(const QString &itemName, std::function<bool(int)> handler)
    {
        entries.append({itemName, {}, std::move(handler)});
    }
    // Item names compare without regard to case.
    const MenuHandler *find(const QString &itemName) const
    {
        for (const auto &entry : entries)
            if (entry.itemName.compare(itemName, Qt::CaseInsensitive) == 0)
                return &entry;
        return nullptr;
    }
    const QList<MenuHandler> &all() const { return entries; }
    int size() const { return int(entries.size()); }

private:
    QList<MenuHandler> entries;
};
