#pragma once

#include "platform/Services.h"

class QLocale;

// The system's wall clock, with the short date and time forms of the user's locale.
class SystemClock : public Clock
{
public:
    ClockReading now() override;

    // The locale's short time form without seconds: some locales (the C locale among them)
    // put seconds in their short form, too long for the clock's caption.
    static QString shortTimeFormat(const QLocale &locale);
};
