#pragma once

// What the drawing asks of its palette, without naming the palette's window.
namespace DrawingPalette {

// Opens the palette when none is open. A palette that opens sets its tool, colour and pen size
// (Pen, Black, 1) on the drawing.
void bringBack();
// Closes the palette when it is open; never opens one.
void closeIfOpen();

} // namespace DrawingPalette
