#pragma once

#include <functional>

// The requests from outside to end the program: SIGTERM, SIGINT and SIGHUP (a shutdown, a
// closed terminal, Ctrl+C) and the desktop session's save request at logout. Each reaches the
// program from its event loop, never from inside a signal handler, so the quit sequence can
// ask its questions as File > Quit does.
namespace QuitRequests {

// quit runs the quit sequence and returns whether the program goes on ending (false: the
// user kept it). A signal that arrives while a question is up starts nothing new: the
// sequence already running answers it. Install once, with the application object made.
void install(std::function<bool()> quit);

} // namespace QuitRequests
