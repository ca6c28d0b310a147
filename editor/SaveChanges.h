#pragma once

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "platform/model/SaveAnswer.h"

#include <optional>

// The save-changes prompt of the close check: a caution icon, "Save File" and three buttons.
// A button records its answer and hides the prompt, which ends the modal showing; the close
// check reads the answer and closes the prompt, or keeps it hidden after "Cancel".
class SaveChanges : public WindowClass<SaveChanges>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    Canvas &Canvas1() const { return control<Canvas>(QStringLiteral("Canvas1")); }
    Label &StaticText1() const { return control<Label>(QStringLiteral("StaticText1")); }
    PushButton &PushButton1() const { return control<PushButton>(QStringLiteral("PushButton1")); }
    PushButton &PushButton2() const { return control<PushButton>(QStringLiteral("PushButton2")); }
    PushButton &PushButton3() const { return control<PushButton>(QStringLiteral("PushButton3")); }

    void Canvas1_Paint(Canvas &canvas, QPainter &g);
    void PushButton1_Action(PushButton &button);
    void PushButton2_Action(PushButton &button);
    void PushButton3_Action(PushButton &button);
    void Event_Paint(QPainter &g) override;
    void Event_Open() override;

    // "Don't Save", "Cancel" or "Save": the button pressed last; empty until one is.
    QString ButtonPressed;
    // ButtonPressed as the answer both save prompts give; none until a button is pressed.
    std::optional<SaveAnswer> answer() const;

protected:
    // The prompt has no close box; closing it from the desktop anyway means "Cancel".
    void closeEvent(QCloseEvent *event) override;
};

extern const WindowDesign SaveChangesDesign;
