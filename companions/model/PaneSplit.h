#pragma once

// The web viewer's two panes share its width evenly: each gets the integer half, the right one
// starting there, so an odd width leaves its last column to neither pane.
struct PaneSplit
{
    int width = 0;      // of each pane
    int rightLeft = 0;  // the right pane's left edge (the left pane's is 0)
};

PaneSplit splitPanes(int windowWidth);
