#include "app/App.h"
#include "app/ShortcutFilter.h"
#include "app/SingleInstance.h"
#include "app/Startup.h"
#include "platform/model/FileTypes.h"
#include "editor/TextWindow.h"
#include "platform/FontMap.h"
#include "platform/QtDialogs.h"
#include "support/Fakes.h"
#include "support/EventLoop.h"
#include "support/Programs.h"
#include "support/ShownText.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QLocalSocket>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Waits for the process to end, as this program goes on serving the channel.
bool ended(const QProcess &process)
{
    return waitUntil([&process] { return process.state() == QProcess::NotRunning; });
}

} // namespace

// A second start of the real program hands its file to this one, which opens it and then shows
// the real open dialog, as a double-click on a file in the desktop does.
class TestHandOver : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void secondStartHandsItsFileOver();
    void busyChannelStillTakesTheFile();
    void nameWithANewlineOpensThatFile();
    void nameHoldingANulIsRefused();
    void stoppedProgramOpensNothingLater();
    void secondStartOpensWhatTheNameNames_data();
    void secondStartOpensWhatTheNameNames();
    void messagesShowNamesAsTheyAre();
    void namesOfTheSecondStartMeanItsFiles_data();
    void namesOfTheSecondStartMeanItsFiles();

private:
    void startSecond(QProcess &second, const QStringList &arguments);
    static void startSecondWithBytes(QProcess &second, const QString &folder, const QList<QByteArray> &arguments,
                                     const QStringList &extraEnvironment = {});
    static TextWindow *windowFor(const QString &file);

    QTemporaryDir runtime;
    QTemporaryDir work;
    std::unique_ptr<ScopedFakes> fakes;
    std::unique_ptr<Dialogs> fakeDialogs;
};

void TestHandOver::initTestCase()
{
    QVERIFY(runtime.isValid() && work.isValid());
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    // This program and the one it starts meet in a runtime folder of their own.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("TMPDIR", QFile::encodeName(work.path()));
    FontMap::installSubstitutions();
    FileTypes::Initialize();
    QApplication::setQuitOnLastWindowClosed(false);
    ShortcutFilter::install();
    fakes = std::make_unique<ScopedFakes>();
    fakeDialogs = Services::setDialogs(std::make_unique<QtDialogs>());
    new App;
}

void TestHandOver::cleanupTestCase()
{
    for (Window *window : Window::openWindows()) {
        if (auto *document = qobject_cast<TextWindow *>(window))
            document->binding().discardChanges();
        window->tryClose(true);
    }
    Services::setDialogs(std::move(fakeDialogs));
}

void TestHandOver::secondStartHandsItsFileOver()
{
    const QString handed = work.filePath(QStringLiteral("handed.txt"));
    const QString chosen = work.filePath(QStringLiteral("chosen.txt"));
    QVERIFY(writeFile(handed, "handed text\n"));
    QVERIFY(writeFile(chosen, "chosen text\n"));

    const QString serverName = SingleInstance::defaultServerName();
    QVERIFY2(serverName.startsWith(runtime.path() + QLatin1Char('/')), qPrintable(serverName));
    SingleInstance first(serverName);
    QVERIFY(first.listen(Startup::receiveHandedFiles));
    TextWindow &defaultWindow = TextWindow::instance();

    QProcess second;
    // The open dialog that follows the handed file: choose a file in it and press Open, as a
    // user does, once it shows and the second start has ended (its connection closed while
    // the dialog was up is what once deleted the socket under its own handler).
    bool pressedOpen = false;
    QTimer driver;
    connect(&driver, &QTimer::timeout, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || pressedOpen)
            return;
        // The user chooses once the closed connection has been seen and its socket is gone.
        if (second.state() != QProcess::NotRunning || first.openConnections() != 0)
            return;
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *buttons = dialog->findChild<QDialogButtonBox *>();
        if (!name || !buttons || !buttons->button(QDialogButtonBox::Open))
            return;
        dialog->setDirectory(work.path());
        name->setText(QStringLiteral("chosen.txt"));
        pressedOpen = true;
        QTest::mouseClick(buttons->button(QDialogButtonBox::Open), Qt::LeftButton);
    });
    driver.start(20);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setStandardInputFile(QProcess::nullDevice());
    second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vede"),
                 {QStringLiteral("--no-speech"), handed});
    // The second start hands the file over and ends at once, without a window of its own.
    QVERIFY(ended(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);

    QVERIFY(waitUntil([&] { return pressedOpen && defaultWindow.binding().file() == chosen; }));
    // This program lived through it, with both files open, each window bound to its own file.
    QCOMPARE(defaultWindow.TextField().Text(), QStringLiteral("chosen text\n"));
    QCOMPARE(defaultWindow.Title(), QStringLiteral("chosen.txt"));
    TextWindow *handedWindow = nullptr;
    for (Window *window : Window::openWindows())
        if (auto *document = qobject_cast<TextWindow *>(window); document && document->binding().file() == handed)
            handedWindow = document;
    QVERIFY(handedWindow);
    QCOMPARE(handedWindow->TextField().Text(), QStringLiteral("handed text\n"));

    // A second hand-over on the same channel still arrives: the first one's socket is gone
    // cleanly.
    second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vede"),
                 {QStringLiteral("--no-speech")});
    QVERIFY(ended(second));
    QCOMPARE(second.exitCode(), 0);
}

