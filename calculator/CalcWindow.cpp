#include "calculator/CalcWindow.h"

#include "shared/Application.h"
#include "platform/Toolkit.h"
#include "platform/paintBackdrop.h"

namespace {

// The keypad's keys besides the digits, each with the engine's handler it delivers to.
struct KeypadKey
{
    const char *name;
    CalcOutcome (CalcEngine::*action)();
};

constexpr KeypadKey keypadKeys[] = {
    {"ButtonPoint", &CalcEngine::ButtonPoint_Action},
    {"ButtonSub", &CalcEngine::ButtonSub_Action},
    {"ButtonPlus", &CalcEngine::ButtonPlus_Action},
    {"ButtonClear", &CalcEngine::ButtonClear_Action},
    {"Buttonln", &CalcEngine::Buttonln_Action},
    {"ButtonDiv", &CalcEngine::ButtonDiv_Action},
    {"ButtonTimes", &CalcEngine::ButtonTimes_Action},
    {"RollUp", &CalcEngine::RollUp_Action},
    {"ButtonMpl", &CalcEngine::ButtonMpl_Action},
    {"ButtonRUN", &CalcEngine::ButtonRUN_Action},
    {"ButtonMminus", &CalcEngine::ButtonMminus_Action},
    {"sinButton", &CalcEngine::sinButton_Action},
    {"cosButton", &CalcEngine::cosButton_Action},
    {"tanButton", &CalcEngine::tanButton_Action},
    {"PAI", &CalcEngine::PAI_Action},
    {"E", &CalcEngine::E_Action},
    {"ButtonMRC", &CalcEngine::ButtonMRC_Action},
};

} // namespace

void CalcWindow::Layout() { applyDesign(CalcWindowDesign); }

void CalcWindow::CreateControls() { CreateControls0(); }

void CalcWindow::CreateControls0()
{
    // In the design's order, which is the tab order.
    for (const ControlDesign &design : CalcWindowDesign.controls) {
        const QString name = design.controlName();
        if (design.kind == DesignKind::TextField) {
            auto &field = createControl<TextField>(design);
            field.KeyStrokeDown = [this](TextField &f, const KeyStroke &stroke) {
                return EditField1_KeyDown(f, stroke);
            };
            field.TextChange = [this](TextField &f) { entryTextChanged(f); };
            continue;
        }
        auto &button = createControl<PushButton>(design);
        if (name == QLatin1String("Number")) {
            button.Action = [this](PushButton &b) { Number_Action(b); };
            continue;
        }
        for (const KeypadKey &key : keypadKeys) {
            if (name == QLatin1String(key.name)) {
                button.Action = [this, action = key.action](PushButton &) { show((calc.*action)()); };
                break;
            }
        }
    }
}

void CalcWindow::show(const CalcOutcome &outcome)
{
    pasteOverAll = false;
    if (outcome.entryChanged) {
        mirroring = true;
        EditField1().setText(calc.entry());
        mirroring = false;
    }
    if (!outcome.insertAtCaret.isEmpty()) {
        mirroring = true;
        EditField1().setSelText(outcome.insertAtCaret);
        mirroring = false;
        calc.entryEdited(EditField1().Text());
    }
}

void CalcWindow::entryTextChanged(TextField &field)
{
    if (mirroring)
        return;
    if (std::exchange(pasteOverAll, false))
        calc.entryReplaced(field.Text());
    else
        calc.entryEdited(field.Text());
}

void CalcWindow::Number_Action(PushButton &button) { show(calc.Number_Action(int(button.Index()))); }

bool CalcWindow::EditField1_KeyDown(TextField &, const KeyStroke &stroke)
{
    const CalcOutcome outcome = calc.keyDown(stroke.key, stroke.modifiers, stroke.text, stroke.autoRepeat);
    show(outcome);
    // A consumed Return stops here, so the default button does not run a second "＝".
    return outcome.consumed;
}

void CalcWindow::AddMenuHandlers()
{
    static const MenuHandlerRow<CalcWindow> rows[] = {
        {"FileQuit", &CalcWindow::FileQuit_Action},
        {"EditCut", &CalcWindow::EditCut_Action},
        {"EditCopy", &CalcWindow::EditCopy_Action},
        {"EditPaste", &CalcWindow::EditPaste_Action},
    };
    menuHandlers().addAll(*this, rows);
}

void CalcWindow::Event_EnableMenuItems()
{
    EditCopy()->setEnabled(true);
    EditCut()->setEnabled(true);
}

void CalcWindow::Event_Paint(QPainter &g) { paintBackdrop(*this, g); }

void CalcWindow::Event_Open()
{
    // Typing works at once, without a click into the entry.
    EditField1().SetFocus();
}

bool CalcWindow::FileQuit_Action()
{
    // The quit sequence runs here once; handing the item on would run it again after a
    // "Cancel" and ask the same questions twice.
    Application::quit();
    return true;
}

bool CalcWindow::EditCut_Action()
{
    // The whole entry goes, selected or not; the field's own cut that follows finds it empty.
    const QString taken = calc.takeEntry();
    show({false, true, {}});
    if (!taken.isEmpty())
        Toolkit::putOnClipboard(taken);
    return false;
}

bool CalcWindow::EditPaste_Action()
{
    // A paste over the whole entry replaces it: the pasted value is read whole.
    const TextField &field = EditField1();
    pasteOverAll = field.SelLength() > 0 && field.SelLength() == field.Text().size();
    return false;
}
