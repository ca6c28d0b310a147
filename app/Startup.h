#pragma once

#include <QStringList>

class QCoreApplication;

// The start-up steps, in the order run() takes them. Each is public so tests can stop between
// them.
namespace Startup {

struct Options
{
    QStringList files;          // opened as documents once start-up is done
    bool speech = true;         // false: nothing is spoken
    bool startupProbe = false;  // print when start-up is done and quit
};

void EarlyStartup();               // file types, application object, its menu handlers
void InitFileTypes();
void NewAppInstance();
void ApplicationAddMenuHandlers();
void LateStartup();                // the default document window, then the open event
void MakeDefaultView();

// Process-level setup that must precede the QApplication (attributes, environment).
void prepareProcess();

// Files handed over by a later start, or named on the command line.
void receiveHandedFiles(const QStringList &files);

// A quit asked from outside (a signal, the session's logout): the quit sequence as File > Quit
// runs it. False when the user kept the program.
bool quitOnRequest();

// Full start-up and the event loop; returns the exit status.
int run(QCoreApplication &application, const Options &options = {});

} // namespace Startup
