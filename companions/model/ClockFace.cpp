#include "companions/model/ClockFace.h"

#include "platform/model/Convert.h"

#include <cmath>

namespace ClockFace {

namespace {

// The clock's own rounded constants, not M_PI: the hand ends land on the pixels they
// give (minute 0 ends at x 79, not 80).
constexpr double pi = 3.141593;
constexpr double quarterTurn = 1.5707965;

QPoint handEnd(double angle, int length)
{
    const double x = std::cos(angle) * length + pivot.x();
    const double y = std::sin(angle) * length + pivot.y();
    return {Convert::toInt32(x), Convert::toInt32(y)};
}

} // namespace

QPoint minuteHandEnd(int minute)
{
    const double angle = minute * pi / 30 - quarterTurn;
    return handEnd(angle, minuteHandLength);
}

QPoint hourHandEnd(int hour, int minute)
{
    const int hourDegrees = hour * 30;
    const double angle = (minute * 0.5 + hourDegrees) * pi / 180 - quarterTurn;
    return handEnd(angle, hourHandLength);
}

QString caption(const QString &shortDate, const QString &shortTime)
{
    return shortDate + QStringLiteral("  ") + shortTime;
}

Face face(int hour, int minute, const QString &shortDate, const QString &shortTime)
{
    const int cx = pivot.x();
    const int cy = pivot.y();
    const QPoint minuteEnd = minuteHandEnd(minute);
    const QPoint hourEnd = hourHandEnd(hour, minute);
    const QPoint above{cx, cy - 1};
    const QPoint left{cx - 1, cy};

    Face result;
    result.dial = dial;
    result.labels = {
        {QStringLiteral("IX"), {cx - 45, cy + 3}},
        {QStringLiteral("III"), {cx + 40, cy + 3}},
        {QStringLiteral("XII"), {cx - 5, cy - 37}},
        {QStringLiteral("VI"), {cx - 3, cy + 45}},
        {caption(shortDate, shortTime), captionPosition},
    };
    // Each hand is two lines, one from just above the pivot and one from just left of it.
    result.lines = {
        QLine(above, minuteEnd),
        QLine(left, minuteEnd),
        QLine(above, hourEnd),
        QLine(left, hourEnd),
    };
    return result;
}

} // namespace ClockFace
