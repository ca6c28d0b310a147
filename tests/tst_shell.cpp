#include "platform/ProcessShell.h"
#include "platform/RunnerProcesses.h"
#include "platform/model/ShellWords.h"
#include "platform/model/SystemNames.h"
#include "support/EventLoop.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs the test in a folder of its own, so that stray files would show.
class ScopedCurrentDir
{
public:
    explicit ScopedCurrentDir(const QString &path) : previous(QDir::currentPath()) { QDir::setCurrent(path); }
    ~ScopedCurrentDir() { QDir::setCurrent(previous); }

private:
    QString previous;
};

} // namespace

class TestShell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void shellRunsCommandLine_data();
    void shellRunsCommandLine();
    void shellInputIsEmpty();
    void shellEndsAfterBoundKeepingOutput();
    void shellEndsBackgroundChildrenAtBound();
    void boundEndsACommandThatWouldRunOn_data();
    void boundEndsACommandThatWouldRunOn();
    void endlessOutputIsCut_data();
    void endlessOutputIsCut();
    void toolArgumentsAreNeverInterpreted_data();
    void toolArgumentsAreNeverInterpreted();
    void splitFieldReachesToolAsText();
    void missingToolIsReported();
    void toolEndsAfterBound();
    void pythonResolution_data();
    void pythonResolution();
    void pythonRuns();
    void returnedCommandLeavesNoChildren_data();
    void returnedCommandLeavesNoChildren();

private:
    // The commands run until they end, however slowly the machine starts them; only one that
    // stands still is called hung.
    ProgressWatch watch;
};

void TestShell::initTestCase()
{
    // The commands that run into their bound end it once they have printed what the test
    // watches for, so no command has to print within a few hundred milliseconds.
    QVERIFY(endBoundsOnSignal());
}

void TestShell::shellRunsCommandLine_data()
{
    QTest::addColumn<QString>("commandLine");
    QTest::addColumn<QString>("output");
    QTest::newRow("echo") << "echo hello" << "hello\n";
    QTest::newRow("stderr joins stdout") << "echo out; echo err >&2" << "out\nerr\n";
    QTest::newRow("quotes are the shell's") << "printf '%s|' \"a b\" c" << "a b|c|";
    QTest::newRow("pipe") << "printf 'b\\na\\n' | sort" << "a\nb\n";
    QTest::newRow("Japanese") << "echo 名称未設定" << "名称未設定\n";
    QTest::newRow("no output") << "true" << "";
    QTest::newRow("failing command") << "echo partial; exit 3" << "partial\n";
}

void TestShell::shellRunsCommandLine()
{
    QFETCH(QString, commandLine);
    QFETCH(QString, output);
    ProcessShell shell(untilTheEnd);
    const CommandResult result = shell.run(commandLine);
    QVERIFY(result.started);
    QVERIFY(!result.timedOut);
    QCOMPARE(result.output, output);
}

void TestShell::shellInputIsEmpty()
{
    // Standard input is /dev/null: a command that reads it ends at once instead of waiting.
    ProcessShell shell(untilTheEnd);
    const CommandResult result = shell.run(QStringLiteral("cat; echo done"));
    QVERIFY(!result.timedOut);
    QCOMPARE(result.output, QStringLiteral("done\n"));

    // A missing command is the shell's message, as output.
    const CommandResult missing = shell.run(QStringLiteral("no-such-command-vede"));
    QVERIFY(missing.started);
    QVERIFY(missing.output.contains(QLatin1String("not found")));
}

void TestShell::shellEndsAfterBoundKeepingOutput()
{
    ProcessShell shell(untilTheEnd);
    QTest::ignoreMessage(QtWarningMsg, "/bin/sh still running when its wait was called off; ending it");
    const CommandResult result = shell.run(QStringLiteral("echo before; %1; sleep 30; echo after").arg(reachBound));
    QVERIFY(result.started);
    QVERIFY(result.timedOut);
    QCOMPARE(result.output, QStringLiteral("before\n"));
}