void TestHandOver::busyChannelStillTakesTheFile()
{
    const QString busy = work.filePath(QStringLiteral("busy.txt"));
    QVERIFY(writeFile(busy, "busy text\n"));
    // The open dialog that follows the handed file is cancelled.
    auto realDialogs = Services::setDialogs(std::make_unique<FakeDialogs>());
    auto restore = qScopeGuard([&] { Services::setDialogs(std::move(realDialogs)); });

    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.listen(Startup::receiveHandedFiles));
    QSignalSpy dropped(&first, &SingleInstance::connectionDropped);
    // Every place on the channel held by a connection that says nothing, for longer than the
    // test lasts.
    first.setIdleTimeout(10 * 60 * 1000);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < SingleInstance::maxConnections; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(SingleInstance::defaultServerName());
    }
    QVERIFY(waitUntil([&] { return first.openConnections() == SingleInstance::maxConnections; }));

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setStandardInputFile(QProcess::nullDevice());
    second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vede"),
                 {QStringLiteral("--no-speech"), busy});
    const auto windowFor = [](const QString &file) -> TextWindow * {
        for (Window *window : Window::openWindows())
            if (auto *document = qobject_cast<TextWindow *>(window); document && document->binding().file() == file)
                return document;
        return nullptr;
    };
    // Turned away while the channel is full, the second start keeps trying: it neither ends
    // nor runs as a program of its own.
    QVERIFY(waitUntil([&] { return !dropped.isEmpty(); }));
    QCOMPARE(second.state(), QProcess::Running);
    QVERIFY(!windowFor(busy));

    // The idle connections are dropped; the next try gets through.
    first.setIdleTimeout(100);
    QVERIFY(ended(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(second.readAllStandardError(), QByteArray());
    QVERIFY(waitUntil([&] { return windowFor(busy) != nullptr; }));
    QCOMPARE(windowFor(busy)->TextField().Text(), QStringLiteral("busy text\n"));
}

void TestHandOver::startSecond(QProcess &second, const QStringList &arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setStandardInputFile(QProcess::nullDevice());
    second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vede"),
                 QStringList{QStringLiteral("--no-speech")} + arguments);
}

// In the folder, with the arguments as the shell gives them, by their bytes: the toolkit would
// turn them into text on the way.
void TestHandOver::startSecondWithBytes(QProcess &second, const QString &folder, const QList<QByteArray> &arguments,
                                       const QStringList &extraEnvironment)
{
    QByteArray list;
    for (const QByteArray &argument : arguments)
        list += argument + '\0';
    const QString listFile = QDir(folder).filePath(QStringLiteral("arguments"));
    QVERIFY(writeFile(listFile, list));
    second.setWorkingDirectory(folder);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &entry : extraEnvironment)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    second.setProcessEnvironment(environment);
    second.setStandardInputFile(QProcess::nullDevice());
    second.start(QStringLiteral("xargs"), {QStringLiteral("-0"), QStringLiteral("-a"), listFile, QStringLiteral("--"),
                                          QCoreApplication::applicationDirPath() + QStringLiteral("/vede"),
                                          QStringLiteral("--no-speech")});
}

