#pragma once

#include <functional>

// The longest a test waits for an event it expects. Only a hang lasts this long, however loaded
// the machine, so the guard never decides a result; it stays well within the suite's own limit.
inline constexpr int hangGuardMs = 120'000;

// Runs the event loop until the condition holds, false only when the guard above ran out:
// a test waits for the event itself, not for a time it hopes is enough. Check it:
// QVERIFY(waitUntil([&] { return ...; })), then compare what the event left.
[[nodiscard]] bool waitUntil(const std::function<bool()> &condition);

// Runs the event loop until everything already posted to it has been handled, and what that
// posted in turn, a few rounds deep. A check that something did NOT happen waits for this,
// an event, instead of a duration it hopes is enough. Check it: QVERIFY(settleEventLoop()).
[[nodiscard]] bool settleEventLoop(int rounds = 3);
