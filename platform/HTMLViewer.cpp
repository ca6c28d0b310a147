#include "platform/HTMLViewer.h"

#include "platform/PlatformLog.h"
#include "platform/Window.h"
#include "platform/model/SystemNames.h"
#include "platform/web/WebPane.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QList>
#include <QOpenGLContext>
#include <QWidget>

// The toolkit's own hook for the context every GL context of the program shares with; it makes
// one at start only when asked before the application object, which would load the GL driver
// (and on a machine without a GPU its rendering threads) at every start.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The engine shares textures with the view through this context; made with the first viewer,
// before the engine's libraries load, and kept until the end as the engine is.
void shareGLContexts()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext(QCoreApplication::instance());
    context->setFormat(QSurfaceFormat::defaultFormat());
    if (!context->create())
        qCInfo(lcPlatform, "web viewer: no GL context; the engine draws in software");
    qt_gl_set_global_share_context(context);
}

// The module is loaded once and never unloaded: the engine it brings lives until the end.
MakeWebPaneFunction paneMaker()
{
    static const MakeWebPaneFunction make = []() -> MakeWebPaneFunction {
        shareGLContexts();
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/" VEDE_WEB_MODULE));
        auto found = reinterpret_cast<MakeWebPaneFunction>(module.resolve(MakeWebPaneSymbol));
        if (!found) {
            // The toolkit's reason names the module's file: quoted whole.
            qCWarning(lcPlatform, "web viewer unavailable: %s",
                      qPrintable(SystemNames::quoted(module.errorString())));
        }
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
