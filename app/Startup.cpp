#include "app/Startup.h"

#include "app/App.h"
#include "app/ShortcutFilter.h"
#include "app/model/FileTypes.h"
#include "editor/TextWindow.h"
#include "platform/Failure.h"
#include "platform/FontMap.h"

#include <QApplication>
#include <QTimer>

namespace Startup {

void InitFileTypes() { FileTypes::Initialize(); }

void NewAppInstance()
{
    auto *app = new App;
    app->Constructor();
}

void ApplicationAddMenuHandlers()
{
    auto &table = App::instance().menuHandlers();
    table.add(QStringLiteral("DoURL"), [] { return App::instance().DoURL_Action(); });
    table.add(QStringLiteral("Expower"), [] { return App::instance().Expower_Action(); });
    table.add(QStringLiteral("iTunesTOP25"), [] { return App::instance().iTunesTOP25_Action(); });
    table.add(QStringLiteral("mnuNEXT"), [] { return App::instance().mnuNEXT_Action(); });
    table.add(QStringLiteral("mnuApple"), [] { return App::instance().mnuApple_Action(); });
    table.add(QStringLiteral("mnuSTOP"), [] { return App::instance().mnuSTOP_Action(); });
}

void EarlyStartup()
{
    InitFileTypes();
    NewAppInstance();
    ShortcutFilter::install();
    ApplicationAddMenuHandlers();
}

void MakeDefaultView() { TextWindow::instance(); }

void LateStartup()
{
    MakeDefaultView();
    Dispatch::catchAll([] { App::instance().Event_Open(); });
}

void prepareProcess()
{
    // The web viewer's engine needs a shared GL context made before the QApplication.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

int run(QApplication &application)
{
    Q_UNUSED(application);
    FontMap::installSubstitutions();
    try {
        EarlyStartup();
        LateStartup();
    } catch (const std::exception &e) {
        Dispatch::unhandledFailure(QString::fromUtf8(e.what()));
        return 1;
    }
    return QApplication::exec();
}

} // namespace Startup