TextWindow *TestHandOver::windowFor(const QString &file)
{
    for (Window *window : Window::openWindows())
        if (auto *document = qobject_cast<TextWindow *>(window); document && document->binding().file() == file)
            return document;
    return nullptr;
}

void TestHandOver::nameWithANewlineOpensThatFile()
{
    // A folder holding both "evil" and the file whose name goes on after a newline.
    QDir folder(work.path());
    QVERIFY(folder.mkpath(QStringLiteral("newline")));
    QVERIFY(folder.cd(QStringLiteral("newline")));
    const QString named = folder.filePath(QStringLiteral("evil\nsecret.txt"));
    QVERIFY(writeFile(named, "the named file\n"));
    QVERIFY(writeFile(folder.filePath(QStringLiteral("evil")), "another file\n"));
    auto realDialogs = Services::setDialogs(std::make_unique<FakeDialogs>());
    auto restore = qScopeGuard([&] { Services::setDialogs(std::move(realDialogs)); });
    auto *dialogs = static_cast<FakeDialogs *>(&Services::dialogs());

    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.listen(Startup::receiveHandedFiles));
    QProcess second;
    second.setWorkingDirectory(folder.path());
    startSecond(second, {QStringLiteral("evil\nsecret.txt")});
    QVERIFY(ended(second));
    QCOMPARE(second.exitCode(), 0);

    QVERIFY(waitUntil([&] { return windowFor(named) != nullptr; }));
    QCOMPARE(windowFor(named)->TextField().Text(), QStringLiteral("the named file\n"));
    QVERIFY(settleEventLoop());
    QVERIFY(!windowFor(folder.filePath(QStringLiteral("evil"))));
    QVERIFY2(dialogs->warnings.isEmpty(), qPrintable(dialogs->warnings.join(u'\n')));
    windowFor(named)->Close();
}

void TestHandOver::nameHoldingANulIsRefused()
{
    const QString real = work.filePath(QStringLiteral("real.txt"));
    QVERIFY(writeFile(real, "real text\n"));
    auto realDialogs = Services::setDialogs(std::make_unique<FakeDialogs>());
    auto restore = qScopeGuard([&] { Services::setDialogs(std::move(realDialogs)); });
    auto *dialogs = static_cast<FakeDialogs *>(&Services::dialogs());
    const int windowsBefore = int(Window::openWindows().size());

    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.listen(Startup::receiveHandedFiles));
    // Only a sender of its own making can put a NUL in a name: one is made here, speaking as a
    // start does (each name with its length, a length of 0 at the end, the reply to the answer).
    const QByteArray crafted = QFile::encodeName(real) + QByteArray("\0junk", 5);
    QByteArray message;
    for (quint32 length : {quint32(crafted.size()), 0u}) {
        for (int shift = 24; shift >= 0; shift -= 8)
            message.append(char((length >> shift) & 0xff));
        message += length ? crafted : QByteArray();
    }
    QByteArray answer;
    QThread *sender = QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(SingleInstance::defaultServerName());
        socket.write(message);
        while (answer.size() < 6 && socket.waitForReadyRead(hangGuardMs))
            answer += socket.readAll();
        socket.write(SingleInstance::goAhead);
        socket.waitForBytesWritten(hangGuardMs);
    });
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    delete sender;
    QCOMPARE(answer, QByteArray(SingleInstance::takenAnswer));

    // Refused, naming the whole name; the file before the NUL stays closed.
    QVERIFY(waitUntil([&] { return !dialogs->warnings.isEmpty(); }));
    QCOMPARE(dialogs->warnings.size(), 1);
    QVERIFY2(dialogs->warnings[0].contains(QStringLiteral("real.txt\\x00junk'」")), qPrintable(dialogs->warnings[0]));
    QVERIFY(settleEventLoop());
    QVERIFY(!windowFor(real));
    QCOMPARE(int(Window::openWindows().size()), windowsBefore);
}

