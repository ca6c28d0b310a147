#pragma once

#include <QList>
#include <QString>
#include <functional>

// The item-name-to-handler list that the application and each window register. A handler
// takes no argument or the element's index, and returns true when it handled the command.
struct MenuHandler
{
    QString itemName;
    std::function<bool()> plain;
    std::function<bool(int)> indexed;
};

class MenuHandlerTable
{
public:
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
