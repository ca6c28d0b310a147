#include "app/SingleInstance.h"
#include "support/EventLoop.h"

#include <QLocalSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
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

// A message as the running program reads it: each name with its length, then a length of 0.
QByteArray messageOf(const QList<QByteArray> &names)
{
    QByteArray bytes;
    const auto appendLength = [&bytes](quint32 length) {
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((length >> shift) & 0xff));
    };
    for (const QByteArray &name : names) {
        appendLength(quint32(name.size()));
        bytes += name;
    }
    appendLength(0);
    return bytes;
}

// A socket step of a sender of the test's own waits for the listener's turn, which a loaded
// machine may hold up for long: the bound only keeps a listener that never acts from hanging it.
constexpr int stepBoundMs = hangGuardMs;

// How far a sender of the test's own goes: it closes after writing its bytes, after reading the
// answer, or replies to the answer as a start does.
enum class Sender { ClosesAfterMessage, ClosesAfterAnswer, Replies };

// Connects, writes the bytes and goes as far as told, from a thread of its own: the listener
// answers from the event loop. Returns the answer it read.
QByteArray exchange(const QString &name, const QByteArray &bytes, Sender sender = Sender::Replies)
{
    QByteArray answer;
    QThread *thread = QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(stepBoundMs))
            return;
        socket.write(bytes);
        socket.waitForBytesWritten(stepBoundMs);
        const qsizetype expected = qsizetype(std::strlen(SingleInstance::takenAnswer));
        while (sender != Sender::ClosesAfterMessage && answer.size() < expected
               && (socket.bytesAvailable() > 0 || socket.waitForReadyRead(stepBoundMs)))
            answer += socket.read(expected - answer.size());
        if (sender == Sender::Replies && answer == SingleInstance::takenAnswer) {
            socket.write(SingleInstance::goAhead);
            socket.waitForBytesWritten(stepBoundMs);
        }
        socket.disconnectFromServer();
        if (socket.state() != QLocalSocket::UnconnectedState)
            socket.waitForDisconnected(stepBoundMs);
    });
    thread->start();
    while (!thread->wait(10))
        QCoreApplication::processEvents();
    delete thread;
    return answer;
}

sockaddr_un addressOf(const QString &path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(path).constData(), sizeof address.sun_path - 1);
    return address;
}

// A program that holds the channel and never takes a message: it keeps every connection
// without a word, turns each away at once, or takes none (its queue full).
class SilentProgram
{
public:
    enum Kind { Holds, TurnsAway, FullQueue };

