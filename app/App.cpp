#include "app/App.h"

#include "platform/Failure.h"

#include <QCoreApplication>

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

void App::Event_Activate() {}

void App::Event_EnableMenuItems() {}

void App::Event_Close() {}

void App::Event_OpenDocument(const QString &) {}

void App::Event_Open() {}

bool App::DoURL_Action() { return false; }

bool App::Expower_Action() { return false; }

bool App::iTunesTOP25_Action() { return true; }

bool App::mnuNEXT_Action() { return true; }

bool App::mnuApple_Action() { return true; }

bool App::mnuSTOP_Action() { return true; }

void App::Quit() { QCoreApplication::quit(); }
