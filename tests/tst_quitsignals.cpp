/*
 * Starts the program as a separate process and drives it through text commands and the lines it
 * prints, to check how it answers quit signals. Each test waits for the marker line of one step
 * (ready, typed, modal, woken, text) before it sends the next command or signal, so the steps
 * happen in order. init gives every test a fresh runtime folder and a fresh temp folder. The first
 * test checks that a signal with unsaved text raises a question that Cancel dismisses. The second
 * checks that with nothing unsaved, the program ends along with the recorder it started.
 */
#include "support/DrivenProgram.h"
#include "support/EventLoop.h"
#include "support/Programs.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <unistd.h>

class TestQuitSignals : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void signalAsksAndCancelKeepsTheText_data();
    void signalAsksAndCancelKeepsTheText();
    void signalDuringRecordingLeavesNoRecorder();

private:
    // Runtime folder passed to the program; the recording's pid note is read from here. Owner-only
    // permissions are set on it in init.
    std::unique_ptr<QTemporaryDir> runtime;
    std::unique_ptr<QTemporaryDir> temp;
};

void TestQuitSignals::init()
{
    runtime = std::make_unique<QTemporaryDir>();
    temp = std::make_unique<QTemporaryDir>();
    QVERIFY(runtime->isValid() && temp->isValid());
    // Limits the folder to its owner (read, write and search) before the program is given it.
    QVERIFY(QFile::setPermissions(runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestQuitSignals::signalAsksAndCancelKeepsTheText_data()
{
    QTest::addColumn<int>("number");
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGINT") << int(SIGINT);
    QTest::newRow("SIGHUP") << int(SIGHUP);
}

void TestQuitSignals::signalAsksAndCancelKeepsTheText()
{
    QFETCH(int, number);
    DrivenProgram program(runtime->path(), temp->path());
    QVERIFY(waitUntil([&] { return program.find("ready") >= 0; }));
    program.send(QStringLiteral("type unsaved words"));
    QVERIFY(waitUntil([&] { return program.find("typed") >= 0; }));

    // The signal asks about the changed document, as File > Quit does.
    program.signal(number);
    QVERIFY(waitUntil([&] { return program.find("modal ") >= 0; }));
    // find gives the index in lines of the first matching printed line, or -1; this keeps the full
    // question so a failure can print it.
    const QString question = program.lines[program.find("modal ")];
    QVERIFY2(question.contains(QLatin1String("Cancel")), qPrintable(question));
    QVERIFY(waitUntil([&] { return program.find("woken") >= 0; }));

    // A second signal while the question is up neither ends the program nor asks again: once the
    // program has read it and run what it queued, no other question has come up.
    program.signal(number);
    // Searching past the first "woken" waits for a second one, showing the program has read the
    // second signal.
    QVERIFY(waitUntil([&] { return program.find("woken", program.find("woken") + 1) >= 0; }));
    program.send(QStringLiteral("text"));
    QVERIFY(waitUntil([&] { return program.find("text ") >= 0; }));
    QVERIFY(program.running());
    // No second "modal " line after the first: the repeated signal raised no new question.
    QCOMPARE(program.find("modal ", program.find("modal ") + 1), -1);

    program.send(QStringLiteral("click Cancel"));
    QVERIFY(waitUntil([&] { return program.find("modal-gone") >= 0; }));
    // Only lines printed after this count, so the earlier "text " reply is not found again.
    const qsizetype asked = program.lines.size();
    program.send(QStringLiteral("text"));
    QVERIFY(waitUntil([&] { return program.find("text ", asked) >= 0; }));
    // Still running, the text as typed.
    QVERIFY(program.running());
    QCOMPARE(program.lines[program.find("text ", asked)], QStringLiteral("text unsaved words"));

    // Asked again, "Don't" save lets it end as a quit does: normally, status 0.
    const qsizetype before = program.lines.size();
    // SIGTERM whatever the row, so every row ends the same way and exits with status 0.
    program.signal(SIGTERM);
    QVERIFY(waitUntil([&] { return program.find("modal ", before) >= 0; }));
    program.send(QStringLiteral("click Don't"));
    QVERIFY(program.process.waitForFinished(hangGuardMs));
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 0);
}

void TestQuitSignals::signalDuringRecordingLeavesNoRecorder()
{
    // A recorder that runs until it is told to stop.
    QTemporaryDir bin;
    QTemporaryDir home;
    // Fake recorder put first on PATH: it takes its last argument, creates that file empty, exits
    // 0 on TERM or INT and otherwise sleeps forever.
    QVERIFY(writeExecutable(bin.filePath(QStringLiteral("parecord")),
                            "#!/bin/sh\n"
                            "for last; do :; done\n"
                            ": > \"$last\"\n"
                            "trap 'exit 0' TERM INT\n"
                            "while :; do sleep 0.1; done\n"));
    DrivenProgram program(runtime->path(), temp->path(),
                          {QStringLiteral("PATH=") + bin.path() + QLatin1Char(':') + qEnvironmentVariable("PATH"),
                           QStringLiteral("HOME=") + home.path()});
    QVERIFY(waitUntil([&] { return program.find("ready") >= 0; }));
    program.send(QStringLiteral("trigger RAVIR"));
    QVERIFY(waitUntil([&] { return program.find("triggered") >= 0; }));
    program.send(QStringLiteral("click REC"));
    QVERIFY(waitUntil([&] { return program.find("clicked") >= 0; }));

    // The program writes the recorder's pid to vede-recording-<uid>.pid in the runtime folder; the
    // test waits until it holds a positive number.
    const QString note = QDir(runtime->path()).filePath(QStringLiteral("vede-recording-%1.pid").arg(::getuid()));
    QVERIFY(waitUntil([&] { return readAll(note).trimmed().toLongLong() > 0; }));
    const qint64 recorder = readAll(note).trimmed().toLongLong();
    // If a check fails before the end, the guard still kills the recorder so it does not outlive
    // the test.
    auto cleanup = qScopeGuard([recorder] {
        if (!processGone(recorder))
            ::kill(pid_t(recorder), SIGKILL);
    });
    QVERIFY(!processGone(recorder));

    // Nothing unsaved: the program ends, and the recording with it.
    program.signal(SIGTERM);
    QVERIFY(program.process.waitForFinished(hangGuardMs));
    QCOMPARE(program.process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.process.exitCode(), 0);
    // The recorder ends after the program, so this waits for it rather than checking at once.
    QVERIFY(waitUntil([&] { return processGone(recorder); }));
}

QTEST_GUILESS_MAIN(TestQuitSignals)
#include "tst_quitsignals.moc"
