#include "platform/WindowTimer.h"

#include "platform/Window.h"

Timer::Timer(::Window &window) : Control(window, Kind), ownerWindow(&window)
{
    connect(&ticker, &QTimer::timeout, this, &Timer::periodEnded);
}

void Timer::periodEnded()
{
    if (mode == 1)
        ticker.stop();
    fire(Action, *this);
}

void Timer::raiseOpen()
{
    opened = true;
    update();
}

void Timer::update()
{
    // Without a handler there is nothing to run: no wake-ups at all.
    const bool run = opened && Action && Enabled() && (mode == 1 || mode == 2);
    if (!run) {
        ticker.stop();
        return;
    }
    // A period of 0 would fire on every pass of the event loop.
    ticker.setInterval(int(std::clamp<qint64>(period, 1, std::numeric_limits<int>::max())));
    ticker.setSingleShot(mode == 1);
    ticker.start();
}

void Timer::setMode(qint64 value)
{
    mode = value;
    update();
}

void Timer::setPeriod(qint64 milliseconds)
{
    period = milliseconds;
    update();
}

void Timer::setEnabled(bool on)
{
    Control::setEnabled(on);
    update();
}

void Timer::Reset() { update(); }

void Timer::Tick()
{
    if (!ticker.isActive())
        return;
    // The next period counts from now, as it would after a period that ran out.
    if (mode == 2)
        ticker.start();
    periodEnded();
}
