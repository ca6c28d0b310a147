#include "app/App.h"

#include "companions/Companions.h"
#include "editor/TextWindow.h"
#include "editor/model/EncodingChoice.h"
#include "platform/Failure.h"
#include "platform/Services.h"
#include "shared/Application.h"
#include "shared/BundleResources.h"
#include "shared/Launch.h"
#include "shared/Menu.h"
#include "shared/Regression.h"
#include "shared/Sound.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>

namespace {
App *current = nullptr;
} // namespace

App::App()
{
    Q_ASSERT(!current);
    current = this;
}

App::~App()
{
    if (current == this)
        current = nullptr;
}

App &App::instance()
{
    if (!current)
        throw Failure(QStringLiteral("the application object does not exist yet"));
    return *current;
}

bool App::exists() { return current != nullptr; }

// The application's parts the tools reach through shared/.
namespace Application {

bool exists() { return current != nullptr; }

void quit()
{
    if (current)
        current->Quit();
    else
        QCoreApplication::quit();
}

bool isQuitting() { return current && current->isQuitting(); }

bool largeLayout() { return current && current->Msize; }

MenuHandlerTable *menuHandlers() { return current ? &current->menuHandlers() : nullptr; }

void enableMenuItems()
{
    if (current)
        current->Event_EnableMenuItems();
}

} // namespace Application

namespace Shared {

SoundState &sound() { return App::instance().sound; }
Statistics::GraphHandOff &regression() { return App::instance().regression; }
DrawingSize &drawingSize() { return App::instance().drawingSize; }

} // namespace Shared

bool App::CalcWin() const { return Launch::isUp(Launch::Tool::Calculator); }
bool App::ClkWin() const { return Launch::isUp(Launch::Tool::Clock); }
bool App::C2Win() const { return Launch::isUp(Launch::Tool::Statistics); }
bool App::DrawWin() const { return Launch::isUp(Launch::Tool::Drawing); }

void App::Event_EnableMenuItems()
{
    DoURL()->setEnabled(true);
    Expower()->setEnabled(true);
}

void App::Event_Open()
{
    // The table's start-up rows: the synthesizer built, its instrument taken and closed again,
    // then the clock, placed, and the cat.
    Launch::settle(Launch::Launcher::Startup);

    Menu::instance().growFontList();

    auto &document = TextWindow::instance();
    document.setTop(45);
    document.setLeft(60);
    document.setWidth(545);
    document.setHeight(549);

    Msize = true;
    Services::speech().speak(QStringLiteral("Welcome to Virid-TEXT VEDE!"), Voice::Default);
}

void App::Event_Close()
{
    Companions::putAway();
    QCoreApplication::exit(0);
}

void App::Event_OpenDocument(const QString &file)
{
    if (file.isEmpty())
        return;

    // The new window reads the handed file, so its title, file and text agree; a window bound
    // to a file it never read would overwrite that file with nothing on the next save. A path
    // that gave no text (no file to read, or declined) has been dealt with: nothing follows.
    if (!TextWindow::openDocumentWindow(file))
        return;

    const FileChoice choice =
        Services::dialogs().openTextFile(QStringLiteral("accept/all;rtf"), EncodingChoice::forReading());
    const QString &chosen = choice.path;
    if (chosen.isEmpty())
        return;
    const std::optional<TextCodec::Encoding> named = EncodingChoice::readingAt(choice.encoding);

    // The chosen text takes the default window only where nothing can be lost there: no
    // unsaved work and no file of its own, which would be written over with the chosen text
    // on the next save. Otherwise it gets a window of its own.
    auto &defaultWindow = TextWindow::instance();
    if (defaultWindow.binding().isBlank())
        defaultWindow.openFileHere(chosen, named);
    else
        TextWindow::openDocumentWindow(chosen, named);
}

bool App::DoURL_Action()
{
    Launch::open(Launch::Launcher::App, Launch::Tool::Browser);
    return false;
}

bool App::Expower_Action()
{
    // On or off by PowerWin: the switch's steps are the table's.
    Launch::open(Launch::Launcher::CardSwitch, Launch::Tool::Card);
    return false;
}

bool App::iTunesTOP25_Action()
{
    TOP25({});
    return true;
}

bool App::mnuNEXT_Action()
{
    NEXTTRACK({});
    return true;
}

bool App::mnuApple_Action()
{
    Launch::open(Launch::Launcher::App, Launch::Tool::About);
    return true;
}

bool App::mnuSTOP_Action()
{
    STOPMusic({});
    return true;
}

void App::Quit()
{
    if (quitting)
        return;
    quitting = true;

    // Every window's close check runs before any window goes, so a "Cancel" stops the quit
    // with every window as it was. Guarded pointers: a window may go while a prompt waits.
    QList<QPointer<Window>> windows;
    for (Window *window : Window::openWindows())
        windows.append(window);
    for (const QPointer<Window> &window : windows) {
        if (window && window->isOpen() && !window->mayClose(true)) {
            quitting = false;
            return;
        }
    }
    for (const QPointer<Window> &window : windows)
        if (window)
            window->closeAsked();
    Dispatch::catchAll([this] { Event_Close(); });
}
