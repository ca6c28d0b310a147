#include "companions/CatWindow.h"

#include "app/App.h"
#include "app/BundleResources.h"

void CatWindow::Layout()
{
    if (const QImage *face = deraziv())
        setBackdrop(*face);
    applyDesign(CatWindowDesign);
}

void CatWindow::Event_Open()
{
    auto &self = CatWindow::instance();
    self.setTop(245);
    self.setLeft(640);
}

void CatWindow::showAgain()
{
    if (!App::instance().isQuitting())
        instance().Show();
}
