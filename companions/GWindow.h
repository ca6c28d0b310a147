#pragma once

#include "companions/TwoFieldRunner.h"

// The grep runner: "GREP!" runs grep on the pattern and the file typed into the two fields
// and opens its output as a new document; the window stays open with its fields as typed.
class GWindow : public TwoFieldRunner<GWindow>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    void PushButton1_Action(PushButton &button);
};

extern const WindowDesign GWindowDesign;
