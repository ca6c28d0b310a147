#include "platform/SystemClock.h"

#include <QLocale>

ClockReading SystemClock::now()
{
    ClockReading reading;
    reading.local = QDateTime::currentDateTime();
    const QLocale locale = QLocale::system();
    reading.shortDate = locale.toString(reading.local.date(), QLocale::ShortFormat);
    reading.shortTime = locale.toString(reading.local.time(), QLocale::ShortFormat);
    return reading;
}
