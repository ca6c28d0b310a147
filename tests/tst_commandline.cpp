// The real program, started first with names on its command line: what it opens and what its
// messages say.

#include "support/DrivenProgram.h"
#include "support/EventLoop.h"
#include "support/Programs.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void namesAfterDashesAreNames_data();
    void namesAfterDashesAreNames();
    void messagesShowNamesAsTheyAre();

private:
    std::unique_ptr<QTemporaryDir> home;
    QString runtime, temp, work;
};

void TestCommandLine::init()
{
    home = std::make_unique<QTemporaryDir>();
    QVERIFY(home->isValid());
    QDir dir(home->path());
    for (const char *folder : {"run", "tmp", "work"})
        QVERIFY(dir.mkdir(QString::fromLatin1(folder)));
    runtime = dir.filePath(QStringLiteral("run"));
    temp = dir.filePath(QStringLiteral("tmp"));
    work = dir.filePath(QStringLiteral("work"));
    QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

void TestCommandLine::namesAfterDashesAreNames_data()
{
    // Each name names a file of the working folder that holds its own name.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("opened");
    QTest::addColumn<QStringList>("environment");
    // X11's own spellings (-geometry, -title, -icon) are taken only on a platform named xcb: so
    // named, with no display to reach, the program falls back to offscreen having taken them.
    const QStringList x11{QStringLiteral("QT_QPA_PLATFORM=xcb;offscreen"), QStringLiteral("DISPLAY=")};
    // The toolkit's own options, which it would take out and act on: the interface turned
    // right to left, a style or platform asked for, a window's place, a session, a title.
    QTest::newRow("-reverse") << QStringList{"--", "-reverse"} << QStringList{"-reverse"} << QStringList();
    QTest::newRow("-style x") << QStringList{"--", "-style", "x"} << QStringList{"-style", "x"} << QStringList();
    QTest::newRow("-platform x") << QStringList{"--", "-platform", "x"} << QStringList{"-platform", "x"}
                                 << QStringList();
    QTest::newRow("-geometry, on X11") << QStringList{"--", "-geometry", "10x10"}
                                       << QStringList{"-geometry", "10x10"} << x11;
    QTest::newRow("-qwindowgeometry") << QStringList{"--", "-qwindowgeometry", "10x10"}
                                      << QStringList{"-qwindowgeometry", "10x10"} << QStringList();
    QTest::newRow("-session x") << QStringList{"--", "-session", "x"} << QStringList{"-session", "x"} << QStringList();
    QTest::newRow("-qwindowtitle x") << QStringList{"--", "-qwindowtitle", "x"} << QStringList{"-qwindowtitle", "x"}
                                     << QStringList();
    // Ours, and the mark itself, are names after it too.
    QTest::newRow("--no-speech, --") << QStringList{"--", "--no-speech", "--"} << QStringList{"--", "--no-speech"}
                                     << QStringList();
    // Names before the mark stay names.
    QTest::newRow("names on both sides") << QStringList{"x", "--", "-reverse"} << QStringList{"-reverse", "x"}
                                         << QStringList();
}

void TestCommandLine::namesAfterDashesAreNames()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, opened);
    QFETCH(QStringList, environment);
    for (const char *name : {"-reverse", "-style", "x", "-platform", "-geometry", "-qwindowgeometry", "10x10",
                             "-session", "-qwindowtitle", "--no-speech", "--"})
        QVERIFY(writeFile(QDir(work).filePath(QString::fromLatin1(name)), QByteArray(name) + '\n'));

    DrivenProgram program(runtime, temp, environment, arguments, work);
    QVERIFY(program.process.waitForStarted(hangGuardMs));
    // Each file opens in a window of its own, then the open dialog comes up; cancelled, the
    // next file opens, and its dialog follows at once.
    qsizetype from = 0;
    for (qsizetype i = 0; i < opened.size(); ++i) {
        QVERIFY(waitUntil([&] { return program.find(QStringLiteral("modal "), from) >= 0 || !program.running(); }));
        QVERIFY(program.running());
        from = program.find(QStringLiteral("modal "), from) + 1;
        program.send(QStringLiteral("click Cancel"));
    }
    QVERIFY(waitUntil([&] { return program.find(QStringLiteral("modal-gone"), from) >= 0; }));
    program.send(QStringLiteral("documents"));
    QVERIFY(waitUntil([&] { return program.find(QStringLiteral("documents ")) >= 0; }));
    QStringList documents = program.lines[program.find(QStringLiteral("documents "))].mid(10).split(u'|');
    documents.sort();
    QStringList expected{QStringLiteral("Untitled=")};
    for (const QString &name : std::as_const(opened))
        expected << name + QLatin1Char('=') + name + QStringLiteral("\\n");
    expected.sort();
    QCOMPARE(documents, expected);
}

void TestCommandLine::messagesShowNamesAsTheyAre()
{
    // Neither file is there: each name is said in a box of its own, as it is spelled.
    const QStringList names{QStringLiteral("m<br>br.txt"), QStringLiteral("m&lt;b&gt;.txt")};
    DrivenProgram program(runtime, temp, {}, names, work);
    QStringList shown;
    qsizetype from = 0;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // The next box follows at once, with no moment between them.
        QVERIFY(waitUntil([&] { return program.find(QStringLiteral("modal "), from) >= 0; }));
        from = program.lines.size();
        program.send(QStringLiteral("box"));
        QVERIFY(waitUntil([&] { return program.find(QStringLiteral("box "), from) >= 0; }));
        shown << program.lines[program.find(QStringLiteral("box "), from)].mid(4);
        program.send(QStringLiteral("click OK"));
    }
    QVERIFY(waitUntil([&] { return program.find(QStringLiteral("modal-gone"), from) >= 0; }));
    QCOMPARE(shown, (QStringList{QStringLiteral("「m<br>br.txt」が見つかりません。"),
                                 QStringLiteral("「m&lt;b&gt;.txt」が見つかりません。")}));
}

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
