#pragma once

#include "platform/Services.h"

#include <QStringList>

#include <memory>

// Installs note players that write what they are asked into `events` ("instrument 5",
// "on 60 64", "off 60", "all off", "gone" when a player is destroyed), and puts the real players
// back on scope exit.
class ScopedNotePlayers
{
public:
    ScopedNotePlayers();
    ~ScopedNotePlayers();
    ScopedNotePlayers(const ScopedNotePlayers &) = delete;
    ScopedNotePlayers &operator=(const ScopedNotePlayers &) = delete;

    // Shared with the players, which may outlive this scope inside a window.
    std::shared_ptr<QStringList> journal = std::make_shared<QStringList>();
    const QStringList &events() const { return *journal; }
    // What the players were asked to read: "load", "preload 74".
    std::shared_ptr<QStringList> loads = std::make_shared<QStringList>();
    void clear() { journal->clear(); }

private:
    Services::NotePlayerFactory previous;
};
