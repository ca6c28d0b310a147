#include "companions/Companions.h"

#include "companions/CatWindow.h"
#include "companions/Clock1.h"

namespace Companions {

void putAway()
{
    Clock1::closeIfOpen();
    CatWindow::closeIfOpen();
}

void bringBack()
{
    Clock1::showAgain();
    CatWindow::showAgain();
}

} // namespace Companions
