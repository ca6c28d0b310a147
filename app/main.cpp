/*
 * Starts the editor. It prepares the process and takes the names given after a double dash before
 * the application object sees the arguments. It then builds the application and parses help, the
 * file arguments, --no-speech and --startup-probe into Startup::Options. Unless the run is a
 * probe, a SingleInstance either hands the files to a running instance and exits with 0, or fails,
 * prints why and exits with 1, or lets start-up go on. Startup::run then drives the application.
 */
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "platform/Toolkit.h"

#include <QGuiApplication>

#include <QCommandLineParser>

#include <cstdio>

int main(int argc, char *argv[])
{
    Startup::prepareProcess();
    // Before the application object, which takes out and acts on the toolkit's own options.
    const QList<QByteArray> namesAfterDashes = Startup::takeNamesAfterDashes(argc, argv);
    const auto application = Toolkit::makeApplication(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vede"));
    // No display name: the toolkit would add it to every window's title, and each window shows
    // exactly the title its design gives.

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Virid-TEXT VEDE text editor"));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("files"), QStringLiteral("Text files to open."), QStringLiteral("[files...]"));
    const QCommandLineOption quiet(QStringLiteral("no-speech"), QStringLiteral("Speak nothing."));
    const QCommandLineOption probe(QStringLiteral("startup-probe"),
                                   QStringLiteral("Print the moment start-up is done (ms since the epoch) and quit."));
    parser.addOption(quiet);
    parser.addOption(probe);
    parser.process(*application);

    Startup::Options options;
    // Files named on the command line come first, followed by those after the double dash taken
    // before the application existed.
    options.files = Startup::namesOnCommandLine(argc, argv, parser.positionalArguments()) + namesAfterDashes;
    options.speech = !parser.isSet(quiet);
    options.startupProbe = parser.isSet(probe);

    SingleInstance single(SingleInstance::defaultServerName());
    // A probe skips the single-instance check, so it still starts and measures while another
    // instance is running.
    if (!options.startupProbe) {
        const SingleInstance::Start started = single.start(options.files, Startup::receiveHandedFiles);
        if (started.role == SingleInstance::Start::Handed)
            return 0;
        if (started.role == SingleInstance::Start::Failed) {
            std::fprintf(stderr, "%s\n", qPrintable(started.failure));
            return 1;
        }
    }
    return Startup::run(*application, options);
}
