/*
 * Gives the current local date and time in the system locale's short forms, with seconds stripped
 * from the time.
 */
#include "platform/SystemClock.h"

#include <QLocale>
#include <QRegularExpression>

QString SystemClock::shortTimeFormat(const QLocale &locale)
{
    // An optional colon or dot and its run of s: "HH:mm:ss" becomes "HH:mm".
    static const QRegularExpression seconds(QStringLiteral("[:.]?s+"));
    QString format = locale.timeFormat(QLocale::ShortFormat);
    format.remove(seconds);
    return format;
}

ClockReading SystemClock::now()
{
    ClockReading reading;
    reading.local = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    reading.shortDate = locale.toString(reading.local.date(), QLocale::ShortFormat);
    reading.shortTime = locale.toString(reading.local.time(), shortTimeFormat(locale));
    return reading;
}
