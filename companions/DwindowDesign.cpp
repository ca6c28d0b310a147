#include "companions/Dwindow.h"

// The diff runner: two files typed into one-line fields, "DIFF!" runs diff on them.
const WindowDesign DwindowDesign =
    twoFieldRunnerDesign("DIFF Window", "DIFF:FILE1", "DIFF:FILE2", "DIFF!");
