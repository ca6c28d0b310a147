#include "statistics/GraphWin.h"

#include "shared/Regression.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "statistics/C2Window.h"
#include "statistics/model/GraphGeometry.h"

#include <QPainter>

void GraphWin::Layout() { applyDesign(GraphWinDesign); }

void GraphWin::CreateControls()
{
    for (const ControlDesign &design : GraphWinDesign.controls)
        createControl(design);
    Canvas1().Paint = [this](Canvas &, QPainter &g) { Canvas1_Paint(g); };
    PopupMenu1().Change = [this](ComboBox &box) { PopupMenu1_Change(box); };
}

Canvas &GraphWin::Canvas1() const { return control<Canvas>(QStringLiteral("Canvas1")); }
TextField &GraphWin::EditField0() const { return control<TextField>(QStringLiteral("EditField0")); }
TextField &GraphWin::EditField1() const { return control<TextField>(QStringLiteral("EditField1")); }
TextField &GraphWin::EditField2() const { return control<TextField>(QStringLiteral("EditField2")); }
ComboBox &GraphWin::PopupMenu1() const { return control<ComboBox>(QStringLiteral("PopupMenu1")); }

void GraphWin::Event_Open() { k = 1; }

// The scale is the text's: a typed text equal to an item acts as choosing it; any other text
// keeps the scale. Either way the plot is drawn again.
void GraphWin::PopupMenu1_Change(ComboBox &box)
{
    if (const auto scale = GraphGeometry::scaleFor(box.Text()))
        k = *scale;
    Canvas1().Refresh();
}

namespace {

// Set only when it differs, so that a paint never asks for another paint. A text longer than
// its field shows its leading digits.
void copyText(TextField &to, const QString &text)
{
    if (to.Text() == text)
        return;
    to.setText(text);
    to.setSelStart(0);
}

} // namespace

void GraphWin::Canvas1_Paint(QPainter &g)
{
    const Statistics::GraphHandOff &handOff = Shared::regression();
    const std::int64_t n = handOff.JISU;

    // Grid and labels with the context as it comes.
    for (const QLine &line : GraphGeometry::gridLines())
        g.drawLine(line);
    for (const GraphGeometry::Label &label : GraphGeometry::axisLabels(k))
        g.drawText(label.at, label.text);

    g.setPen(QPen(QColor(100, 46, 90), 2));
    if (const auto line = GraphGeometry::regressionLine(handOff.KATAMUKI, handOff.SEPPEN, k))
        g.drawLine(*line);

    for (std::int64_t i = 0; i < n && i < 25; ++i) {
        const QPointF at = GraphGeometry::toPixel(handOff.px[i], handOff.py[i], k);
        GX[i] = at.x();
        GY[i] = at.y();
        // Filled pixel by pixel: the toolkit's unsmoothed oval of so small a box drops a row.
        if (const auto box = GraphGeometry::discBox(QPointF(GX[i], GY[i])))
            for (const QRect &row : GraphGeometry::discRows(*box))
                g.fillRect(row, QColor(100, 58, 34));
    }

    // The statistics window's texts; once it is closed the graph keeps what it shows (naming
    // it here would build a new, empty one and put the companions away from inside a paint).
    if (const C2Window *statistics = C2Window::findOpen()) {
        copyText(EditField0(), statistics->EditField10().Text());
        copyText(EditField1(), statistics->EditField8().Text());
        copyText(EditField2(), statistics->EditField9().Text());
    }
}
