#include "app/SingleInstance.h"
#include "support/EventLoop.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Sets an environment variable for the test's span and puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : name(name), had(qEnvironmentVariableIsSet(name)), previous(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (had)
            qputenv(name, previous);
        else
            qunsetenv(name);
    }

private:
    const char *name;
    bool had;
    QByteArray previous;
};

// Connects, writes the bytes and closes, from a thread of its own: the listener answers from
// the event loop.
void sendRaw(const QString &name, const QByteArray &bytes)
{
    QThread *sender = QThread::create([name, bytes] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(2000))
            return;
        socket.write(bytes);
        socket.waitForBytesWritten(2000);
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(2000);
    });
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    delete sender;
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void nothingRunningTakesNothing();
    void filesReachTheRunningProgram();
    void manyFilesGoInSeveralMessages();
    void runningProgramKeepsItsPlace();
    void brokenMessagesAreDropped_data();
    void brokenMessagesAreDropped();
    void socketIsPrivateAndPerDisplay();
    void foldersOthersCanReachAreNotUsed();
    void anotherUsersProgramIsNotHandedFiles();
    void idleConnectionsAreDropped();
};

void TestSingleInstance::nothingRunningTakesNothing()
{
    SingleInstance second(QStringLiteral("vede-test-none-%1").arg(QCoreApplication::applicationPid()));
    QVERIFY(!second.handOver({"a.txt"}));
}

void TestSingleInstance::filesReachTheRunningProgram()
{
    const QString name = QStringLiteral("vede-test-%1").arg(QCoreApplication::applicationPid());
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));

    // The hand-over blocks on its own socket; the listener answers from the event loop, so
    // send from a second thread.
    const QString relative = QStringLiteral("relative name.txt");
    const QString japanese = QStringLiteral("/tmp/日本語 メモ.txt");
    bool handed = false;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        handed = second.handOver({relative, japanese});
    });
    sender->start();
    QTRY_COMPARE(received.size(), 1);
    sender->wait();
    delete sender;
    QVERIFY(handed);
    // Names arrive absolute, so the running program finds them whatever its own folder.
    QCOMPARE(received[0], (QStringList{QDir::current().absoluteFilePath(relative), japanese}));

    // A start without files only asks the running program to come forward.
    sender = QThread::create([&] { SingleInstance(name).handOver({}); });
    sender->start();
    QTRY_COMPARE(received.size(), 2);
    sender->wait();
    delete sender;
    QVERIFY(received[1].isEmpty());
}

void TestSingleInstance::manyFilesGoInSeveralMessages()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QStringList received;
    int messages = 0;
    QVERIFY(first.listen([&](const QStringList &files) {
        received << files;
        ++messages;
    }));
    // Some 200 KiB of names: more than one message holds.
    QStringList files;
    for (int i = 0; i < 2000; ++i)
        files << QStringLiteral("/tmp/%1/file %2.txt").arg(QString(80, QLatin1Char('d'))).arg(i);
    bool handed = false;
    QThread *sender = QThread::create([&] { handed = SingleInstance(name).handOver(files); });
    sender->start();
    QTRY_COMPARE(received.size(), files.size());
    sender->wait();
    delete sender;
    QVERIFY(handed);
    QCOMPARE(received, files);
    QVERIFY(messages > 1);
}

void TestSingleInstance::runningProgramKeepsItsPlace()
{
    // A start that could not hand over (say the first program was busy) must not take the
    // channel from a program still answering on it.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));
    bool taken = true;
    QThread *other = QThread::create([&] { taken = SingleInstance(name).listen([](const QStringList &) {}); });
    other->start();
    while (!other->wait(10))
        QCoreApplication::processEvents();
    delete other;
    QVERIFY(!taken);
    sendRaw(name, "/tmp/still.txt\n\n");
    QTRY_COMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/still.txt")}}));

    // A socket left behind by a program that is gone is taken over.
    QTemporaryDir other2;
    const QString stale = other2.filePath(QStringLiteral("socket"));
    {
        SingleInstance gone(stale);
        QVERIFY(gone.listen([](const QStringList &) {}));
    }
    QVERIFY(SingleInstance(stale).listen([](const QStringList &) {}));
}

void TestSingleInstance::brokenMessagesAreDropped_data()
{
    QTest::addColumn<QByteArray>("broken");
    // A name cut off by its connection closing must not be glued onto the next message.
    QTest::newRow("cut off") << QByteArray("/tmp/cut-off-na");
    QTest::newRow("one line, no end") << QByteArray("/tmp/x.txt\n");
    QTest::newRow("over 64 KiB") << QByteArray(SingleInstance::maxMessageBytes + 10, 'a');
    QTest::newRow("over 64 KiB, ended") << QByteArray(SingleInstance::maxMessageBytes, 'a') + "\n\n";
}

void TestSingleInstance::brokenMessagesAreDropped()
{
    QFETCH(QByteArray, broken);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));

    sendRaw(name, broken);
    sendRaw(name, "/tmp/whole.txt\n\n");
    QTRY_COMPARE(received.size(), 1);
    // Both connections are gone: nothing more can come of them.
    QTRY_COMPARE(first.openConnections(), 0);
    QVERIFY(settleEventLoop());
    QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/whole.txt")}}));
}