    SilentProgram(const QString &path, Kind kind) : address(addressOf(path))
    {
        fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ok = ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0
             && ::listen(fd, kind == FullQueue ? 0 : 16) == 0;
        if (!ok)
            return;
        if (kind == FullQueue) {
            // One waiting connection fills a queue of none; later ones are not even queued.
            held.push_back(::socket(AF_UNIX, SOCK_STREAM, 0));
            ok = ::connect(held.back(), reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
            return;
        }
        acceptor = std::thread([this, kind] {
            for (;;) {
                const int connection = ::accept(fd, nullptr, nullptr);
                if (stopping || connection < 0) {
                    if (connection >= 0)
                        ::close(connection);
                    return;
                }
                if (kind == TurnsAway)
                    ::close(connection);
                else
                    held.push_back(connection);
            }
        });
    }
    ~SilentProgram()
    {
        if (acceptor.joinable()) {
            // Wakes the accepting thread with one last connection.
            stopping = true;
            const int wake = ::socket(AF_UNIX, SOCK_STREAM, 0);
            (void)!::connect(wake, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            acceptor.join();
            ::close(wake);
        }
        for (int connection : held)
            ::close(connection);
        ::close(fd);
    }

    bool ok = false;

private:
    sockaddr_un address;
    int fd = -1;
    std::atomic<bool> stopping = false;
    std::vector<int> held;
    std::thread acceptor;
};

// Every folder on the way to the path lets others through.
bool reachableByOthers(const QString &path)
{
    for (QString at = QFileInfo(path).absoluteFilePath();; at = QFileInfo(at).path()) {
        struct stat info;
        if (::stat(QFile::encodeName(at).constData(), &info) != 0 || !(info.st_mode & S_IXOTH))
            return false;
        if (at == QLatin1String("/"))
            return true;
    }
}

ino_t inodeOf(const QString &path)
{
    struct stat info;
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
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
    void namesArriveWhole_data();
    void namesArriveWhole();
    void nameHoldingANulStaysWhole();
    void senderGoneBeforeReplyingOpensNothing_data();
    void senderGoneBeforeReplyingOpensNothing();
    void replyAfterTheDropFails();
    void stoppedProgramOpensNothingLater();
    void takenExactlyWhenOpened();
    void socketIsPrivateAndPerDisplay();
    void foldersOthersCanReachAreNotUsed();
    void anotherUsersProgramIsNotHandedFiles();
    void idleConnectionsAreDropped();
    void busyChannelTakesTheFileOnceAPlaceFrees();
    void startEndsWithAMessageWhenNotTaken_data();
    void startEndsWithAMessageWhenNotTaken();
    void startRunsWhenNobodyListens();
    void namesGoUnresolvedAndEmptyOnesStay_data();
    void namesGoUnresolvedAndEmptyOnesStay();
    void namesGoAsTheSystemsBytes();
    void namesOfThisProcessGoAsItsFiles_data();
    void namesOfThisProcessGoAsItsFiles();
    void failureQuotesEachName_data();
    void failureQuotesEachName();
};

void TestSingleInstance::nothingRunningTakesNothing()
{
    SingleInstance second(QStringLiteral("vede-test-none-%1").arg(QCoreApplication::applicationPid()));
    QCOMPARE(second.handOver({"a.txt"}).outcome, SingleInstance::Outcome::NobodyListening);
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
    SingleInstance::Outcome handed = SingleInstance::Outcome::Failed;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        handed = second.handOver({relative, japanese}).outcome;
    });
    sender->start();
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    sender->wait();
    delete sender;
    // Taken means the running program answered for the message.
    QCOMPARE(handed, SingleInstance::Outcome::Taken);
    // Names arrive absolute, so the running program finds them whatever its own folder.
    QCOMPARE(received[0], (QStringList{QDir::current().absoluteFilePath(relative), japanese}));

    // A start without files only asks the running program to come forward.
    sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        second.handOver({});
    });
    sender->start();
    QVERIFY(waitUntil([&] { return received.size() == 2; }));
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
    SingleInstance::HandOverResult handed;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        handed = second.handOver(files);
    });
    sender->start();
    QVERIFY(waitUntil([&] { return received.size() == files.size(); }));
    sender->wait();
    delete sender;
    QCOMPARE(handed.outcome, SingleInstance::Outcome::Taken);
    QVERIFY(handed.notHandedOver.isEmpty());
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
    exchange(name, messageOf({"/tmp/still.txt"}));
    QVERIFY(waitUntil([&] { return !received.isEmpty(); }));
    QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/still.txt")}}));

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
    const QByteArray whole = messageOf({"/tmp/x.txt"});
    // A name cut off by its connection closing must not be glued onto the next message.
    QTest::newRow("cut off") << whole.first(9);
    QTest::newRow("one name, no end") << whole.chopped(4);
    QTest::newRow("over 64 KiB") << QByteArray(SingleInstance::maxMessageBytes + 10, 'a');
    QTest::newRow("over 64 KiB, ended") << messageOf({QByteArray(SingleInstance::maxMessageBytes, 'a')});
    QTest::newRow("bytes past the end") << whole + "/tmp/y.txt";
    // Names one a line, as senders once wrote them.
    QTest::newRow("lines") << QByteArray("/tmp/x.txt\n\n");
}

