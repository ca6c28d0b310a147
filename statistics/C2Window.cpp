#include "statistics/C2Window.h"

#include "app/App.h"
#include "companions/Companions.h"

void C2Window::Layout() { applyDesign(C2WindowDesign); }

void C2Window::Event_Open()
{
    Companions::putAway();
    setTop(45);
    setLeft(10);
    App::instance().C2Win = true;
}

void C2Window::Event_Close()
{
    App::instance().C2Win = false;
    Companions::bringBack();
}
