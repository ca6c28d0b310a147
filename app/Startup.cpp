#include "app/Startup.h"

#include "app/App.h"
#include "shared/Menu.h"
#include "app/ShortcutFilter.h"
#include "platform/model/FileTypes.h"
#include "editor/TextWindow.h"
#include "platform/CaretRest.h"
#include "platform/Failure.h"
#include "platform/FontMap.h"
#include "platform/QuitRequests.h"
#include "platform/Services.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QTimer>
#include <QWindow>
#include <cstdio>

namespace Startup {

void InitFileTypes() { FileTypes::Initialize(); }

void NewAppInstance()
{
    new App;
    Menu::instance();
}

void ApplicationAddMenuHandlers()
{
    static const MenuHandlerRow<App> rows[] = {
        {"DoURL", &App::DoURL_Action},
        {"Expower", &App::Expower_Action},
        {"iTunesTOP25", &App::iTunesTOP25_Action},
        {"mnuNEXT", &App::mnuNEXT_Action},
        {"mnuApple", &App::mnuApple_Action},
        {"mnuSTOP", &App::mnuSTOP_Action},
    };
    App::instance().menuHandlers().addAll(App::instance(), rows);
}

void EarlyStartup()
{
    FontMap::installSubstitutions();
    InitFileTypes();
    NewAppInstance();
    ShortcutFilter::install();
    // After the shortcut filter, so it sees the keys that filter takes.
    CaretRest::install();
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
    // Running as root, the web engine's sandbox cannot start.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

bool quitOnRequest()
{
    bool ending = true;
    Dispatch::guarded([&] {
        App &app = App::instance();
        app.Quit();
        // A sequence that went through, or one already asking, goes on quitting.
        ending = app.isQuitting();
    });
    return ending;
}

void receiveHandedFiles(const QStringList &files)
{
    if (!App::exists())
        return;
    if (files.isEmpty()) {
        auto &window = TextWindow::instance();
        window.raise();
        window.activateWindow();
        return;
    }
    for (const QString &file : files)
        Dispatch::guarded([&] { App::instance().Event_OpenDocument(file); });
}

namespace {

class QuietSpeech : public Speech
{
public:
    void speak(const QString &, Voice) override {}
};

bool allShownWindowsExposed()
{
    for (QWindow *window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->isExposed())
            return false;
    return true;
}

// Reports once every start-up window is on screen and the event loop has nothing left to do.
void reportWhenSettled()
{
    QTimer::singleShot(0, [] {
        if (!allShownWindowsExposed()) {
            QTimer::singleShot(1, reportWhenSettled);
            return;
        }
        std::printf("startup-done %lld\n", static_cast<long long>(QDateTime::currentMSecsSinceEpoch()));
        std::fflush(stdout);
        QCoreApplication::exit(0);
    });
}

} // namespace

int run(QCoreApplication &application, const Options &options)
{
    Q_UNUSED(application);
    if (!options.speech)
        Services::setSpeech(std::make_unique<QuietSpeech>());
    // The program decides itself when to end: its quit sequence asks every document first.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    try {
        EarlyStartup();
        LateStartup();
    } catch (const std::exception &e) {
        Dispatch::unhandledFailure(QString::fromUtf8(e.what()));
        return 1;
    }
    QObject::connect(qGuiApp, &QGuiApplication::lastWindowClosed, qGuiApp, [] {
        Dispatch::guarded([] { App::instance().Quit(); });
    });
    // A signal or the session's logout quits as File > Quit does, questions and all.
    QuitRequests::install(quitOnRequest);
    if (!options.files.isEmpty())
        QTimer::singleShot(0, [files = options.files] { receiveHandedFiles(files); });
    if (options.startupProbe)
        reportWhenSettled();
    return QCoreApplication::exec();
}

} // namespace Startup
