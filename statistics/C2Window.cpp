#include "statistics/C2Window.h"

#include "shared/Regression.h"
#include "companions/Companions.h"
#include "platform/Controls.h"
#include "platform/Services.h"
#include "statistics/GraphWin.h"
#include "statistics/model/Statistics.h"

void C2Window::Layout() { applyDesign(C2WindowDesign); }

void C2Window::CreateControls()
{
    // The form in the design's order; handlers are attached once the designs are applied, so
    // building runs none of them.
    for (const ControlDesign &design : C2WindowDesign.controls)
        createControl(design);
    ScrollBar1().ValueChanged = [this](ScrollBar &bar) { ScrollBar1_ValueChanged(bar); };
    PushButton0().Action = [this](PushButton &) { PushButton0_Action(); };
    PushButton1().Action = [this](PushButton &) { PushButton1_Action(); };
}

TextField &C2Window::EditField0() const { return control<TextField>(QStringLiteral("EditField0")); }
TextField &C2Window::EditField1(qint64 i) const { return control<TextField>(QStringLiteral("EditField1"), i); }
TextField &C2Window::EditField2(qint64 i) const { return control<TextField>(QStringLiteral("EditField2"), i); }
TextField &C2Window::EditField3(qint64 i) const { return control<TextField>(QStringLiteral("EditField3"), i); }
TextField &C2Window::EditField4(qint64 i) const { return control<TextField>(QStringLiteral("EditField4"), i); }
TextField &C2Window::EditField5(qint64 i) const { return control<TextField>(QStringLiteral("EditField5"), i); }
TextField &C2Window::EditField6(qint64 i) const { return control<TextField>(QStringLiteral("EditField6"), i); }
TextField &C2Window::EditField7() const { return control<TextField>(QStringLiteral("EditField7")); }
TextField &C2Window::EditField8() const { return control<TextField>(QStringLiteral("EditField8")); }
TextField &C2Window::EditField9() const { return control<TextField>(QStringLiteral("EditField9")); }
TextField &C2Window::EditField10() const { return control<TextField>(QStringLiteral("EditField10")); }
PushButton &C2Window::PushButton0() const { return control<PushButton>(QStringLiteral("PushButton0")); }
PushButton &C2Window::PushButton1() const { return control<PushButton>(QStringLiteral("PushButton1")); }
ScrollBar &C2Window::ScrollBar1() const { return control<ScrollBar>(QStringLiteral("ScrollBar1")); }

void C2Window::Event_Open()
{
    Companions::putAway();
    setTop(45);
    setLeft(10);
}

void C2Window::Event_Close()
{
    Companions::bringBack();
}

// Pans the wide form past a view whose right edge stays 650 pixels from the screen's left:
// the window grows to the left, out of the screen, by the scroll value.
void C2Window::ScrollBar1_ValueChanged(ScrollBar &bar)
{
    setTop(45);
    if (bar.Value() + 640 > 1020) {
        setWidth(1020);
    } else if (bar.Value() > 0) {
        setLeft(10 - int(bar.Value()));
        setWidth(int(bar.Value()) + 640);
    } else {
        setWidth(640);
        setLeft(10);
    }
}

namespace {

// A result longer than its field shows its leading digits.
void print(TextField &field, const QString &text)
{
    field.setText(text);
    field.setSelStart(0);
}

} // namespace

void C2Window::RUN()
{
    QStringList xTexts, yTexts;
    for (int i = 0; i < Statistics::MaxPairs; ++i) {
        xTexts << EditField1(i).Text();
        yTexts << EditField2(i).Text();
    }
    const Statistics::Run run = Statistics::run(EditField0().Text(), xTexts, yTexts);
    if (run.tooLarge) {
        Services::dialogs().message(QStringLiteral("次数が大き過ぎます！"));
        return;
    }
    for (std::size_t i = 0; i < run.x.size(); ++i) {
        x[i] = run.x[i];
        y[i] = run.y[i];
    }

    const Statistics::Printed &printed = run.printed;
    print(EditField3(0), printed.sumX);
    print(EditField4(0), printed.meanX);
    print(EditField5(0), printed.varX);
    print(EditField6(0), printed.sdX);
    print(EditField3(1), printed.sumY);
    print(EditField4(1), printed.meanY);
    print(EditField5(1), printed.varY);
    print(EditField6(1), printed.sdY);
    print(EditField7(), printed.sxy);
    print(EditField8(), printed.slope);
    print(EditField9(), printed.intercept);
    print(EditField10(), printed.r);

    // The graph works with the line as printed; pairs beyond n keep an earlier run's values.
    Shared::regression().take(run);

    GraphWin &graph = GraphWin::instance();
    graph.Show();
    // An open graph shows the new run at once rather than at its next chance to paint.
    graph.Refresh();
}

void C2Window::AC()
{
    const int pairs = Statistics::pairsToClear(EditField0().Text());
    for (int i = 0; i < pairs; ++i) {
        EditField1(i).setText(QString());
        EditField2(i).setText(QString());
    }
    for (int member : {0, 1}) {
        EditField3(member).setText(QString());
        EditField4(member).setText(QString());
        EditField5(member).setText(QString());
        EditField6(member).setText(QString());
    }
    EditField0().setText(QString());
    EditField7().setText(QString());
    EditField8().setText(QString());
    EditField9().setText(QString());
    EditField10().setText(QString());
}