void TestSingleInstance::brokenMessagesAreDropped()
{
    QFETCH(QByteArray, broken);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));

    exchange(name, broken, Sender::ClosesAfterMessage);
    QCOMPARE(exchange(name, messageOf({"/tmp/whole.txt"})), QByteArray(SingleInstance::takenAnswer));
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    // Both connections are gone: nothing more can come of them.
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));
    QVERIFY(settleEventLoop());
    QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/whole.txt")}}));
}

void TestSingleInstance::namesArriveWhole_data()
{
    QTest::addColumn<QString>("file");
    // Relative names are made absolute in the start's own folder, whatever they hold.
    QTest::newRow("newline") << QStringLiteral("evil\nsecret.txt");
    QTest::newRow("empty line inside") << QStringLiteral("/tmp/a\n\nb.txt");
    QTest::newRow("newline at the end") << QStringLiteral("/tmp/ends in newline\n");
    QTest::newRow("carriage return, tab") << QStringLiteral("/tmp/a\rb\tc.txt");
    QTest::newRow("only newlines") << QStringLiteral("\n\n");
}

void TestSingleInstance::namesArriveWhole()
{
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));

    SingleInstance::HandOverResult handed;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        handed = second.handOver({file, QStringLiteral("/tmp/next.txt")});
    });
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    delete sender;
    QCOMPARE(handed.outcome, SingleInstance::Outcome::Taken);
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    QCOMPARE(received[0], (QStringList{QDir::current().absoluteFilePath(file), QStringLiteral("/tmp/next.txt")}));
}

void TestSingleInstance::nameHoldingANulStaysWhole()
{
    // Only a sender of its own making can put a NUL in a name. The name arrives whole, so the
    // program finds no such file, and never opens the file named by the part before the NUL.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));
    QCOMPARE(exchange(name, messageOf({QByteArray("/tmp/real.txt\0junk", 18), "/tmp/next.txt"})),
             QByteArray(SingleInstance::takenAnswer));
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    QCOMPARE(received[0], (QStringList{QStringLiteral("/tmp/real.txt") + QChar(u'\0') + QStringLiteral("junk"),
                                       QStringLiteral("/tmp/next.txt")}));
}

void TestSingleInstance::senderGoneBeforeReplyingOpensNothing_data()
{
    QTest::addColumn<int>("sender");
    QTest::newRow("closes after its message") << int(Sender::ClosesAfterMessage);
    QTest::newRow("closes after the answer") << int(Sender::ClosesAfterAnswer);
}

void TestSingleInstance::senderGoneBeforeReplyingOpensNothing()
{
    QFETCH(int, sender);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));

    // A start gone before it replied has told its user nothing was opened, or told nothing.
    exchange(name, messageOf({"/tmp/gone.txt"}), Sender(sender));
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));
    QVERIFY(settleEventLoop());
    QVERIFY(received.isEmpty());

    // The channel still takes a message replied to.
    exchange(name, messageOf({"/tmp/whole.txt"}));
    QVERIFY(waitUntil([&] { return !received.isEmpty(); }));
    QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/whole.txt")}}));
}

void TestSingleInstance::replyAfterTheDropFails()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));
    QSignalSpy dropped(&first, &SingleInstance::connectionDropped);

    // A start slow to reply: the program has answered and dropped the connection meanwhile.
    std::atomic<bool> answered = false;
    std::atomic<bool> mayReply = false;
    ssize_t replied = 0;
    int replyError = 0;
    QThread *sender = QThread::create([&] {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (!socket.waitForConnected(stepBoundMs))
            return;
        socket.write(messageOf({"/tmp/slow.txt"}));
        socket.waitForBytesWritten(stepBoundMs);
        QByteArray answer;
        while (answer.size() < qsizetype(std::strlen(SingleInstance::takenAnswer)) && socket.waitForReadyRead(stepBoundMs))
            answer += socket.readAll();
        answered = answer == SingleInstance::takenAnswer;
        while (!mayReply)
            QThread::msleep(1);
        replied = ::send(int(socket.socketDescriptor()), SingleInstance::goAhead,
                         std::strlen(SingleInstance::goAhead), MSG_NOSIGNAL);
        replyError = errno;
    });
    sender->start();
    auto finish = qScopeGuard([&] {
        mayReply = true;
        while (!sender->wait(10))
            QCoreApplication::processEvents();
        delete sender;
    });
    QVERIFY(waitUntil([&] { return bool(answered); }));
    first.setIdleTimeout(0);
    QVERIFY(waitUntil([&] { return !dropped.isEmpty(); }));
    QCOMPARE(dropped.size(), 1);
    mayReply = true;
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    // The reply cannot get there any more, so the start knows its file was not handed over.
    QCOMPARE(replied, ssize_t(-1));
    QCOMPARE(replyError, EPIPE);
    QVERIFY(settleEventLoop());
    QVERIFY(received.isEmpty());
}

