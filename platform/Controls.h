#pragma once

// The text and value controls: label, push button, one-line text field, styled text area,
// slider, scroll bar, popup menu, combo box, HTML viewer and General MIDI note player.
// Canvas: platform/Canvas.h; oval, rectangle and line: platform/Shapes.h; timer:
// platform/WindowTimer.h. Property names follow the window designs (Text, TextColor, ...).
//
// Texts hold carriage returns as line breaks where the designs put them (labels, popup items);
// they are kept as given and only shown as line breaks.
//
// Each kind has its own header; this one brings them all.

#include "platform/Label.h"
#include "platform/PushButton.h"
#include "platform/TextField.h"
#include "platform/TextArea.h"
#include "platform/RangeControls.h"
#include "platform/ListControls.h"
#include "platform/HTMLViewer.h"
#include "platform/NotePlayerControl.h"
