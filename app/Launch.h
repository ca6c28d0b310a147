#pragma once

// The one place that opens and closes the tool windows. A launcher names a tool; the table in
// Launch.cpp gives, for each launcher and tool, the steps taken: the tool's own window and
// the clock and the cat around it. A window offering a launcher needs none of the tool windows'
// classes, only this header.
namespace Launch {

// Who asks. Each launcher treats the clock and the cat its own way.
enum class Launcher {
    Menu,           // the document window's menu commands
    App,            // the application's own commands (OpenURL, the about item)
    CardSwitch,     // the "Virid-Card" command, which switches the card on and off
    Cat,            // a launch phrase typed to the cat
    FindButton,     // the find window's Find, before it searches
    ReplaceButton,  // the find window's Replace, before it searches
    CloseCheck,     // a document window's close check: the tools that go before it
    DocumentClosed, // a document window has closed
    SavePrompt,     // the save prompt opens
};

enum class Tool {
    Find,
    About,
    Clock,
    Cat,
    Statistics,
    Drawing,      // opened through the canvas size dialog; the drawing window itself is the tool
    Synthesizer,
    Browser,
    Calculator,
    Python,
    Grep,
    Diff,
    Card,         // the card window and its palette; up while card mode is on
};

// The launcher's steps for the tool. False when a window's own close check kept it open.
bool open(Launcher launcher, Tool tool);

// The launcher's steps for every tool it names, in table order; stops at a window whose close
// check keeps it (false). appQuitting is handed to those close checks.
bool settle(Launcher launcher, bool appQuitting = false);

// Whether the tool is up: its window is open (the card: card mode is on).
bool isUp(Tool tool);

} // namespace Launch