void TestSingleInstance::stoppedProgramOpensNothingLater()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));

    // The running program takes no event while the start tries, as if it were stopped: the
    // start gives up and says so.
    SingleInstance::HandOverResult handed;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(300);
        handed = second.handOver({QStringLiteral("/tmp/late.txt")});
    });
    sender->start();
    sender->wait();
    delete sender;
    QCOMPARE(handed.outcome, SingleInstance::Outcome::Failed);
    QCOMPARE(handed.notHandedOver, QStringList{QStringLiteral("/tmp/late.txt")});

    // Going on, the program finds the whole message, but no start waiting for its answer.
    QVERIFY(settleEventLoop());
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));
    exchange(name, messageOf({"/tmp/after.txt"}));
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    QVERIFY(settleEventLoop());
    QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/after.txt")}}));
}

void TestSingleInstance::takenExactlyWhenOpened()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QStringList received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));
    // Each connection is dropped at the program's next turn, about when the start replies, again
    // and again: whichever comes first, a start counts its file handed over exactly when it is
    // opened.
    first.setIdleTimeout(0);
    QStringList taken;
    QThread *sender = QThread::create([&] {
        for (int i = 0; i < 100; ++i) {
            SingleInstance second(name);
            second.setHandOverBound(50);
            const QString file = QStringLiteral("/tmp/race-%1.txt").arg(i);
            if (second.handOver({file}).outcome == SingleInstance::Outcome::Taken)
                taken << file;
        }
    });
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    delete sender;
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));
    QVERIFY(settleEventLoop());
    QCOMPARE(received, taken);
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
    QCOMPARE(SingleInstance(SingleInstance::defaultServerName()).handOver({"a.txt"}).outcome,
             SingleInstance::Outcome::NobodyListening);
    QVERIFY(QDir(own).removeRecursively());
    QVERIFY(QFile::link(open.path(), own));
    QCOMPARE(SingleInstance::runtimeFolder(), QString());
}

void TestSingleInstance::anotherUsersProgramIsNotHandedFiles()
{
    if (::geteuid() != 0)
        QSKIP("making a listener of another user needs root");
    // The other user needs a folder it can reach: the test's own temporary folder may be
    // private to this user (0700).
    const QString temp = reachableByOthers(QDir::tempPath()) ? QDir::tempPath() : QStringLiteral("/tmp");
    QTemporaryDir dir(temp + QStringLiteral("/vede-other-user-XXXXXX"));
    QVERIFY(dir.isValid());
    QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0777) == 0);
    const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("socket")));
    int ready[2];
    QCOMPARE(::pipe(ready), 0);

    // Another user's program listening where this one looks, taking whatever arrives. It says
    // "r" once it listens, or what went wrong; one that ends without a word closes the pipe.
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(ready[0]);
        const auto fail = [&](const char *what) {
            (void)!::write(ready[1], what, std::strlen(what));
            ::_exit(1);
        };
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            fail("cannot become another user");
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.constData(), sizeof address.sun_path - 1);
        if (::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0)
            fail("cannot listen");
        ::chmod(path.constData(), 0777);
        (void)!::write(ready[1], "r", 1);
        ::close(ready[1]);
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
    ::close(ready[1]);
    auto reap = qScopeGuard([child] {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    });
    char said[64] = {};
    const ssize_t got = ::read(ready[0], said, sizeof said - 1);
    ::close(ready[0]);
    QVERIFY2(got == 1 && said[0] == 'r', got > 0 ? said : "the other user's program ended without a word");

    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another user's")));
    const auto handed = SingleInstance(QFile::decodeName(path)).handOver({QStringLiteral("/tmp/secret.txt")});
    QCOMPARE(handed.outcome, SingleInstance::Outcome::Failed);
    QCOMPARE(handed.notHandedOver, QStringList{QStringLiteral("/tmp/secret.txt")});
}