void TestSingleInstance::socketIsPrivateAndPerDisplay()
{
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    ScopedEnv wayland("WAYLAND_DISPLAY", QByteArray());
    QString first;
    {
        ScopedEnv display("DISPLAY", ":1");
        first = SingleInstance::defaultServerName();
    }
    ScopedEnv display("DISPLAY", ":2");
    const QString second = SingleInstance::defaultServerName();
    QCOMPARE(QFileInfo(first).absolutePath(), runtime.path());
    QVERIFY2(first.contains(QLatin1String(":1")) || first.contains(QLatin1String("_1")), qPrintable(first));
    QVERIFY(first != second);

    // The socket itself is closed to others.
    SingleInstance listener(second);
    QVERIFY(listener.listen([](const QStringList &) {}));
    struct stat info;
    QCOMPARE(::stat(QFile::encodeName(second).constData(), &info), 0);
    QCOMPARE(info.st_mode & 077, 0u);
}

void TestSingleInstance::foldersOthersCanReachAreNotUsed()
{
    QTemporaryDir temp;
    ScopedEnv tmpdir("TMPDIR", QFile::encodeName(temp.path()));
    QTemporaryDir open;
    QVERIFY(QFile::setPermissions(open.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                   | QFile::ReadOther | QFile::ExeOther));
    const QString own = QDir(temp.path()).filePath(QStringLiteral("vede-%1").arg(::getuid()));

    // A runtime folder others can look into is passed over for one of the user's own, 0700.
    {
        ScopedEnv xdg("XDG_RUNTIME_DIR", QFile::encodeName(open.path()));
        QCOMPARE(SingleInstance::runtimeFolder(), own);
    }
    ScopedEnv xdg("XDG_RUNTIME_DIR", QByteArray());
    QCOMPARE(SingleInstance::runtimeFolder(), own);
    struct stat info;
    QCOMPARE(::lstat(QFile::encodeName(own).constData(), &info), 0);
    QCOMPARE(info.st_mode & 0777, 0700u);

    // Opened to others since, or a link to somewhere else: there is no channel at all.
    QVERIFY(::chmod(QFile::encodeName(own).constData(), 0755) == 0);
    QCOMPARE(SingleInstance::runtimeFolder(), QString());
    QCOMPARE(SingleInstance::defaultServerName(), QString());
    QVERIFY(!SingleInstance(SingleInstance::defaultServerName()).handOver({"a.txt"}));
    QVERIFY(QDir(own).removeRecursively());
    QVERIFY(QFile::link(open.path(), own));
    QCOMPARE(SingleInstance::runtimeFolder(), QString());
}

void TestSingleInstance::anotherUsersProgramIsNotHandedFiles()
{
    if (::geteuid() != 0)
        QSKIP("making a listener of another user needs root");
    QTemporaryDir dir;
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("socket")));
    int ready[2];
    QCOMPARE(::pipe(ready), 0);

    // Another user's program listening where this one looks, taking whatever arrives.
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        ::chmod(QFile::encodeName(QFileInfo(QFile::decodeName(path)).absolutePath()).constData(), 0777);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            ::_exit(2);
        ::chmod(path.constData(), 0777);
        (void)!::write(ready[1], "r", 1);
        for (;;) {
            const int connection = ::accept(fd, nullptr, nullptr);
            char buffer[256];
            while (connection >= 0 && ::read(connection, buffer, sizeof buffer) > 0) {
            }
            if (connection >= 0)
                ::close(connection);
        }
    }
    QVERIFY(child > 0);
    auto reap = qScopeGuard([child] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
    char byte = 0;
    QCOMPARE(::read(ready[0], &byte, 1), ssize_t(1));
    ::close(ready[0]);
    ::close(ready[1]);

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another user's")));
    QVERIFY(!SingleInstance(QFile::decodeName(path)).handOver({QStringLiteral("/tmp/secret.txt")}));
}

void TestSingleInstance::idleConnectionsAreDropped()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));
    QSignalSpy dropped(&first, &SingleInstance::connectionDropped);

    // A hundred connections that never say anything: no more than 64 are kept.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    int closed = 0;
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        connect(socket.get(), &QLocalSocket::disconnected, this, [&closed] { ++closed; });
        socket->connectToServer(name);
        idle.push_back(std::move(socket));
    }
    QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 100 - SingleInstance::maxConnections, 20'000);
    QTRY_COMPARE_WITH_TIMEOUT(closed, 100 - SingleInstance::maxConnections, 20'000);
    QCOMPARE(first.openConnections(), SingleInstance::maxConnections);

    // Past the timeout the rest go too; a short one, so the wait is for the drops themselves.
    idle.clear();
    closed = 0;
    QTRY_COMPARE_WITH_TIMEOUT(first.openConnections(), 0, 20'000);
    dropped.clear();
    first.setIdleTimeout(200);
    for (int i = 0; i < 100; ++i) {
        auto socket = std::make_unique<QLocalSocket>();
        connect(socket.get(), &QLocalSocket::disconnected, this, [&closed] { ++closed; });
        socket->connectToServer(name);
        idle.push_back(std::move(socket));
    }
    QTRY_COMPARE_WITH_TIMEOUT(dropped.size(), 100, 20'000);
    QTRY_COMPARE_WITH_TIMEOUT(closed, 100, 20'000);
    QTRY_COMPARE_WITH_TIMEOUT(first.openConnections(), 0, 20'000);

    // The channel still takes a whole message.
    first.setIdleTimeout(SingleInstance::defaultIdleTimeoutMs);
    sendRaw(name, "/tmp/after.txt\n\n");
    QTRY_COMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/after.txt")}}));
    QCOMPARE(first.openConnections(), 0);
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
#include "support/EventLoop.h"
