#pragma once

#include "companions/TwoFieldRunner.h"

// The diff runner: "DIFF!" runs diff on the two files typed into the fields and opens its
// output as a new document; the window stays open with its fields as typed.
class Dwindow : public TwoFieldRunner<Dwindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    void PushButton1_Action(PushButton &button);
};

extern const WindowDesign DwindowDesign;