void TestShell::shellEndsBackgroundChildrenAtBound()
{
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    ProcessShell shell(untilTheEnd);
    QTest::ignoreMessage(QtWarningMsg, "/bin/sh still running when its wait was called off; ending it");
    const CommandResult result =
        shell.run(QStringLiteral("sleep 30 & echo $! > '%1'; %2; wait").arg(pidFile, reachBound));
    QVERIFY(result.timedOut);
    QFile file(pidFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const qint64 pid = file.readAll().trimmed().toLongLong();
    QVERIFY(pid > 0);
    // The whole process group was ended, not just the shell.
    QVERIFY(waitUntil([pid] { return processGone(pid); }));
}

void TestShell::boundEndsACommandThatWouldRunOn_data()
{
    QTest::addColumn<bool>("throughShell");
    QTest::newRow("shell") << true;
    QTest::newRow("tool") << false;
}

void TestShell::boundEndsACommandThatWouldRunOn()
{
    // The real bound, with nothing but its own time to end the wait: a command that would run
    // for a minute and then leave a mark is ended at 300 ms, and the run says so. Had it run
    // its course, the run would say it ended by itself and the mark would be there.
    QFETCH(bool, throughShell);
    QTemporaryDir dir;
    const QString mark = dir.filePath(QStringLiteral("ended by itself"));
    const QString script = QStringLiteral("sleep 60; touch '%1'").arg(mark);
    QTest::ignoreMessage(QtWarningMsg, "/bin/sh still running after 300 ms; ending it");
    const CommandResult result = throughShell
        ? ProcessShell(300).run(script)
        : RunnerProcesses(300).run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(result.started);
    QVERIFY(result.timedOut);
    QVERIFY(!QFile::exists(mark));
}

void TestShell::endlessOutputIsCut_data()
{
    QTest::addColumn<bool>("throughShell");
    QTest::newRow("shell") << true;
    QTest::newRow("tool") << false;
}

void TestShell::endlessOutputIsCut()
{
    // `yes` prints without end: the output stops at the limit and the command is ended rather
    // than left filling a pipe. The cut ends it, not the bound: under the sanitizers on a loaded
    // machine 16 MiB can take longer than a minute, so the run here has no bound.
    QFETCH(bool, throughShell);
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    const QString script = QStringLiteral("echo $$ > '%1'; exec yes").arg(pidFile);
    const CommandResult result = throughShell
        ? ProcessShell(untilTheEnd).run(script)
        : RunnerProcesses(untilTheEnd).run(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    QVERIFY(result.started);
    QVERIFY(!result.timedOut);
    const QString cutLine = QStringLiteral("（出力が 16 MiB を超えたため、ここで打ち切りました）\n");
    QCOMPARE(result.cutNote, cutLine);
    QVERIFY(result.output.endsWith(cutLine));
    const qsizetype kept = result.output.size() - cutLine.size();
    QCOMPARE(kept, BoundedProcess::defaultOutputLimit);
    QVERIFY(result.output.startsWith(QLatin1String("y\ny\n")));
    const qint64 pid = readAll(pidFile).trimmed().toLongLong();
    QVERIFY(pid > 0);
    QVERIFY(waitUntil([pid] { return processGone(pid); }));
}

void TestShell::toolArgumentsAreNeverInterpreted_data()
{
    QTest::addColumn<QString>("argument");
    QTest::newRow("separator") << "; touch a";
    QTest::newRow("command substitution") << "$(touch b)";
    QTest::newRow("backquotes") << "`touch c`";
    QTest::newRow("redirection") << "> d";
    QTest::newRow("pipe") << "| tee e";
    QTest::newRow("quotes") << "'single' \"double\"";
    QTest::newRow("option-like") << "-n";
    QTest::newRow("wildcard") << "*";
    QTest::newRow("Japanese") << "テキスト「」";
}

void TestShell::toolArgumentsAreNeverInterpreted()
{
    QFETCH(QString, argument);
    QTemporaryDir dir;
    ScopedCurrentDir inDir(dir.path());
    RunnerProcesses tools(untilTheEnd);
    const CommandResult result = tools.run(QStringLiteral("printf"), {QStringLiteral("%s\\n"), argument});
    QVERIFY(result.started);
    QCOMPARE(result.output, argument + QLatin1Char('\n'));
    QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

void TestShell::splitFieldReachesToolAsText()
{
    QTemporaryDir dir;
    ScopedCurrentDir inDir(dir.path());
    QFile one(dir.filePath(QStringLiteral("one.txt")));
    QVERIFY(one.open(QIODevice::WriteOnly));
    one.close();

    // As a grep runner would: the typed field split into words, then the tool with that list.
    const QStringList words =
        ShellWords::split(QStringLiteral("'; touch a' $(touch b) `touch c` > d *.txt"));
    RunnerProcesses tools(untilTheEnd);
    const CommandResult result = tools.run(QStringLiteral("printf"), QStringList{"%s\\n"} + words);
    QCOMPARE(result.output, QStringLiteral("; touch a\n$(touch\nb)\n`touch\nc`\n>\nd\none.txt\n"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"one.txt"});
}

void TestShell::missingToolIsReported()
{
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no-such-tool-vede.*not found"));
    RunnerProcesses tools(untilTheEnd);
    const CommandResult result = tools.run(QStringLiteral("no-such-tool-vede"), {QStringLiteral("x")});
    QVERIFY(!result.started);
    QCOMPARE(result.output, QStringLiteral("no-such-tool-vede: command not found\n"));

    // The log lines quote a name that would read as another: one not found, one that cannot
    // start (its interpreter is missing).
    QTest::ignoreMessage(QtWarningMsg, "$'no-such\\ntool': not found");
    QVERIFY(!tools.run(QStringLiteral("no-such\ntool"), {}).started);
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("broken\ntool"));
    QVERIFY(writeExecutable(broken, "#!/no/such/interpreter\n"));
    const QString shown = QRegularExpression::escape(SystemNames::quoted(broken));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^cannot start %1: ").arg(shown)));
    QVERIFY(!tools.run(broken, {}).started);
}

void TestShell::toolEndsAfterBound()
{
    RunnerProcesses tools(untilTheEnd);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("/sh still running when its wait was called off; ending it$"));
    const CommandResult result = tools.run(
        QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo early; %1; exec sleep 30").arg(reachBound)});
    QVERIFY(result.started);
    QVERIFY(result.timedOut);
    QCOMPARE(result.output, QStringLiteral("early\n"));

    // Standard input is /dev/null for tools too.
    const CommandResult cat = RunnerProcesses(untilTheEnd).run(QStringLiteral("cat"), {});
    QVERIFY(!cat.timedOut);
    QCOMPARE(cat.output, QString());
}

void TestShell::pythonResolution_data()
{
    QTest::addColumn<QStringList>("installed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << QStringList{"python", "python3"} << "python";
    QTest::newRow("only python3") << QStringList{"python3"} << "python3";
    QTest::newRow("only python") << QStringList{"python"} << "python";
    QTest::newRow("none") << QStringList{} << "";
}

void TestShell::pythonResolution()
{
    QFETCH(QStringList, installed);
    QFETCH(QString, expected);
    QTemporaryDir bin;
    for (const QString &name : installed)
        QVERIFY(writeExecutable(bin.filePath(name), "#!/bin/sh\nexit 0\n"));
    ScopedPath path(bin.path());
    const QString resolved = RunnerProcesses::resolve(QStringLiteral("python"));
    QCOMPARE(resolved, expected.isEmpty() ? QString() : bin.filePath(expected));
    // Other names are never swapped.
    QCOMPARE(RunnerProcesses::resolve(QStringLiteral("python3")),
             installed.contains("python3") ? bin.filePath("python3") : QString());
}

void TestShell::pythonRuns()
{
    if (RunnerProcesses::resolve(QStringLiteral("python")).isEmpty())
        QSKIP("no Python on this machine");
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("six times seven.py"));
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("print(6 * 7)\n");
    file.close();
    const CommandResult result = RunnerProcesses(untilTheEnd).run(QStringLiteral("python"), {script});
    QVERIFY(result.started);
    QCOMPARE(result.output, QStringLiteral("42\n"));
}

void TestShell::returnedCommandLeavesNoChildren_data()
{
    QTest::addColumn<bool>("throughShell");
    QTest::newRow("python runner") << false;
    QTest::newRow("shell") << true;
}

void TestShell::returnedCommandLeavesNoChildren()
{
    QFETCH(bool, throughShell);
    if (RunnerProcesses::resolve(QStringLiteral("python")).isEmpty())
        QSKIP("no Python on this machine");
    QTemporaryDir dir;
    const QString pids = dir.filePath(QStringLiteral("pids"));
    // Three children that sleep on with the output pipe closed, and a parent that returns.
    const QString script = dir.filePath(QStringLiteral("forks.py"));
    QVERIFY(writeFile(script, QStringLiteral("import os, sys, time\n"
                                             "for _ in range(3):\n"
                                             "    pid = os.fork()\n"
                                             "    if pid == 0:\n"
                                             "        os.close(1); os.close(2)\n"
                                             "        time.sleep(500)\n"
                                             "        os._exit(0)\n"
                                             "    with open(%1, 'a') as f:\n"
                                             "        f.write('%d\\n' % pid)\n"
                                             "print('returned')\n")
                                  .arg(QStringLiteral("'") + pids + QStringLiteral("'"))
                                  .toUtf8()));
    const QString python = RunnerProcesses::resolve(QStringLiteral("python"));
    const CommandResult result = throughShell
        ? ProcessShell(untilTheEnd).run(QStringLiteral("'%1' '%2'").arg(python, script))
        : RunnerProcesses(untilTheEnd).run(QStringLiteral("python"), {script});
    QVERIFY(result.started);
    QVERIFY(!result.timedOut);
    QCOMPARE(result.output, QStringLiteral("returned\n"));
    const QList<QByteArray> lines = readAll(pids).trimmed().split('\n');
    QCOMPARE(lines.size(), 3);
    for (const QByteArray &line : lines) {
        const qint64 pid = line.toLongLong();
        QVERIFY(pid > 0);
        QVERIFY2(waitUntil([pid] { return processGone(pid); }), line.constData());
    }
}

QTEST_GUILESS_MAIN(TestShell)
#include "tst_shell.moc"
