#pragma once

#include <cstdint>

// The names the launch table is read by: who asks, and which tool. Widget-free, so the cat's
// phrase table names its tools with them.
namespace Launch {

// Who asks. Each launcher treats the clock and the cat its own way.
enum class Launcher : std::uint8_t {
    Startup,        // the application's open event: the synthesizer built and closed, the companions shown
    Menu,           // the document window's menu commands
    App,            // the application's own commands (OpenURL, the about item)
    CardSwitch,     // the "Virid-Card" command, which switches the card on and off
    CardExit,       // the card palette's "Exit Virid-Card"
    Cat,            // a launch phrase typed to the cat
    FindButton,     // the find window's Find, before it searches
    ReplaceButton,  // the find window's Replace, before it searches
    CloseCheck,     // a document window's close check: the tools that go before it
    DocumentClosed, // a document window has closed
    SavePrompt,     // the save prompt opens
};

enum class Tool : std::uint8_t {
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

} // namespace Launch
