#pragma once

// The one place that opens the tool windows the launcher commands name, so that a window
// offering a launcher needs none of the tool windows' classes.
namespace ToolWindows {

enum class Tool {
    Find,
    About,
    Clock,        // shown, or closed when it is up
    Statistics,
    Drawing,      // the canvas size dialog first
    Synthesizer,  // puts the clock away
    Browser,      // puts the clock and the cat away
    Calculator,
    Cat,
    Python,
    Grep,
    Diff,
};

void open(Tool tool);

} // namespace ToolWindows
