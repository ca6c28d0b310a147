#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

class QCoreApplication;

// The start-up steps, in the order run() takes them. Each is public so tests can stop between
// them.
namespace Startup {

struct Options
{
    QList<QByteArray> files;    // opened as documents once start-up is done, as the system's bytes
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

// Every argument after the first "--" is a file name, never an option: the toolkit would act on
// one that spells its own (-reverse, -style, -platform). Takes them out of the command line the
// application object will see (argc ends before the "--") and gives them back as the system's
// bytes.
QList<QByteArray> takeNamesAfterDashes(int &argc, char **argv);

// The file names among the command line's arguments, as the system's bytes: the toolkit's
// text for them may not give the bytes back. argc, argv: as the application object left them;
// positional: the parser's positional arguments.
QList<QByteArray> namesOnCommandLine(int argc, const char *const *argv, const QStringList &positional);

// Files handed over by a later start, or named on the command line, as the system's bytes. An
// empty name names nothing; a name the toolkit cannot carry whole is refused with a message.
void receiveHandedFiles(const QList<QByteArray> &names);

// A quit asked from outside (a signal, the session's logout): the quit sequence as File > Quit
// runs it. False when the user kept the program.
bool quitOnRequest();

// Full start-up and the event loop; returns the exit status.
int run(QCoreApplication &application, const Options &options = {});

} // namespace Startup