void TestSingleInstance::idleConnectionsAreDropped()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));
    QSignalSpy dropped(&first, &SingleInstance::connectionDropped);
    // No connection outlasts this one here: the only drops are the ones too many.
    first.setIdleTimeout(10 * 60 * 1000);

    // A hundred connections that never say anything: no more than 64 are kept.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    int closed = 0;
    const auto connectSilently = [&](int count) {
        for (int i = 0; i < count; ++i) {
            auto socket = std::make_unique<QLocalSocket>();
            connect(socket.get(), &QLocalSocket::disconnected, this, [&closed] { ++closed; });
            socket->connectToServer(name);
            idle.push_back(std::move(socket));
        }
    };
    connectSilently(100);
    QVERIFY(waitUntil([&] { return first.openConnections() == SingleInstance::maxConnections; }));
    QVERIFY(waitUntil([&] { return closed == 100 - SingleInstance::maxConnections; }));
    QVERIFY(settleEventLoop());
    QCOMPARE(dropped.size(), 100 - SingleInstance::maxConnections);
    QCOMPARE(first.openConnections(), SingleInstance::maxConnections);

    // A shorter timeout reaches the connections waiting now: they all go.
    first.setIdleTimeout(50);
    QVERIFY(waitUntil([&] { return dropped.size() == 100; }));
    QVERIFY(waitUntil([&] { return closed == 100; }));
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));

    // And the ones that come after it.
    idle.clear();
    closed = 0;
    dropped.clear();
    connectSilently(100);
    QVERIFY(waitUntil([&] { return dropped.size() == 100; }));
    QVERIFY(waitUntil([&] { return closed == 100; }));
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));

    // The channel still takes a whole message.
    first.setIdleTimeout(hangGuardMs);
    exchange(name, messageOf({"/tmp/after.txt"}));
    QVERIFY(waitUntil([&] { return !received.isEmpty(); }));
    QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/after.txt")}}));
    QVERIFY(waitUntil([&] { return first.openConnections() == 0; }));
}

void TestSingleInstance::busyChannelTakesTheFileOnceAPlaceFrees()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &files) { received << files; }));
    QSignalSpy dropped(&first, &SingleInstance::connectionDropped);

    // Every place held by a connection that says nothing, for longer than the test lasts.
    first.setIdleTimeout(10 * 60 * 1000);
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < SingleInstance::maxConnections; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(name);
    }
    QVERIFY(waitUntil([&] { return first.openConnections() == SingleInstance::maxConnections; }));
    QVERIFY(dropped.isEmpty());

    SingleInstance::HandOverResult handed;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        handed = second.handOver({QStringLiteral("/tmp/busy.txt")});
    });
    auto finish = qScopeGuard([&] {
        while (!sender->wait(10))
            QCoreApplication::processEvents();
        delete sender;
    });
    sender->start();
    // Turned away while every place is taken, the sender has neither given up nor counted
    // the file as handed over.
    QVERIFY(waitUntil([&] { return !dropped.isEmpty(); }));
    QVERIFY(received.isEmpty());
    QVERIFY(!sender->isFinished());

    // The idle connections are dropped; a later try gets through and is answered.
    first.setIdleTimeout(100);
    QVERIFY(waitUntil([&] { return !received.isEmpty() && sender->isFinished(); }));
    QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/busy.txt")}}));
    QCOMPARE(handed.outcome, SingleInstance::Outcome::Taken);
    QVERIFY(handed.notHandedOver.isEmpty());
}

