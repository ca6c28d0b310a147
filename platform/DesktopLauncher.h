#pragma once

#include "platform/Services.h"

// Starts the desktop program that stands for "open -a <name>.app", detached, through the
// launcher table. What cannot be started is reported on stderr and nothing else happens.
class DesktopLauncher : public AppLauncher
{
public:
    bool launch(const QString &appName) override;
};