void TestHandOver::stoppedProgramOpensNothingLater()
{
    const QString late = work.filePath(QStringLiteral("late.txt"));
    QVERIFY(writeFile(late, "late text\n"));
    auto realDialogs = Services::setDialogs(std::make_unique<FakeDialogs>());
    auto restore = qScopeGuard([&] { Services::setDialogs(std::move(realDialogs)); });

    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.listen(Startup::receiveHandedFiles));
    // This program handles no event while the second start runs, as if it were stopped: the
    // start gives up at its bound and says the file was not opened.
    QProcess second;
    startSecond(second, {late});
    QVERIFY(second.waitForFinished(hangGuardMs));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 1);
    QVERIFY(second.readAllStandardError().contains(QFile::encodeName(late)));

    // Going on, it finds the message, but no start to open it for.
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));
    QVERIFY(settleEventLoop());
    QVERIFY(!windowFor(late));

    // A start while it answers is taken.
    startSecond(second, {late});
    QVERIFY(ended(second));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitUntil([&] { return windowFor(late) != nullptr; }));
    windowFor(late)->Close();
}

void TestHandOver::secondStartOpensWhatTheNameNames_data()
{
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QStringList>("opened");   // the texts of the windows opened, in order
    QTest::addColumn<QString>("warning");      // what the one warning says, if any
    QTest::addColumn<QStringList>("environment");  // of the second start, over the test's own
    // X11's own spellings (-geometry, -title, -icon) are taken only on a platform named xcb: so
    // named, with no display to reach, the start falls back to offscreen having taken them.
    const QStringList x11{QStringLiteral("QT_QPA_PLATFORM=xcb;offscreen"), QStringLiteral("DISPLAY=")};
    // "lnk" leads to real/sub, so the system reads lnk/../x.txt as real/x.txt.
    QTest::newRow("dot-dot after a link") << QList<QByteArray>{"lnk/../x.txt"} << QStringList{"REAL\n"} << QString()
                                          << QStringList();
    // The toolkit's text for 0xff is U+FFFD, whose bytes name the decoy beside it.
    QTest::newRow("byte not UTF-8 beside its decoy")
        << QList<QByteArray>{"bad\xffname.txt"} << QStringList() << QStringLiteral("bad\\xffname.txt'」")
        << QStringList();
    QTest::newRow("byte not UTF-8, alone")
        << QList<QByteArray>{"only\xff.txt"} << QStringList() << QStringLiteral("only\\xff.txt'」")
        << QStringList();
    // As a first start, the empty name opens nothing and the others open.
    QTest::newRow("empty among others") << QList<QByteArray>{"a.txt", "", "b.txt"} << QStringList{"A\n", "B\n"}
                                        << QString() << QStringList();
    // After "--" every argument is a name, also one that spells an option of the toolkit's,
    // which it would take out and act on (the interface turned right to left, a style or a
    // platform asked for, a window's place, a session, a title), or one of ours.
    QTest::newRow("-- -reverse") << QList<QByteArray>{"--", "-reverse"} << QStringList{"-reverse\n"} << QString()
                                 << QStringList();
    QTest::newRow("-- -style x") << QList<QByteArray>{"--", "-style", "x"} << QStringList{"-style\n", "x\n"}
                                 << QString() << QStringList();
    QTest::newRow("-- -platform x") << QList<QByteArray>{"--", "-platform", "x"}
                                    << QStringList{"-platform\n", "x\n"} << QString() << QStringList();
    QTest::newRow("-- -geometry, on X11") << QList<QByteArray>{"--", "-geometry", "10x10"}
                                          << QStringList{"-geometry\n", "10x10\n"} << QString() << x11;
    QTest::newRow("-- -qwindowgeometry") << QList<QByteArray>{"--", "-qwindowgeometry", "10x10"}
                                         << QStringList{"-qwindowgeometry\n", "10x10\n"} << QString()
                                         << QStringList();
    QTest::newRow("-- -session x") << QList<QByteArray>{"--", "-session", "x"} << QStringList{"-session\n", "x\n"}
                                   << QString() << QStringList();
    QTest::newRow("-- -qwindowtitle x") << QList<QByteArray>{"--", "-qwindowtitle", "x"}
                                        << QStringList{"-qwindowtitle\n", "x\n"} << QString() << QStringList();
    QTest::newRow("-- --no-speech --") << QList<QByteArray>{"--", "--no-speech", "--"}
                                       << QStringList{"--\n", "--no-speech\n"} << QString() << QStringList();
    QTest::newRow("names on both sides of --") << QList<QByteArray>{"a.txt", "--", "-reverse"}
                                               << QStringList{"-reverse\n", "A\n"} << QString() << QStringList();
}