void TestSingleInstance::startEndsWithAMessageWhenNotTaken_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QStringList>("files");
    const QStringList two{QStringLiteral("/tmp/first.txt"), QStringLiteral("/tmp/second file.txt")};
    QTest::newRow("accepts, never answers") << int(SilentProgram::Holds) << two;
    QTest::newRow("turns every connection away") << int(SilentProgram::TurnsAway) << two;
    // A connection the program has not even queued: busy, not gone.
    QTest::newRow("queue full") << int(SilentProgram::FullQueue) << two;
    QTest::newRow("no files, no answer") << int(SilentProgram::Holds) << QStringList();
}

void TestSingleInstance::startEndsWithAMessageWhenNotTaken()
{
    QFETCH(int, kind);
    QFETCH(QStringList, files);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SilentProgram running(name, SilentProgram::Kind(kind));
    QVERIFY(running.ok);
    const ino_t socketFile = inodeOf(name);

    SingleInstance second(name);
    second.setHandOverBound(300);
    int received = 0;
    const SingleInstance::Start started = second.start(files, [&](const QStringList &) { ++received; });
    QCOMPARE(started.role, SingleInstance::Start::Failed);
    // The user is told, and told which files did not get through.
    QVERIFY(!started.failure.isEmpty());
    for (const QString &file : files)
        QVERIFY2(started.failure.contains(file), qPrintable(started.failure));
    // The running program keeps its socket: this start did not take the channel.
    QCOMPARE(inodeOf(name), socketFile);
    QVERIFY(settleEventLoop());
    QCOMPARE(received, 0);
    QCOMPARE(second.openConnections(), 0);
}

void TestSingleInstance::startRunsWhenNobodyListens()
{
    QTemporaryDir dir;
    const QString stale = dir.filePath(QStringLiteral("socket"));
    // A socket left by a program that is gone: nobody listens at it.
    {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        const sockaddr_un address = addressOf(stale);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    }
    QVERIFY(QFileInfo::exists(stale));
    const QString none = dir.filePath(QStringLiteral("none"));
    for (const QString &name : {stale, none}) {
        SingleInstance start(name);
        start.setHandOverBound(hangGuardMs);
        QList<QStringList> received;
        const SingleInstance::Start started = start.start({QStringLiteral("/tmp/mine.txt")},
                                                          [&](const QStringList &files) { received << files; });
        QCOMPARE(started.role, SingleInstance::Start::Run);
        QVERIFY(started.failure.isEmpty());
        // It is the running program now: a later start hands its file to it.
        SingleInstance::Outcome handed = SingleInstance::Outcome::Failed;
        QThread *sender = QThread::create([&] {
            SingleInstance later(name);
            later.setHandOverBound(hangGuardMs);
            handed = later.handOver({QStringLiteral("/tmp/later.txt")}).outcome;
        });
        sender->start();
        QVERIFY(waitUntil([&] { return !received.isEmpty(); }));
        QCOMPARE(received, (QList<QStringList>{{QStringLiteral("/tmp/later.txt")}}));
        while (!sender->wait(10))
            QCoreApplication::processEvents();
        delete sender;
        QCOMPARE(handed, SingleInstance::Outcome::Taken);
    }
}

void TestSingleInstance::namesGoUnresolvedAndEmptyOnesStay_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("arriving");
    const QString here = QDir::currentPath();
    // The system resolves ".." through the link "lnk", which cleaning by text would skip.
    QTest::newRow("dot-dot after a link") << QStringList{QStringLiteral("lnk/../x.txt")}
                                          << QStringList{here + QStringLiteral("/lnk/../x.txt")};
    QTest::newRow("absolute with dot-dot") << QStringList{QStringLiteral("/tmp/lnk/../x.txt")}
                                           << QStringList{QStringLiteral("/tmp/lnk/../x.txt")};
    // An empty name names no file, as on a first start; the others still go.
    QTest::newRow("empty among others")
        << QStringList{QStringLiteral("/tmp/a.txt"), QString(), QStringLiteral("/tmp/b.txt")}
        << QStringList{QStringLiteral("/tmp/a.txt"), QStringLiteral("/tmp/b.txt")};
    QTest::newRow("only empty") << QStringList{QString()} << QStringList();
}

