#pragma once

// Driving windows as a user would, for tests that open real windows.

class QWidget;

// Brings the window to the front and waits until it is the active one. Check it:
// QVERIFY(activate(...)).
[[nodiscard]] bool activate(QWidget *window);

// Chooses a menu command as the user does: the menus are prepared, then the item's command
// runs. An index names an element of a control set of items.
[[nodiscard]] bool choose(const char *name, int index = -1);

// Closes every open window with no save prompt standing in the way, and deletes what the
// closes left for deletion. Closing the statistics or drawing window brings companions back,
// so it goes a few rounds.
void closeAllWindows();
