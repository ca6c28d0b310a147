#include "platform/HTMLViewer.h"

#include "platform/ControlHelpers.h"

using namespace ControlHelpers;

HTMLViewer::HTMLViewer(::Window &window) : Control(window, Kind)
{
    auto *view = new QWidget;
    view->setAutoFillBackground(true);
    setPaletteColour(view, QPalette::Window, Qt::white);
    setView(view);
}

void HTMLViewer::LoadURL(const QString &address)
{
    url = address;
    if (load)
        load(address);
}

void HTMLViewer::setLoader(std::function<void(const QString &)> loader) { load = std::move(loader); }