void TestHandOver::secondStartOpensWhatTheNameNames()
{
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QStringList, opened);
    QFETCH(QString, warning);
    QFETCH(QStringList, environment);
    QTemporaryDir folder(work.filePath(QStringLiteral("names-XXXXXX")));
    const QByteArray at = QFile::encodeName(folder.path()) + '/';
    // Made by their bytes: the toolkit's text for some of them gives other bytes.
    const auto make = [&](const QByteArray &name, const QByteArray &text) {
        QFile file;
        QVERIFY(file.open(::creat((at + name).constData(), 0600), QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
        QCOMPARE(file.write(text), text.size());
    };
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("real/sub")));
    make("real/x.txt", "REAL\n");
    make("x.txt", "DECOY\n");
    QCOMPARE(::symlink("real/sub", (at + "lnk").constData()), 0);
    make("bad\xffname.txt", "REAL BYTES\n");
    make("bad\xef\xbf\xbdname.txt", "DECOY BYTES\n");
    make("only\xff.txt", "ONLY\n");
    // The folder's own removal goes by text, which cannot reach these.
    auto removeByBytes = qScopeGuard([&] {
        for (const char *name : {"bad\xffname.txt", "bad\xef\xbf\xbdname.txt", "only\xff.txt"})
            ::unlink((at + name).constData());
    });
    make("a.txt", "A\n");
    make("b.txt", "B\n");
    for (const char *name : {"-reverse", "-style", "x", "-platform", "-geometry", "-qwindowgeometry", "10x10",
                             "-session", "-qwindowtitle", "--no-speech", "--"})
        make(name, QByteArray(name) + '\n');
    auto realDialogs = Services::setDialogs(std::make_unique<FakeDialogs>());
    auto restore = qScopeGuard([&] { Services::setDialogs(std::move(realDialogs)); });
    auto *dialogs = static_cast<FakeDialogs *>(&Services::dialogs());
    const QList<Window *> before = Window::openWindows();
    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.listen(Startup::receiveHandedFiles));
    QProcess second;
    startSecondWithBytes(second, folder.path(), arguments, environment);
    QVERIFY(ended(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());

    const auto newTexts = [&] {
        QStringList texts;
        for (Window *window : Window::openWindows())
            if (auto *document = qobject_cast<TextWindow *>(window); document && !before.contains(window))
                texts << document->TextField().Text();
        return texts;
    };
    // Each name comes to a window or a warning of its own.
    const qsizetype outcomes = opened.size() + (warning.isEmpty() ? 0 : 1);
    QVERIFY(waitUntil([&] { return newTexts().size() + dialogs->warnings.size() >= outcomes; }));
    QVERIFY(settleEventLoop());
    // Each opened once, whatever order the windows stand in.
    QStringList texts = newTexts();
    texts.sort();
    QCOMPARE(texts, opened);
    if (warning.isEmpty()) {
        QVERIFY2(dialogs->warnings.isEmpty(), qPrintable(dialogs->warnings.join(u'\n')));
    } else {
        QCOMPARE(dialogs->warnings.size(), 1);
        QVERIFY2(dialogs->warnings[0].contains(warning), qPrintable(dialogs->warnings[0]));
    }
    for (Window *window : Window::openWindows())
        if (auto *document = qobject_cast<TextWindow *>(window); document && !before.contains(window))
            document->Close();
}

