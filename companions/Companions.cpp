/*
 * Forwards each companion call to the clock's and the cat's own close or show, the clock first in
 * both pairs.
 */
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

void putCatAway() { CatWindow::closeIfOpen(); }

void bringCatBack() { CatWindow::showAgain(); }

} // namespace Companions
