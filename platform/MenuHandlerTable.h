#pragma once

#include <QList>
#include <QString>
#include <cstddef>
#include <functional>

// What a handler's result does to its command's routing. The result does not say whether the
// handler did its work: a handler that did it and leaves the rest to the routing returns false
// (Continue), as nearly all do; true (Stop) ends the command there, so neither the application's
// handler nor the item's standard behaviour (the Edit items' editing, quitting) runs.
enum class Routing { Continue, Stop };

inline Routing routingAfter(bool stopsRouting) { return stopsRouting ? Routing::Stop : Routing::Continue; }

// The item-name-to-handler list that the application and each window register. A handler
// takes no argument or the element's index, and returns whether the routing stops (above).
struct MenuHandler
{
    QString itemName;
    std::function<bool()> plain;       // true: stop routing
    std::function<bool(int)> indexed;  // true: stop routing
};

// One row of a window's handler table: the item's name and the member function that handles
// it, taking the element's index or not; the function returns true only to stop the routing.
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
