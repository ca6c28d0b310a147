#pragma once

#include "companions/model/ClockFace.h"
#include "platform/WindowTimer.h"
#include "platform/Window.h"

// The analog clock: a dial with four numerals, a minute and an hour hand and the short date
// and time below, drawn afresh from the clock service at every paint; its timer looks once a
// second and repaints only the hands and caption that changed, when they changed.
// App.ClkWin() is whether it is open.
class Clock1 : public WindowClass<Clock1>
{
    Q_OBJECT

public:
    void Layout() override;
    void CreateControls() override;
    void CreateControls0();

    Timer &Timer1() const { return control<Timer>(QStringLiteral("Timer1")); }

    void Timer1_Action(Timer &timer);
    void Event_Open() override;
    void Event_Paint(QPainter &g) override;

    // Shows the clock again after another tool hid it; nothing while the program quits.
    static void showAgain();

private:
    ClockFace::Face currentFace() const;
    ClockFace::Face painted;   // what the last paint drew
};

extern const WindowDesign Clock1Design;
