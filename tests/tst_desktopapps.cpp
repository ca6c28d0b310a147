/*
 * Tests the launcher that turns an application name into a program to start. LauncherTable::find
 * resolves names, and DesktopLauncher::launch starts the first installed program the table lists
 * for that name, in the table's own order. Each launch test writes small shell scripts into a
 * temporary bin folder, hands that folder to ScopedPath, and reads the log the scripts append to.
 * A missing program must give a warning and start nothing. The last test checks only the fake
 * launcher that ScopedFakes puts behind Services::launcher().
 */
#include "platform/DesktopLauncher.h"
#include "platform/LauncherTable.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Programs that only note how they were started.
void installFakes(const QString &bin, const QString &log, const QStringList &names)
{
    for (const QString &name : names)
        QVERIFY(writeExecutable(QDir(bin).filePath(name),
                        QStringLiteral("#!/bin/sh\necho \"${0##*/} $*\" >> '%1'\n").arg(log).toUtf8()));
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT

private slots:
    void tableNamesTheSixApplications_data();
    void tableNamesTheSixApplications();
    void startsFirstInstalledChoice_data();
    void startsFirstInstalledChoice();
    void missingProgramIsReported_data();
    void missingProgramIsReported();
    void fakeRecordsNames();
};

// Each row pairs the name asked with the entry the table should give, where an empty entry means
// no match is expected.
void TestLauncher::tableNamesTheSixApplications_data()
{
    QTest::addColumn<QString>("asked");
    QTest::addColumn<QString>("entry");
    QTest::newRow("R") << "R.app" << "R.app";
    QTest::newRow("Safari") << "Safari.app" << "Safari.app";
    QTest::newRow("Mail") << "Mail.app" << "Mail.app";
    QTest::newRow("Pages") << "Pages.app" << "Pages.app";
    QTest::newRow("Numbers") << "Numbers.app" << "Numbers.app";
    QTest::newRow("Keynote") << "Keynote.app" << "Keynote.app";
    // The lookup trims the spaces, ignores case and adds the missing ".app", so " safari " finds
    // Safari.app.
    QTest::newRow("without .app, other case") << " safari " << "Safari.app";
    QTest::newRow("unknown") << "Photoshop.app" << "";
}

void TestLauncher::tableNamesTheSixApplications()
{
    QFETCH(QString, asked);
    QFETCH(QString, entry);
    const LaunchEntry *found = LauncherTable::find(asked);
    if (entry.isEmpty()) {
        QVERIFY(!found);
        return;
    }
    QVERIFY(found);
    QCOMPARE(found->appName, entry);
    // Every entry that is found has at least one program to try.
    QVERIFY(!found->choices.isEmpty());
}

void TestLauncher::startsFirstInstalledChoice_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("started");
    // Several rows install more than one candidate and expect the first the table names, whatever
    // the order of the installed list. Here sensible-browser wins over firefox, and in the last R
    // row x-terminal-emulator wins over xterm. R is not started alone but through a terminal with
    // -e R.
    QTest::newRow("browser") << "Safari.app" << QStringList{"sensible-browser", "firefox"} << "sensible-browser ";
    QTest::newRow("other browser") << "Safari.app" << QStringList{"firefox", "chromium"} << "firefox ";
    QTest::newRow("mail") << "Mail.app" << QStringList{"xdg-email", "thunderbird"} << "xdg-email mailto:";
    QTest::newRow("mail program") << "Mail.app" << QStringList{"evolution"} << "evolution ";
    QTest::newRow("word processor") << "Pages.app" << QStringList{"libreoffice"} << "libreoffice --writer";
    QTest::newRow("spreadsheet") << "Numbers.app" << QStringList{"soffice"} << "soffice --calc";
    QTest::newRow("presentation") << "Keynote.app" << QStringList{"libreoffice", "soffice"} << "libreoffice --impress";
    QTest::newRow("R in a terminal") << "R.app" << QStringList{"R", "xterm"} << "xterm -e R";
    QTest::newRow("R in the desktop terminal") << "R.app" << QStringList{"R", "x-terminal-emulator", "xterm"}
                                               << "x-terminal-emulator -e R";
}

void TestLauncher::startsFirstInstalledChoice()
{
    QFETCH(QString, app);
    QFETCH(QStringList, installed);
    QFETCH(QString, started);
    QTemporaryDir bin;
    // The log is kept apart from the folder the fakes are found in.
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("log"));
    installFakes(bin.path(), log, installed);
    ScopedPath path(bin.path());
    DesktopLauncher launcher;
    QVERIFY(launcher.launch(app));
    // Started detached: the call has returned; the program notes its start when it runs.
    QVERIFY(waitUntil([&] { return readText(log).endsWith(QLatin1Char('\n')); }));
    // The log must hold exactly one line, so exactly one program ran, and it ran once, with these
    // arguments.
    QCOMPARE(readText(log), started + QLatin1Char('\n'));
}

void TestLauncher::missingProgramIsReported_data()
{
    QTest::addColumn<QString>("app");
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("report");
    // The reports name the application and the first program missing. With a terminal present but
    // no R, R itself is reported. With R present but no terminal, the first terminal choice is
    // reported.
    QTest::newRow("no browser") << "Safari.app" << QStringList{} << "cannot start Safari.app: none of sensible-browser";
    QTest::newRow("no office suite") << "Keynote.app" << QStringList{"firefox"} << "cannot start Keynote.app: none of libreoffice";
    QTest::newRow("terminal without R") << "R.app" << QStringList{"xterm"} << "cannot start R.app: R is not installed";
    QTest::newRow("R without terminal") << "R.app" << QStringList{"R"} << "cannot start R.app: none of x-terminal-emulator";
    QTest::newRow("unknown") << "Photoshop.app" << QStringList{} << "no program is known for Photoshop.app";
}

void TestLauncher::missingProgramIsReported()
{
    QFETCH(QString, app);
    QFETCH(QStringList, installed);
    QFETCH(QString, report);
    QTemporaryDir bin;
    QTemporaryDir logs;
    const QString log = logs.filePath(QStringLiteral("log"));
    installFakes(bin.path(), log, installed);
    ScopedPath path(bin.path());
    // The report is escaped to match literally, and the pattern is not anchored, so it may sit
    // inside a longer warning. QtTest fails the test if the expected warning never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(report)));
    DesktopLauncher launcher;
    QVERIFY(!launcher.launch(app));
    // Nothing else happened.
    QVERIFY(!QFile::exists(log));
}

// The fake returns its answer field, which is true until it is set here. It records every name
// asked, including ones it refused.
void TestLauncher::fakeRecordsNames()
{
    ScopedFakes fakes;
    QVERIFY(Services::launcher().launch(QStringLiteral("Safari.app")));
    fakes.launcher->answer = false;
    QVERIFY(!Services::launcher().launch(QStringLiteral("R.app")));
    QCOMPARE(fakes.launcher->launched, (QStringList{"Safari.app", "R.app"}));
}

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_desktopapps.moc"
