#include "companions/Clock1.h"

#include "app/App.h"

void Clock1::Layout() { applyDesign(Clock1Design); }

void Clock1::Event_Open()
{
    setTop(40);
    setLeft(565);
    App::instance().ClkWin = true;
}

void Clock1::Event_Close() { App::instance().ClkWin = false; }

void Clock1::showAgain()
{
    if (!App::instance().isQuitting())
        instance().Show();
}
