#pragma once

class QWindow;

// The program's windows as one group on an X desktop.
namespace DesktopGroup {

// A transient parent standing for the whole program: a window transient for it is kept above
// every window of this program, and above no other program's (a transient for the window
// group, in the desktop's terms). Null where the platform has no such thing (offscreen,
// Wayland).
QWindow *wholeProgram();

} // namespace DesktopGroup
