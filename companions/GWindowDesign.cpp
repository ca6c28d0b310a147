#include "companions/GWindow.h"

// The grep runner: a pattern and a file typed into one-line fields, "GREP!" runs grep on them.
const WindowDesign GWindowDesign =
    twoFieldRunnerDesign("GREP Window", "Grep:KEYWORDS", "Grep:TEXT FILENAME", "GREP!");
