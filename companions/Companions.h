#pragma once

// The clock and the cat keep the user company while no larger tool window is up: a tool
// window puts them away as it opens and brings them back as it closes.
namespace Companions {

// Closes the clock and the cat where they are open.
void putAway();
// Shows the clock and the cat again, unless the program is quitting.
void bringBack();

// The cat alone, for a window that sends only the cat away while it is up (the drawing).
void putCatAway();
void bringCatBack();

} // namespace Companions
