#pragma once

#include "shared/model/Tools.h"

// Opening a tool from a launcher (the menu, the cat, start-up, the find window's buttons, a
// document's close check). A launcher names a tool; the table behind these calls (app/Launch.cpp)
// gives, for each launcher and tool, the steps taken: the tool's own window and the clock and the
// cat around it. A window offering a launcher needs none of the tool windows' classes, only this
// header. A tool's own second windows are the tool's business (the drawing opened from its size
// dialog, the graph from the statistics window, the clock and the cat through Companions).
namespace Launch {

// The launcher's steps for the tool. False when a window's own close check kept it open.
bool open(Launcher launcher, Tool tool);

// The launcher's steps for every tool it names, in table order; stops at a window whose close
// check keeps it (false).
bool settle(Launcher launcher);

// Whether the tool is up: its window is open (the card: card mode is on).
bool isUp(Tool tool);

} // namespace Launch
