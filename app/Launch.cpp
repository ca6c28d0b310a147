#include "app/Launch.h"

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
    CheckCloseTool,  // the same through the window's own close check, which may keep it
    CloseClock,
    PutAway,         // the clock and the cat closed
    BringBack,       // the clock and the cat shown again, unless the program is quitting
};
using Steps = std::array<Step, 2>;

// Whether the window shown takes the keyboard from the launcher.
enum class Focus : std::uint8_t { Take, Keep };

struct Row
{
    Launcher launcher;
    Tool tool;
    Steps whenDown;  // the tool is not up
    Steps whenUp;    // the tool is up
    Focus focus = Focus::Take;
};

constexpr Steps none{};
constexpr Steps show{Step::ShowTool};
constexpr Steps close{Step::CloseTool};

// Launcher x tool: the steps, in order. A launcher's rows run in this order where it names
// several tools at once (settle).
constexpr Row rows[] = {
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
    {Launcher::CardSwitch, Tool::Card, {Step::PutAway, Step::ShowTool}, {Step::BringBack, Step::CloseTool}},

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

// The windows of one tool: the one shown to open it and its own, which is open while it is up.
struct ToolClass
{
    Window &(*opener)();
    Window *(*window)();
};

template <class Opener, class Own = Opener>
ToolClass windows()
{
    return {[]() -> Window & { return Opener::instance(); }, []() -> Window * { return Own::findOpen(); }};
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
    case Tool::Synthesizer: return windows<RAVIR>();
    case Tool::Browser: return windows<URLWindow>();
    case Tool::Calculator: return windows<CalcWindow>();
    case Tool::Python: return windows<PWindow>();
    case Tool::Grep: return windows<GWindow>();
    case Tool::Diff: return windows<Dwindow>();
    case Tool::Card: return windows<PowerWindow>();
    }
    throw Failure(QStringLiteral("no window for tool %1").arg(int(tool)));
}

// Every launched window is built and shown here, so this is where the focus column reaches it.
// A window kept from the keyboard is kept from it on its first show too, while it is built.
void showTool(Tool tool, Focus focus)
{
    QPointer<Window> shown;
    {
        std::optional<Window::KeyboardStays> keys;
        if (focus == Focus::Keep)
            keys.emplace();
        shown = &classOf(tool).opener();
        shown->Show();
    }
    // The keyboard stays with the cat only while the cat is there to take it: a tool that sent
    // the cat away takes the keyboard, or it would fall to whatever window lies behind.
    if (focus == Focus::Keep && !isUp(Tool::Cat) && shown)
        shown->Show();
    if (tool == Tool::Card) {
        ExWindow::instance().Show();
        App::instance().PowerWin = true;
    }
}

void closeTool(Tool tool)
{
    if (Window *window = classOf(tool).window())
        window->Close();
    if (tool == Tool::Card) {
        ExWindow::closeIfOpen();
        App::instance().PowerWin = false;
    }
}

bool closeChecked(Tool tool, bool appQuitting)
{
    Window *window = classOf(tool).window();
    return !window || window->tryClose(appQuitting);
}

bool run(const Row &row, bool appQuitting)
{
    for (Step step : isUp(row.tool) ? row.whenUp : row.whenDown) {
        switch (step) {
        case Step::None: break;
        case Step::ShowTool: showTool(row.tool, row.focus); break;
        case Step::CloseTool: closeTool(row.tool); break;
        case Step::CheckCloseTool:
            if (!closeChecked(row.tool, appQuitting))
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
            return run(row, false);
    throw Failure(QStringLiteral("launcher %1 does not open tool %2").arg(int(launcher)).arg(int(tool)));
}

bool settle(Launcher launcher, bool appQuitting)
{
    for (const Row &row : rows)
        if (row.launcher == launcher && !run(row, appQuitting))
            return false;
    return true;
}

bool isUp(Tool tool)
{
    if (tool == Tool::Card)
        return App::instance().PowerWin;
    return classOf(tool).window() != nullptr;
}

} // namespace Launch
