#pragma once

#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "platform/Window.h"
#include "platform/model/SaveAnswer.h"

// The prompt before a changed drawing closes: "Save JPEG", "保存しない" or "キャンセル".
class SaveDrawing : public WindowClass<SaveDrawing>
{
    Q_OBJECT

public:
    // Shows the prompt modally and closes it; a prompt closed without an answer is "Cancel".
    // Asks over the drawing it is about, brought to the front first.
    static SaveAnswer ask(Window &drawing);

    void Layout() override;
    void CreateControls() override;
    void Event_Paint(QPainter &g) override;

    Canvas &Canvas1() const { return control<Canvas>(QStringLiteral("Canvas1")); }
    PushButton &DontSaveButton() const { return control<PushButton>(QStringLiteral("DontSaveButton")); }
    PushButton &CancelButton() const { return control<PushButton>(QStringLiteral("CancelButton")); }
    PushButton &SaveButton() const { return control<PushButton>(QStringLiteral("SaveButton")); }

private:
    void answerWith(SaveAnswer given);

    SaveAnswer answer = SaveAnswer::Cancel;
};

extern const WindowDesign SaveDrawingDesign;
