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
#include "platform/model/SystemNames.h"

#include <QGuiApplication>
#include <QDateTime>
#include <QFile>
#include <QLoggingCategory>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <cstring>

namespace {

Q_LOGGING_CATEGORY(lcStartup, "vede.startup")

} // namespace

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

QList<QByteArray> takeNamesAfterDashes(int &argc, char **argv)
{
    QList<QByteArray> names;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") != 0)
            continue;
        for (int j = i + 1; j < argc; ++j)
            names << QByteArray(argv[j]);
        argc = i;
        argv[i] = nullptr;
        break;
    }
    return names;
}

QList<QByteArray> namesOnCommandLine(int argc, const char *const *argv, const QStringList &positional)
{
    // The positional arguments are the last arguments whose text they are, in order: matched
    // from the end, an option (which starts with "-") is never taken for a name.
    QList<QByteArray> names(positional.size());
    qsizetype next = positional.size() - 1;
    for (int i = argc - 1; i >= 1 && next >= 0; --i) {
        const QByteArray argument(argv[i]);
        if (QFile::decodeName(argument) == positional[next])
            names[next--] = argument;
    }
    return names;
}

void receiveHandedFiles(const QList<QByteArray> &names)
{
    if (!App::exists())
        return;
    if (names.isEmpty()) {
        auto &window = TextWindow::instance();
        window.raise();
        window.activateWindow();
        return;
    }
    for (const QByteArray &name : names) {
        if (SystemNames::carriesWhole(name)) {
            Dispatch::guarded([&] { App::instance().Event_OpenDocument(QFile::decodeName(name)); });
            continue;
        }
        // Its text would name another file, or none: the file the name names is not opened,
        // and no other file in its place.
        const QString shown = SystemNames::quoted(name);
        qCWarning(lcStartup).noquote() << QStringLiteral("cannot open %1: a name the toolkit cannot carry whole").arg(shown);
        Dispatch::guarded([&] {
            Services::dialogs().warning(
                QStringLiteral("「%1」は、この名前のままでは扱えない文字を含むため、開けませんでした。").arg(shown));
        });
    }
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
        QTimer::singleShot(0, [names = options.files] { receiveHandedFiles(names); });
    if (options.startupProbe)
        reportWhenSettled();
    return QCoreApplication::exec();
}

} // namespace Startup
