#pragma once

#include "platform/Services.h"

// The system's wall clock, with the short date and time forms of the user's locale.
class SystemClock : public Clock
{
public:
    ClockReading now() override;
};
