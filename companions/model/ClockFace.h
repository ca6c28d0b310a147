#pragma once

#include <QColor>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

// The analog clock's face for one reading of the time: what to draw, in drawing order.
// Everything is in window pixels, y growing downwards; the hands turn about `pivot`.
namespace ClockFace {

inline constexpr QPoint pivot{80, 55};
inline constexpr int minuteHandLength = 40;
inline constexpr int hourHandLength = 30;
inline constexpr int penWidth = 2;
inline constexpr QColor penColour{100, 200, 200};
inline constexpr QRect dial{32, 4, 100, 100};   // the dial is the oval inscribed in it
inline constexpr QPoint captionPosition{35, 135};

// A text drawn with its baseline's left end at `position`.
struct Label
{
    QString text;
    QPoint position;
};

struct Face
{
    QRect dial;              // drawn first, as an oval outline
    QList<Label> labels;     // "IX", "III", "XII", "VI", then the date and time caption
    QList<QLine> lines;      // the minute hand's two lines, then the hour hand's two
};

// End of the minute hand for minute 0..59.
QPoint minuteHandEnd(int minute);
// End of the hour hand for hour 0..23 and minute 0..59 (afternoon hours are not reduced).
QPoint hourHandEnd(int hour, int minute);
// The short date, two blanks, the short time.
QString caption(const QString &shortDate, const QString &shortTime);

Face face(int hour, int minute, const QString &shortDate, const QString &shortTime);

} // namespace ClockFace
