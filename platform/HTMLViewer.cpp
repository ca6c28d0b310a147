#include "platform/HTMLViewer.h"

#include "platform/PlatformLog.h"
#include "platform/Window.h"
#include "platform/web/WebPane.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QList>
#include <QWidget>

namespace {

// The engine needs a GL context shared from before the application object is made, and it is
// loaded only later, too late to ask for it itself: every program with viewers asks at load.
void shareGLContexts() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }
Q_CONSTRUCTOR_FUNCTION(shareGLContexts)

// The module is loaded once and never unloaded: the engine it brings lives until the end.
MakeWebPaneFunction paneMaker()
{
    static const MakeWebPaneFunction make = []() -> MakeWebPaneFunction {
        // Without the shared context the engine crashes at its first page.
        if (!QCoreApplication::testAttribute(Qt::AA_ShareOpenGLContexts)) {
            qCWarning(lcPlatform, "web viewer unavailable: GL contexts are not shared");
            return nullptr;
        }
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" VEDE_WEB_MODULE));
        auto found = reinterpret_cast<MakeWebPaneFunction>(module.resolve(MakeWebPaneSymbol));
        if (!found)
            qCWarning(lcPlatform, "web viewer unavailable: %s", qPrintable(module.errorString()));
        return found;
    }();
    return make;
}

QList<HTMLViewer *> &liveViewers()
{
    static QList<HTMLViewer *> viewers;
    return viewers;
}

} // namespace

HTMLViewer::HTMLViewer(::Window &window) : Control(window, Kind)
{
    liveViewers().append(this);
    if (MakeWebPaneFunction make = paneMaker()) {
        pane = make();
        paneWidget = pane->widget();
        pane->onLoadFinished([this](bool ok) { emit loadFinished(ok); });
        setView(paneWidget);
    } else {
        setView(new QWidget);
    }
}

HTMLViewer::~HTMLViewer()
{
    liveViewers().removeOne(this);
    // The pane may outlive this control for a moment: it must call nothing here.
    if (paneWidget)
        pane->onLoadFinished(nullptr);
}

void HTMLViewer::LoadURL(const QString &text)
{
    typed = text;
    if (text.trimmed().isEmpty() || !paneWidget)
        return;
    pane->load(QUrl::fromUserInput(text));
}

WebPane *HTMLViewer::paneAround(QWidget *focused)
{
    // The engine puts its focus in a widget inside the pane's.
    for (QWidget *w = focused; w; w = w->parentWidget())
        for (HTMLViewer *viewer : liveViewers())
            if (viewer->paneWidget == w)
                return viewer->pane;
    return nullptr;
}