void TestSingleInstance::namesGoUnresolvedAndEmptyOnesStay()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, arriving);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &names) { received << names; }));

    SingleInstance::HandOverResult handed;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        handed = second.handOver(files);
    });
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    delete sender;
    QCOMPARE(handed.outcome, SingleInstance::Outcome::Taken);
    QVERIFY(handed.notHandedOver.isEmpty());
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    QCOMPARE(received[0], arriving);
}

void TestSingleInstance::namesGoAsTheSystemsBytes()
{
    // The toolkit's text for 0xff is U+FFFD, whose bytes name another file: the channel
    // carries the bytes themselves, a NUL too, and the receiver decides.
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<SingleInstance::Names> received;
    QVERIFY(first.listen([&](const SingleInstance::Names &names) { received << names; }));
    const SingleInstance::Names names{"/tmp/bad\xffname.txt", "/tmp/a\n\xfe"};
    SingleInstance::HandOverResult handed;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        handed = second.handOverNames(names);
    });
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    delete sender;
    QCOMPARE(handed.outcome, SingleInstance::Outcome::Taken);
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    QCOMPARE(received[0], names);

    const SingleInstance::Names withNul{QByteArray("/tmp/real.txt\0junk", 18)};
    QCOMPARE(exchange(name, messageOf(withNul)), QByteArray(SingleInstance::takenAnswer));
    QVERIFY(waitUntil([&] { return received.size() == 2; }));
    QCOMPARE(received[1], withNul);
}

void TestSingleInstance::namesOfThisProcessGoAsItsFiles_data()
{
    // {fd} stands for a descriptor of this process open on what `opened` names, {pid} for its id.
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("opened");  // "file", "deleted" (a file removed since), "pipe"
    QTest::addColumn<bool>("handed");     // the file's own name goes; else the name is refused
    QTest::newRow("/proc/self/fd") << "/proc/self/fd/{fd}" << "file" << true;
    QTest::newRow("/dev/fd") << "/dev/fd/{fd}" << "file" << true;
    QTest::newRow("/dev/stdin") << "/dev/stdin" << "file" << true;
    QTest::newRow("/proc/thread-self") << "/proc/thread-self/fd/{fd}" << "file" << true;
    QTest::newRow("the process's own number") << "/proc/{pid}/fd/{fd}" << "file" << true;
    QTest::newRow("a link to /proc/self") << "{link}" << "file" << true;
    QTest::newRow("dot-dot inside /proc/self") << "/proc/self/fd/../fd/{fd}" << "file" << true;
    QTest::newRow("a pipe") << "/proc/self/fd/{fd}" << "pipe" << false;
    QTest::newRow("a deleted file") << "/proc/self/fd/{fd}" << "deleted" << false;
    QTest::newRow("the process's own file") << "/proc/self/environ" << "file" << false;
}

