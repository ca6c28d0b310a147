#pragma once

class QWindow;

// The program's windows as one group on an X desktop.
namespace DesktopGroup {

// A transient parent standing for the whole program: a window transient for it is kept above
// every window of this program, and above no other program's (a transient for the window
// group, in the desktop's terms). Null where the platform has no such thing (offscreen,
// Wayland).
QWindow *wholeProgram();

// Tells the desktop at once that the shown window is transient for owner: the toolkit says so
// only as it maps a window, and unmapping a window to map it again drops the keys typed into it
// meanwhile. Does nothing where the platform has no such thing.
void tellOwner(QWindow &window, QWindow &owner);

// Tells the desktop at once that the shown window is transient for nothing: an ordinary window,
// which later windows may cover.
void forgetOwner(QWindow &window);

} // namespace DesktopGroup