void TestHandOver::messagesShowNamesAsTheyAre()
{
    // The real boxes, which a name spelled like markup must not turn into another text: two
    // missing files, and one whose byte 0xff keeps it from being opened.
    QTemporaryDir folder(work.filePath(QStringLiteral("shown-XXXXXX")));
    QFile file;
    QVERIFY(file.open(::creat((QFile::encodeName(folder.path()) + "/x<br>\xff.txt").constData(), 0600),
                      QIODevice::WriteOnly, QFileDevice::AutoCloseHandle));
    file.close();
    auto removeByBytes = qScopeGuard([&] { ::unlink((QFile::encodeName(folder.path()) + "/x<br>\xff.txt").constData()); });
    QVERIFY(dynamic_cast<QtDialogs *>(&Services::dialogs()));

    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.listen(Startup::receiveHandedFiles));
    QStringList shown;
    QTimer reader;
    connect(&reader, &QTimer::timeout, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
            shown << shownText(*box);
            box->accept();
        }
    });
    reader.start(20);
    QProcess second;
    startSecondWithBytes(second, folder.path(), {"m<br>br.txt", "m&lt;b&gt;.txt", "x<br>\xff.txt"});
    QVERIFY(ended(second));
    QCOMPARE(second.exitCode(), 0);
    QVERIFY(waitUntil([&] { return shown.size() >= 3; }));
    QCOMPARE(shown.size(), 3);
    QCOMPARE(shown[0], QStringLiteral("「m<br>br.txt」が見つかりません。"));
    QCOMPARE(shown[1], QStringLiteral("「m&lt;b&gt;.txt」が見つかりません。"));
    QVERIFY2(shown[2].startsWith(QStringLiteral("「$'%1/x<br>\\xff.txt'」は").arg(folder.path())), qPrintable(shown[2]));
}

void TestHandOver::namesOfTheSecondStartMeanItsFiles_data()
{
    QTest::addColumn<QString>("input");  // "file": the second start reads a file, "none": /dev/null
    QTest::newRow("input from a file") << "file";
    QTest::newRow("input from a device") << "none";
}

void TestHandOver::namesOfTheSecondStartMeanItsFiles()
{
    // `vede /dev/stdin < input.txt` beside a running program opens input.txt there, never the
    // running program's own input; an input that is no file opens nothing, and the second
    // start says so.
    QFETCH(QString, input);
    QTemporaryDir folder(work.filePath(QStringLiteral("stdin-XXXXXX")));
    const QString file = folder.filePath(QStringLiteral("input.txt"));
    QVERIFY(writeFile(file, "FROM INPUT\n"));
    const QString real = QFileInfo(file).canonicalFilePath();
    auto realDialogs = Services::setDialogs(std::make_unique<FakeDialogs>());
    auto restore = qScopeGuard([&] { Services::setDialogs(std::move(realDialogs)); });
    auto *dialogs = static_cast<FakeDialogs *>(&Services::dialogs());
    const QList<Window *> before = Window::openWindows();
    SingleInstance first(SingleInstance::defaultServerName());
    QVERIFY(first.listen(Startup::receiveHandedFiles));

    QProcess second;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(environment);
    second.setStandardInputFile(input == "file" ? file : QProcess::nullDevice());
    second.start(QCoreApplication::applicationDirPath() + QStringLiteral("/vede"),
                 {QStringLiteral("--no-speech"), QStringLiteral("/dev/stdin")});
    QVERIFY(ended(second));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    const QByteArray said = second.readAllStandardError();
    if (input == "file") {
        QVERIFY2(second.exitCode() == 0, said.constData());
        QVERIFY(waitUntil([&] { return windowFor(real) != nullptr; }));
        QCOMPARE(windowFor(real)->TextField().Text(), QStringLiteral("FROM INPUT\n"));
        windowFor(real)->Close();
    } else {
        QVERIFY(second.exitCode() != 0);
        QVERIFY2(said.contains("\n  /dev/stdin"), said.constData());
        QVERIFY(settleEventLoop());
    }
    QVERIFY2(dialogs->messages.isEmpty(), qPrintable(dialogs->messages.join(u'\n')));
    for (Window *window : Window::openWindows())
        if (auto *document = qobject_cast<TextWindow *>(window); document && !before.contains(window))
            QFAIL(qPrintable("a window opened for " + document->binding().file()));
}

QTEST_MAIN(TestHandOver)
#include "tst_handover.moc"
