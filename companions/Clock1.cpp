#include "companions/Clock1.h"

#include "app/App.h"
#include "companions/model/ClockFace.h"
#include "platform/Services.h"

#include <QPainter>

void Clock1::Layout() { applyDesign(Clock1Design); }

void Clock1::CreateControls() { CreateControls0(); }

void Clock1::CreateControls0()
{
    auto &timer = createControl<Timer>(Clock1Design.control(QStringLiteral("Timer1")));
    timer.Action = [this](Timer &t) { Timer1_Action(t); };
}

void Clock1::Timer1_Action(Timer &) { Refresh(true); }

void Clock1::Event_Open()
{
    setTop(40);
    setLeft(565);
}

void Clock1::Event_Paint(QPainter &g)
{
    const ClockReading now = Services::clock().now();
    const QTime time = now.local.time();
    const ClockFace::Face face =
        ClockFace::face(time.hour(), time.minute(), now.shortDate, now.shortTime);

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
    if (!App::instance().isQuitting())
        instance().Show();
}
