#pragma once

// Runs the event loop until everything already posted to it has been handled, and what that
// posted in turn, a few rounds deep. A check that something did NOT happen waits for this,
// an event, instead of a duration it hopes is enough. Check it: QVERIFY(settleEventLoop()).
[[nodiscard]] bool settleEventLoop(int rounds = 3);
