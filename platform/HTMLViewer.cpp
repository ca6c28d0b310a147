#include "platform/HTMLViewer.h"

#include "platform/ControlHelpers.h"

#include <QWebEnginePage>
#include <QWebEngineView>

using namespace ControlHelpers;

HTMLViewer::HTMLViewer(::Window &window) : Control(window, Kind)
{
    view = new QWebEngineView;
    // Blank until a page is loaded, as a new viewer shows nothing.
    view->page()->setBackgroundColor(Qt::white);
    connect(view, &QWebEngineView::loadFinished, this, &HTMLViewer::loadFinished);
    setView(view);
}

void HTMLViewer::LoadURL(const QString &text)
{
    typed = text;
    if (text.trimmed().isEmpty())
        return;
    view->load(QUrl::fromUserInput(text));
}
