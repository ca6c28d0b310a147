#pragma once

#include "shared/Menu.h"
#include "calculator/model/CalcEngine.h"
#include "platform/Controls.h"
#include "platform/Window.h"

// The calculator: a small black floating window, one entry field above a keypad. The engine
// does the arithmetic and owns the entry's text; the window shows it and reports the user's own
// edits back. The shared bar is not shown, but its commands reach the calculator through their
// shortcuts while it is in front.
class CalcWindow : public WindowClass<CalcWindow>, public WindowMenuItems
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    PushButton &Number(int index) const { return control<PushButton>(QStringLiteral("Number"), index); }
    TextField &EditField1() const { return control<TextField>(QStringLiteral("EditField1")); }

    void Number_Action(PushButton &button);
    bool EditField1_KeyDown(TextField &field, const KeyStroke &stroke);

    void AddMenuHandlers() override;
    void Event_EnableMenuItems() override;
    void Event_Paint(QPainter &g) override;
    void Event_Open() override;

    bool FileQuit_Action();
    bool EditCut_Action();
    bool EditCopy_Action() { return false; }
    bool EditPaste_Action();

    // The calculator's state and entry, as the engine holds them.
    const CalcEngine &engine() const { return calc; }

private:
    // Shows what a keypad or key handler did to the entry.
    void show(const CalcOutcome &outcome);
    void entryTextChanged(TextField &field);

    CalcEngine calc;
    bool mirroring = false;       // the window itself is setting the field's text
    bool pasteOverAll = false;    // the next change is a paste over the whole entry
};

extern const WindowDesign CalcWindowDesign;