void TestSingleInstance::namesOfThisProcessGoAsItsFiles()
{
    // In the running program these names would mean its own descriptors and files: the
    // starting process hands over the file they mean here, or refuses them.
    QFETCH(QString, given);
    QFETCH(QString, opened);
    QFETCH(bool, handed);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("meant.txt"));
    {
        QFile text(file);
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("meant\n");
    }
    int fd = -1;
    int pipeEnds[2] = {-1, -1};
    if (opened == "pipe") {
        QCOMPARE(::pipe2(pipeEnds, O_CLOEXEC), 0);
        fd = pipeEnds[0];
    } else {
        fd = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(fd >= 0);
        if (opened == "deleted")
            QVERIFY(QFile::remove(file));
    }
    // Standard input read from the file, as `vede /dev/stdin < meant.txt` has it.
    const int savedInput = given == "/dev/stdin" ? ::dup(0) : -1;
    if (savedInput >= 0)
        QCOMPARE(::dup2(fd, 0), 0);
    auto restore = qScopeGuard([&] {
        if (savedInput >= 0) {
            ::dup2(savedInput, 0);
            ::close(savedInput);
        }
        ::close(fd);
        if (pipeEnds[1] >= 0)
            ::close(pipeEnds[1]);
    });
    const QString link = dir.filePath(QStringLiteral("link"));
    QCOMPARE(::symlink(QStringLiteral("/proc/self/fd/%1").arg(fd).toUtf8().constData(),
                       QFile::encodeName(link).constData()), 0);
    given.replace("{fd}", QString::number(fd)).replace("{pid}", QString::number(::getpid())).replace("{link}", link);

    const QString name = dir.filePath(QStringLiteral("socket"));
    SingleInstance first(name);
    QList<QStringList> received;
    QVERIFY(first.listen([&](const QStringList &names) { received << names; }));
    SingleInstance::HandOverResult result;
    QThread *sender = QThread::create([&] {
        SingleInstance second(name);
        second.setHandOverBound(hangGuardMs);
        result = second.handOver({given, QStringLiteral("/tmp/other.txt")});
    });
    sender->start();
    while (!sender->wait(10))
        QCoreApplication::processEvents();
    delete sender;
    QCOMPARE(result.outcome, SingleInstance::Outcome::Taken);
    QVERIFY(waitUntil([&] { return received.size() == 1; }));
    if (handed) {
        QCOMPARE(received[0], (QStringList{file, QStringLiteral("/tmp/other.txt")}));
        QVERIFY(result.notHandedOver.isEmpty());
    } else {
        // The others still go.
        QCOMPARE(received[0], QStringList{QStringLiteral("/tmp/other.txt")});
        QCOMPARE(result.notHandedOver, QStringList{given});
    }
}

void TestSingleInstance::failureQuotesEachName_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("lines");
    // Read as they were printed, "evil" and "secret.txt" would be two files of their own.
    QTest::newRow("newline") << QStringList{QStringLiteral("/tmp/evil\nsecret.txt"), QStringLiteral("/tmp/b.txt")}
                             << QStringList{QStringLiteral("$'/tmp/evil\\nsecret.txt'"), QStringLiteral("/tmp/b.txt")};
    // Raw, the escape would reach the terminal and act there.
    QTest::newRow("escape") << QStringList{QStringLiteral("/tmp/e\x1b[2Jred.txt")}
                            << QStringList{QStringLiteral("$'/tmp/e\\E[2Jred.txt'")};
    QTest::newRow("tab, carriage return") << QStringList{QStringLiteral("/tmp/a\tb\rc")}
                                          << QStringList{QStringLiteral("$'/tmp/a\\tb\\rc'")};
}

void TestSingleInstance::failureQuotesEachName()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("socket"));
    SilentProgram running(name, SilentProgram::Holds);
    QVERIFY(running.ok);
    SingleInstance second(name);
    second.setHandOverBound(300);
    const SingleInstance::Start started = second.start(files, [](const QStringList &) {});
    QCOMPARE(started.role, SingleInstance::Start::Failed);
    // One line saying what happened, then one line for each name, indented.
    QStringList shown = started.failure.split(QLatin1Char('\n'));
    QVERIFY2(shown.size() == lines.size() + 1, qPrintable(started.failure));
    shown.removeFirst();
    for (QString &line : shown)
        line = line.mid(2);
    QCOMPARE(shown, lines);

    // Bytes the toolkit has no text for are written as the bytes they are, not as U+FFFD.
    const SingleInstance::Start bytes = second.start(SingleInstance::Names{"/tmp/bad\xffname.txt"},
                                                     [](const SingleInstance::Names &) {});
    QCOMPARE(bytes.role, SingleInstance::Start::Failed);
    QVERIFY2(bytes.failure.endsWith(QStringLiteral("\n  $'/tmp/bad\\xffname.txt'")), qPrintable(bytes.failure));
}

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
