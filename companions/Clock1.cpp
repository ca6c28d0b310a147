#include "companions/Clock1.h"

#include "shared/Application.h"
#include "companions/model/ClockFace.h"
#include "platform/Services.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

void Clock1::Layout()
{
    applyDesign(Clock1Design);
    // Nothing on the clock answers a key: the keys stay with the window the user types into.
    setTakesKeyboard(false);
}

void Clock1::CreateControls() { CreateControls0(); }

void Clock1::CreateControls0()
{
    auto &timer = createControl<Timer>(Clock1Design.control(QStringLiteral("Timer1")));
    timer.Action = [this](Timer &t) { Timer1_Action(t); };
}

ClockFace::Face Clock1::currentFace() const
{
    const ClockReading now = Services::clock().now();
    const QTime time = now.local.time();
    return ClockFace::face(time.hour(), time.minute(), now.shortDate, now.shortTime);
}

namespace {

// Where a hand line's pixels can lie.
QRect lineArea(const QLine &line)
{
    const int margin = ClockFace::penWidth + 1;
    return QRect(line.p1(), line.p2()).normalized().adjusted(-margin, -margin, margin, margin);
}

bool sameLabels(const QList<ClockFace::Label> &a, const QList<ClockFace::Label> &b)
{
    return std::equal(a.cbegin(), a.cend(), b.cbegin(), b.cend(), [](const auto &x, const auto &y) {
        return x.text == y.text && x.position == y.position;
    });
}

} // namespace

void Clock1::Timer1_Action(Timer &)
{
    // The face changes once a minute; the seconds in between repaint nothing.
    const ClockFace::Face now = currentFace();
    QList<QRect> changed;
    if (now.lines != painted.lines) {
        for (const QLine &line : std::as_const(painted.lines))
            changed << lineArea(line);
        for (const QLine &line : now.lines)
            changed << lineArea(line);
    }
    if (!sameLabels(now.labels, painted.labels)) {
        // The caption's band, from above its capitals to below its descenders.
        const QFontMetrics metrics(contentArea()->font());
        changed << QRect(0, ClockFace::captionPosition.y() - metrics.ascent() - 2, int(Width()),
                         metrics.height() + 4);
        if (now.labels.size() != painted.labels.size())
            changed = {QRect(0, 0, int(Width()), int(Height()))};
    }
    for (const QRect &area : std::as_const(changed))
        RefreshRect(area);
}

void Clock1::Event_Open()
{
    setTop(40);
    setLeft(565);
}

void Clock1::Event_Paint(QPainter &g)
{
    const ClockFace::Face face = currentFace();
    painted = face;

    // The hand ends are whole pixels worked out for an unsmoothed pen; smoothing would
    // smear them over their neighbours.
    g.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(ClockFace::penColour);
    pen.setWidth(ClockFace::penWidth);
    g.setPen(pen);
    g.setBrush(Qt::NoBrush);

    g.drawEllipse(face.dial);
    for (const ClockFace::Label &label : face.labels)
        g.drawText(label.position, label.text);
    for (const QLine &line : face.lines)
        g.drawLine(line);
}

void Clock1::showAgain()
{
    if (!Application::isQuitting())
        instance().Show();
}
