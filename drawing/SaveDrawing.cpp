/*
 * Asks whether to save a changed drawing, using a modal prompt whose three buttons each record an
 * answer through answerWith and hide the prompt. ask brings the drawing forward, resets the
 * answer, runs the prompt modally over it, then reads the answer and closes the prompt.
 */
#include "drawing/SaveDrawing.h"

#include "platform/Toolkit.h"
#include "platform/paintBackdrop.h"

#include <QPointer>

SaveAnswer SaveDrawing::ask(Window &drawing)
{
    drawing.Show();
    QPointer<SaveDrawing> prompt = &SaveDrawing::instance();
    // This reset makes a prompt closed without any button read as Cancel, whatever an earlier ask
    // stored.
    prompt->answer = SaveAnswer::Cancel;
    prompt->ShowModal(&drawing);
    // If the prompt is destroyed during the modal run, the answer is lost and Cancel keeps the
    // drawing.
    if (!prompt)
        return SaveAnswer::Cancel;
    const SaveAnswer given = prompt->answer;
    prompt->Close();
    return given;
}

void SaveDrawing::Layout() { applyDesign(SaveDrawingDesign); }

void SaveDrawing::CreateControls()
{
    auto &icon = createControl<Canvas>(SaveDrawingDesign.control(QStringLiteral("Canvas1")));
    // Paints the toolkit's warning icon at the canvas's top left.
    icon.Paint = [](Canvas &, QPainter &g) { g.drawPixmap(0, 0, Toolkit::warningIcon()); };
    createControl<Label>(SaveDrawingDesign.control(QStringLiteral("StaticText1")));
    auto &dontSave = createControl<PushButton>(SaveDrawingDesign.control(QStringLiteral("DontSaveButton")));
    dontSave.Action = [this](PushButton &) { answerWith(SaveAnswer::DontSave); };
    auto &cancel = createControl<PushButton>(SaveDrawingDesign.control(QStringLiteral("CancelButton")));
    cancel.Action = [this](PushButton &) { answerWith(SaveAnswer::Cancel); };
    auto &save = createControl<PushButton>(SaveDrawingDesign.control(QStringLiteral("SaveButton")));
    save.Action = [this](PushButton &) { answerWith(SaveAnswer::Save); };
}

void SaveDrawing::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void SaveDrawing::answerWith(SaveAnswer given)
{
    answer = given;
    Hide();
}
