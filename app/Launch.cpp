#include "shared/Launch.h"

#include "app/App.h"
#include "app/frmApple.h"
#include "calculator/CalcWindow.h"
#include "card/ExWindow.h"
#include "card/PowerWindow.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/Companions.h"
#include "companions/Dwindow.h"
#include "companions/GWindow.h"
#include "companions/PWindow.h"
#include "companions/URLWindow.h"
#include "drawing/DrawWindow.h"
#include "drawing/SizeWindow.h"
#include "editor/FindWindow.h"
#include "platform/Failure.h"
#include "statistics/C2Window.h"
#include "synth/RAVIR.h"

#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>

namespace Launch {

namespace {

enum class Step : std::uint8_t {
    None,
    ShowTool,        // the tool's window, built when it is not open
    CloseTool,       // the tool's window, where it is open
    StartTool,       // the tool's own start-up step, on its open window
    CheckCloseTool,  // the same through the window's own close check, which may keep it
    CloseClock,
    PutAway,         // the clock and the cat closed
    BringBack,       // the clock and the cat shown again, unless the program is quitting
};
using Steps = std::array<Step, 3>;

// Whether the window shown takes the keyboard from the launcher.
enum class Focus : std::uint8_t { Take, Keep };

// Where a launcher puts the window it shows, in screen pixels; empty: where the window puts itself.
struct Place
{
    int left = 0, top = 0, width = 0, height = 0;
    constexpr bool isEmpty() const { return width == 0; }
};

struct Row
{
    Launcher launcher;
    Tool tool;
    Steps whenDown;  // the tool is not up
    Steps whenUp;    // the tool is up
    Focus focus = Focus::Take;
    Place place = {};
};

constexpr Steps none{};
constexpr Steps show{Step::ShowTool};
constexpr Steps close{Step::CloseTool};
// The card switched off: the companions back, the card and its palette closed, card mode off.
constexpr Steps cardOff{Step::BringBack, Step::CloseTool};

// Launcher x tool: the steps, in order. A launcher's rows run in this order where it names
// several tools at once (settle).
constexpr Row rows[] = {
    // Start-up: the synthesizer built, its instrument taken as the sound state's, and closed
    // again; then the clock, beside the default document, and the cat.
    {Launcher::Startup, Tool::Synthesizer, {Step::ShowTool, Step::StartTool, Step::CloseTool},
     {Step::StartTool, Step::CloseTool}},
    {Launcher::Startup, Tool::Clock, show, show, Focus::Take, {660, 40, 171, 146}},
    {Launcher::Startup, Tool::Cat, show, show},

    // The document window's menus. The clock toggles; the synthesizer sends the clock away
    // first; the web viewer sends the clock and the cat away and never brings them back.
    {Launcher::Menu, Tool::Find, show, show},
    {Launcher::Menu, Tool::About, show, show},
    {Launcher::Menu, Tool::Clock, show, close},
    {Launcher::Menu, Tool::Statistics, show, show},
    {Launcher::Menu, Tool::Drawing, show, show},
    {Launcher::Menu, Tool::Synthesizer, {Step::CloseClock, Step::ShowTool}, {Step::CloseClock, Step::ShowTool}},
    {Launcher::Menu, Tool::Browser, {Step::ShowTool, Step::PutAway}, {Step::ShowTool, Step::PutAway}},
    {Launcher::Menu, Tool::Calculator, show, show},
    {Launcher::Menu, Tool::Cat, show, show},
    {Launcher::Menu, Tool::Python, show, show},
    {Launcher::Menu, Tool::Grep, show, show},
    {Launcher::Menu, Tool::Diff, show, show},

    // The application's own commands: no step for the clock or the cat.
    {Launcher::App, Tool::Browser, show, show},
    {Launcher::App, Tool::About, show, show},
    {Launcher::CardSwitch, Tool::Card, {Step::PutAway, Step::ShowTool}, cardOff},
    // The card palette's exit switches the card off as the switch does, whatever the mode says.
    {Launcher::CardExit, Tool::Card, cardOff, cardOff},

    // The cat's launch phrases show their window and nothing else; the user is typing to the
    // cat, so the keyboard stays there.
    {Launcher::Cat, Tool::Clock, show, show, Focus::Keep},
    {Launcher::Cat, Tool::Browser, show, show, Focus::Keep},
    {Launcher::Cat, Tool::Calculator, show, show, Focus::Keep},
    {Launcher::Cat, Tool::Drawing, show, show, Focus::Keep},
    {Launcher::Cat, Tool::Statistics, show, show, Focus::Keep},
    {Launcher::Cat, Tool::Synthesizer, show, show, Focus::Keep},

    // The find window's buttons bring the clock back and close the drawing and the statistics
    // window; Replace also shows the cat, every time.
    {Launcher::FindButton, Tool::Clock, show, none},
    {Launcher::FindButton, Tool::Drawing, none, close},
    {Launcher::FindButton, Tool::Statistics, none, close},
    {Launcher::ReplaceButton, Tool::Clock, show, none},
    {Launcher::ReplaceButton, Tool::Cat, show, show},
    {Launcher::ReplaceButton, Tool::Drawing, none, close},
    {Launcher::ReplaceButton, Tool::Statistics, none, close},

    // A document's close check: a drawing kept by its own close check keeps the document too.
    {Launcher::CloseCheck, Tool::Drawing, none, {Step::CheckCloseTool}},
    {Launcher::CloseCheck, Tool::Calculator, none, close},
    {Launcher::CloseCheck, Tool::Statistics, none, close},

    // A closed document and the save prompt send the clock and the cat away.
    {Launcher::DocumentClosed, Tool::Clock, none, close},
    {Launcher::DocumentClosed, Tool::Cat, none, close},
    {Launcher::SavePrompt, Tool::Clock, none, close},
    {Launcher::SavePrompt, Tool::Cat, none, close},
};

// The windows of one tool: the one shown to open it and its own, which is open while it is up,
// and a palette shown after it and closed with it. A tool with a mode is up while its mode is
// on, whatever its windows: showing it switches the mode on, closing it off. A tool with a
// start-up step takes it on its open window.
struct ToolClass
{
    Window &(*opener)();
    Window *(*window)();
    Window &(*palette)() = nullptr;
    Window *(*openPalette)() = nullptr;
    bool *mode = nullptr;
    void (*atStart)(Window &) = nullptr;
};

template <class Opener, class Own = Opener>
ToolClass windows()
{
    return {[]() -> Window & { return Opener::instance(); }, []() -> Window * { return Own::findOpen(); }};
}

template <class Own, class Palette>
ToolClass withPalette(bool *mode)
{
    ToolClass tool = windows<Own>();
    tool.palette = []() -> Window & { return Palette::instance(); };
    tool.openPalette = []() -> Window * { return Palette::findOpen(); };
    tool.mode = mode;
    return tool;
}

ToolClass classOf(Tool tool)
{
    switch (tool) {
    case Tool::Find: return windows<FindWindow>();
    case Tool::About: return windows<frmApple>();
    case Tool::Clock: return windows<Clock1>();
    case Tool::Cat: return windows<CatWindow>();
    case Tool::Statistics: return windows<C2Window>();
    case Tool::Drawing: return windows<SizeWindow, DrawWindow>();
    case Tool::Synthesizer: {
        ToolClass synthesizer = windows<RAVIR>();
        synthesizer.atStart = [](Window &window) { static_cast<RAVIR &>(window).takeChosenInstrument(); };
        return synthesizer;
    }
    case Tool::Browser: return windows<URLWindow>();
    case Tool::Calculator: return windows<CalcWindow>();
    case Tool::Python: return windows<PWindow>();
    case Tool::Grep: return windows<GWindow>();
    case Tool::Diff: return windows<Dwindow>();
    case Tool::Card: return withPalette<PowerWindow, ExWindow>(&App::instance().PowerWin);
    }
    throw Failure(QStringLiteral("no window for tool %1").arg(int(tool)));
}

// Every launched window is built and shown here, so this is where the focus column reaches it.
// A window kept from the keyboard is kept from it on its first show too, while it is built.
void showTool(Tool tool, Focus focus, Place place)
{
    const ToolClass windows = classOf(tool);
    QPointer<Window> shown;
    {
        std::optional<Window::KeyboardStays> keys;
        if (focus == Focus::Keep)
            keys.emplace();
        shown = &windows.opener();
        shown->Show();
        if (shown && !place.isEmpty()) {
            shown->setTop(place.top);
            shown->setLeft(place.left);
            shown->setWidth(place.width);
            shown->setHeight(place.height);
        }
    }
    // The keyboard stays with the cat only while the cat is there to take it: a tool that sent
    // the cat away takes the keyboard, or it would fall to whatever window lies behind.
    if (focus == Focus::Keep && !isUp(Tool::Cat) && shown)
        shown->Show();
    if (windows.palette)
        windows.palette().Show();
    if (windows.mode)
        *windows.mode = true;
}

void closeTool(Tool tool)
{
    const ToolClass windows = classOf(tool);
    if (Window *window = windows.window())
        window->Close();
    if (windows.openPalette)
        if (Window *palette = windows.openPalette())
            palette->Close();
    if (windows.mode)
        *windows.mode = false;
}

void startTool(Tool tool)
{
    const ToolClass windows = classOf(tool);
    if (windows.atStart)
        if (Window *window = windows.window())
            windows.atStart(*window);
}

bool closeChecked(Tool tool)
{
    Window *window = classOf(tool).window();
    return !window || window->tryClose(false);
}

bool run(const Row &row)
{
    for (Step step : isUp(row.tool) ? row.whenUp : row.whenDown) {
        switch (step) {
        case Step::None: break;
        case Step::ShowTool: showTool(row.tool, row.focus, row.place); break;
        case Step::CloseTool: closeTool(row.tool); break;
        case Step::StartTool: startTool(row.tool); break;
        case Step::CheckCloseTool:
            if (!closeChecked(row.tool))
                return false;
            break;
        case Step::CloseClock: Clock1::closeIfOpen(); break;
        case Step::PutAway: Companions::putAway(); break;
        case Step::BringBack: Companions::bringBack(); break;
        }
    }
    return true;
}

} // namespace

bool open(Launcher launcher, Tool tool)
{
    for (const Row &row : rows)
        if (row.launcher == launcher && row.tool == tool)
            return run(row);
    throw Failure(QStringLiteral("launcher %1 does not open tool %2").arg(int(launcher)).arg(int(tool)));
}

bool settle(Launcher launcher)
{
    for (const Row &row : rows)
        if (row.launcher == launcher && !run(row))
            return false;
    return true;
}

bool isUp(Tool tool)
{
    const ToolClass windows = classOf(tool);
    if (windows.mode)
        return *windows.mode;
    return windows.window() != nullptr;
}

} // namespace Launch
