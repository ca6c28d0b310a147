#include "app/SingleInstance.h"

#include "platform/model/SystemNames.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <limits>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool inFolder(const QByteArray &path, const QByteArray &folder)
{
    return path == folder || (path.startsWith(folder) && path.at(folder.size()) == '/');
}

// Whether an absolute name leads, as the system follows its links, through this process's own
// folder under /proc (/proc/self, /proc/thread-self, /dev/stdin, /dev/fd/N): the running
// program would read its own files there. Walked a part at a time, so that `..` after a link
// goes where the system takes it.
bool meansThisProcess(const QByteArray &name)
{
    const QByteArray own = "/proc/" + QByteArray::number(::getpid());
    QByteArrayList parts = name.split('/');
    QByteArray resolved;  // a folder reached, free of links; empty for the root
    int links = 0;
    while (!parts.isEmpty()) {
        const QByteArray part = parts.takeFirst();
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            resolved.truncate(std::max<qsizetype>(resolved.lastIndexOf('/'), 0));
            continue;
        }
        const QByteArray next = resolved + '/' + part;
        if (inFolder(next, own))
            return true;
        struct stat info {};
        if (::lstat(next.constData(), &info) != 0)
            return false;
        if (!S_ISLNK(info.st_mode)) {
            resolved = next;
            continue;
        }
        char text[PATH_MAX];
        const ssize_t length = ::readlink(next.constData(), text, sizeof text);
        // Past the system's own limit of links the system finds nothing either; a link that
        // names no file (a pipe's "pipe:[…]") leads nowhere below.
        if (length <= 0 || length == ssize_t(sizeof text) || ++links > 40)
            return false;
        const QByteArray target(text, length);
        if (target.startsWith('/'))
            resolved.clear();
        parts = target.split('/') + parts;
    }
    return false;
}

// The file such a name means in this process, by the name the system has for it: a regular
// file that is still there under that name. Nothing for a pipe, a terminal, a deleted file or
// a file of this process itself.
std::optional<QByteArray> resolvedHere(const QByteArray &name)
{
    const int fd = ::open(name.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat opened {};
    char text[PATH_MAX];
    ssize_t length = -1;
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode))
        length = ::readlink(("/proc/self/fd/" + QByteArray::number(fd)).constData(), text, sizeof text);
    ::close(fd);
    if (length <= 0 || text[0] != '/')
        return std::nullopt;
    const QByteArray path(text, length);
    struct stat named {};
    if (meansThisProcess(path) || ::stat(path.constData(), &named) != 0
        || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
        return std::nullopt;
    return path;
}

// A folder that is this user's and closed to everyone else (not a link to one).
bool isPrivateFolder(const QString &path)
{
    struct stat info;
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString displayName()
{
    QByteArray display = qgetenv("WAYLAND_DISPLAY");
    if (display.isEmpty())
        display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return QStringLiteral("nodisplay");
    // Keep the name a plain file name whatever the variable holds.
    QString name = QString::fromLocal8Bit(display);
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9._-]")), QStringLiteral("_"));
    return name;
}

void appendLength(QByteArray &bytes, quint32 length)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char((length >> shift) & 0xff));
}

quint32 lengthAt(const QByteArray &bytes, qsizetype at)
{
    quint32 length = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        length = (length << 8) | quint8(bytes[i]);
    return length;
}

enum class Parsed { Incomplete, Broken, Whole };

// The names of a message, once all of it is there. Bytes past its end are no message.
Parsed parseMessage(const QByteArray &bytes, SingleInstance::Names &files)
{
    files.clear();
    qsizetype at = 0;
    for (;;) {
        if (bytes.size() - at < 4)
            return Parsed::Incomplete;
        const quint32 length = lengthAt(bytes, at);
        at += 4;
        if (length == 0)
            return at == bytes.size() ? Parsed::Whole : Parsed::Broken;
        if (length > quint32(SingleInstance::maxMessageBytes))
            return Parsed::Broken;
        if (bytes.size() - at < qsizetype(length))
            return Parsed::Incomplete;
        // Whatever bytes: the receiver decides what it can open. A name holding a NUL stays
        // whole, never read as the name before the NUL.
        files.append(bytes.mid(at, length));
        at += length;
    }
}

constexpr qsizetype replySize = qsizetype(sizeof SingleInstance::goAhead) - 1;

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), name(std::move(serverName))
{
}

// One connection being served, with all it holds: its socket, the bytes read so far, where the
// exchange stands and the timer that drops it when it goes quiet.
class SingleInstance::Connection : public QObject
{
public:
    enum class Stage {
        Message,  // reading the message
        Answered, // the message answered: waiting for the sender's reply
        Done,     // the files are on their way, or the connection was dropped
    };

    Connection(SingleInstance &owner, QLocalSocket *socket)
        : QObject(&owner), socket(socket), owner(owner)
    {
        socket->setParent(this);
        idle.setSingleShot(true);
        owner.served.append(this);
    }
    ~Connection() override
    {
        // The socket goes first, while what its signals reach is still whole.
        socket->disconnect();
        delete socket;
        owner.served.removeOne(this);
    }

    QLocalSocket *const socket;
    QTimer idle;
    QByteArray bytes;
    Names files;
    Stage stage = Stage::Message;

private:
    SingleInstance &owner;
};

SingleInstance::~SingleInstance()
{
    while (!served.isEmpty())
        delete served.constFirst();
}

QString SingleInstance::runtimeFolder()
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (isPrivateFolder(runtime))
        return runtime;
    const QString own = QDir::temp().filePath(QStringLiteral("vede-%1").arg(::getuid()));
    if (::mkdir(QFile::encodeName(own).constData(), 0700) != 0 && errno != EEXIST)
        return {};
    // A name taken by someone else, or opened to others, is never used.
    return isPrivateFolder(own) ? own : QString();
}

QString SingleInstance::defaultServerName()
{
    const QString folder = runtimeFolder();
    if (folder.isEmpty())
        return {};
    return QDir(folder).filePath(QStringLiteral("vede-%1.socket").arg(displayName()));
}

bool SingleInstance::peerIsThisUser(const QLocalSocket &socket)
{
    struct ucred peer {};
    socklen_t size = sizeof peer;
    const int fd = int(socket.socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0)
        return false;
    return peer.uid == ::getuid();
}

SingleInstance::HandOverResult SingleInstance::handOver(const QStringList &files) const
{
    Names names;
    for (const QString &file : files)
        names.append(QFile::encodeName(file));
    return handOverNames(names);
}

SingleInstance::HandOverResult SingleInstance::handOverNames(const Names &names) const
{
    if (name.isEmpty())
        return {Outcome::NobodyListening, {}};
    // Names that do not fit one message go in several, one connection each.
    struct Message
    {
        QByteArray bytes;
        QStringList files;
    };
    QList<Message> messages{Message()};
    QStringList unsent;
    constexpr qsizetype endBytes = 4;
    for (const QByteArray &given : names) {
        // A length of 0 would end the message.
        if (given.isEmpty())
            continue;
        std::optional<QByteArray> path = SystemNames::absolute(given);
        if (!path) {
            unsent.append(SystemNames::quoted(given));
            continue;
        }
        // The running program is another process: a name of this one's own files goes as the
        // file's own name, or not at all.
        if (meansThisProcess(*path)) {
            const std::optional<QByteArray> file = resolvedHere(*path);
            if (!file) {
                unsent.append(SystemNames::quoted(*path));
                continue;
            }
            path = file;
        }
        const qsizetype entryBytes = 4 + path->size();
        if (entryBytes + endBytes > maxMessageBytes) {
            unsent.append(SystemNames::quoted(*path));
            continue;
        }
        if (messages.last().bytes.size() + entryBytes + endBytes > maxMessageBytes)
            messages.append(Message());
        appendLength(messages.last().bytes, quint32(path->size()));
        messages.last().bytes += *path;
        messages.last().files.append(SystemNames::quoted(*path));
    }
    for (Message &message : messages)
        appendLength(message.bytes, 0);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Outcome sent = send(messages[i].bytes);
        if (sent == Outcome::Taken)
            continue;
        // Nobody there before anything was taken: this start may run as the program itself.
        if (sent == Outcome::NobodyListening && i == 0)
            return {Outcome::NobodyListening, {}};
        HandOverResult failed{Outcome::Failed, {}};
        for (qsizetype j = i; j < messages.size(); ++j)
            failed.notHandedOver += messages[j].files;
        failed.notHandedOver += unsent;
        return failed;
    }
    return {Outcome::Taken, unsent};
}

namespace {

enum class Attempt { Taken, Nobody, Foreign, Busy };

int msLeft(const QDeadlineTimer &deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, std::numeric_limits<int>::max()));
}

// Only a missing socket, or one nobody listens at, means no program: a connection not yet
// taken (a full queue) or turned away is a program that is busy.
bool nobodyThere(const QLocalSocket &socket)
{
    return socket.state() == QLocalSocket::UnconnectedState
           && (socket.error() == QLocalSocket::ServerNotFoundError
               || socket.error() == QLocalSocket::ConnectionRefusedError);
}

Attempt sendOnce(const QString &name, const QByteArray &message, const QDeadlineTimer &deadline)
{
    // A local connection is made or refused at once; one still pending means the program's
    // queue is full. Waiting on it would spin: the pause between tries waits instead.
    QLocalSocket socket;
    socket.connectToServer(name);
    if (nobodyThere(socket))
        return Attempt::Nobody;
    if (socket.state() != QLocalSocket::ConnectedState)
        return Attempt::Busy;
    if (!SingleInstance::peerIsThisUser(socket)) {
        qWarning("vede: the program listening at %s is another user's; not handing files to it",
                 qPrintable(SystemNames::quoted(name)));
        return Attempt::Foreign;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(msLeft(deadline)))
        return Attempt::Busy;
    // Turned away (one connection too many) shows as the connection closing unanswered.
    const QByteArray expected(SingleInstance::takenAnswer);
    QByteArray answer;
    while (answer.size() < expected.size()) {
        if (socket.bytesAvailable() > 0) {
            answer += socket.read(expected.size() - answer.size());
            continue;
        }
        if (socket.state() != QLocalSocket::ConnectedState || deadline.hasExpired()
            || !socket.waitForReadyRead(msLeft(deadline)))
            break;
    }
    if (answer != expected || socket.state() != QLocalSocket::ConnectedState)
        return Attempt::Busy;
    // The reply goes to the system at once, past the socket's buffer: the files count as handed
    // over only once it lies in the running program's queue. Once that program has dropped the
    // connection, a reply fails here.
    const int fd = int(socket.socketDescriptor());
    if (::send(fd, SingleInstance::goAhead, replySize, MSG_NOSIGNAL) != replySize)
        return Attempt::Busy;
    return Attempt::Taken;
}

} // namespace

SingleInstance::Outcome SingleInstance::send(const QByteArray &message) const
{
    const QDeadlineTimer deadline(std::max(0, handOverBoundMs));
    int pauseMs = 20;
    for (;;) {
        switch (sendOnce(name, message, deadline)) {
        case Attempt::Taken:
            return Outcome::Taken;
        case Attempt::Nobody:
            return Outcome::NobodyListening;
        case Attempt::Foreign:
            return Outcome::Failed;
        case Attempt::Busy:
            break;
        }
        if (deadline.hasExpired())
            return Outcome::Failed;
        QThread::msleep(std::min(pauseMs, msLeft(deadline)));
        pauseMs = std::min(pauseMs * 2, 500);
    }
}

namespace {

SingleInstance::Receiver asText(SingleInstance::TextReceiver receiver)
{
    return [receiver = std::move(receiver)](const SingleInstance::Names &names) {
        QStringList files;
        for (const QByteArray &name : names)
            files.append(QFile::decodeName(name));
        receiver(files);
    };
}

} // namespace

SingleInstance::Start SingleInstance::start(const QStringList &files, TextReceiver receiver)
{
    Names names;
    for (const QString &file : files)
        names.append(QFile::encodeName(file));
    return start(names, asText(std::move(receiver)));
}

SingleInstance::Start SingleInstance::start(const Names &names, Receiver receiver)
{
    if (name.isEmpty())
        return {};
    HandOverResult handed = handOverNames(names);
    if (handed.outcome == Outcome::NobodyListening) {
        if (listen(receiver))
            return {};
        // Another start took the channel in between, or a program answers there after all.
        handed = handOverNames(names);
        // Still nobody, and the channel cannot be had: run on its own.
        if (handed.outcome == Outcome::NobodyListening)
            return {};
    }
    if (handed.outcome == Outcome::Taken && handed.notHandedOver.isEmpty())
        return {Start::Handed, {}};
    QString failure;
    if (handed.outcome == Outcome::Taken)
        failure = QStringLiteral("vede: names that cannot be handed to the running program; not opened:");
    else if (!handed.notHandedOver.isEmpty())
        failure = QStringLiteral("vede: the running program did not take these files; not opened:");
    else
        failure = QStringLiteral("vede: the running program did not answer.");
    for (const QString &file : std::as_const(handed.notHandedOver))
        failure += QStringLiteral("\n  ") + file;
    return {Start::Failed, failure};
}

bool SingleInstance::listen(TextReceiver receiver) { return listen(asText(std::move(receiver))); }

bool SingleInstance::listen(Receiver receiver)
{
    if (name.isEmpty())
        return false;
    // A program still there keeps its place, however busy: listening with access options puts
    // a new socket over the old name. Only a name nobody listens at is free.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (!nobodyThere(probe))
            return false;
    }
    receive = std::move(receiver);
    server = new QLocalServer(this);
    // Only this user may hand files over.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // A server left behind by a program that crashed: take its place.
        QLocalServer::removeServer(name);
        if (!server->listen(name)) {
            delete server;
            server = nullptr;
            return false;
        }
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection())
            accept(socket);
    });
    return true;
}

int SingleInstance::openConnections() const
{
    return int(std::count_if(served.cbegin(), served.cend(), [](const Connection *connection) {
        return connection->stage != Connection::Stage::Done;
    }));
}

void SingleInstance::setIdleTimeout(int ms)
{
    idleTimeoutMs = ms;
    for (Connection *connection : std::as_const(served))
        if (connection->idle.isActive())
            connection->idle.start(ms);
}

void SingleInstance::accept(QLocalSocket *socket)
{
    if (!peerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (openConnections() >= maxConnections) {
        socket->abort();
        socket->deleteLater();
        emit connectionDropped();
        return;
    }
    auto *connection = new Connection(*this, socket);
    // The connection is the context: nothing reaches it once it is being deleted.
    connect(socket, &QLocalSocket::readyRead, connection, [this, connection] { take(*connection); });
    connect(socket, &QLocalSocket::disconnected, connection, [this, connection] {
        // What the sender wrote before it closed is read first; a message or reply cut off
        // goes with its connection.
        take(*connection);
        connection->stage = Connection::Stage::Done;
        connection->idle.stop();
        connection->deleteLater();
    });
    connect(&connection->idle, &QTimer::timeout, connection, [this, connection] {
        if (connection->stage == Connection::Stage::Answered) {
            takeReplyOrDrop(*connection);
            return;
        }
        drop(*connection);
        emit connectionDropped();
    });
    connection->idle.start(idleTimeoutMs);
}

void SingleInstance::take(Connection &connection)
{
    using Stage = Connection::Stage;
    QLocalSocket &socket = *connection.socket;
    // Nothing new (the connection may be closed under this handler, by an answer the sender was
    // gone for): where the exchange stands has not changed.
    if (socket.bytesAvailable() == 0)
        return;
    if (connection.stage == Stage::Message) {
        // The bytes of this connection only: a message cut off by its connection closing is
        // dropped with it.
        connection.bytes += socket.read(maxMessageBytes + 1 - connection.bytes.size());
        if (connection.bytes.size() > maxMessageBytes) {
            drop(connection);
            return;
        }
        switch (parseMessage(connection.bytes, connection.files)) {
        case Parsed::Incomplete:
            return;
        case Parsed::Broken:
            drop(connection);
            return;
        case Parsed::Whole:
            break;
        }
        connection.bytes.clear();
        // The sender has as long again to reply.
        connection.stage = Stage::Answered;
        connection.idle.start(idleTimeoutMs);
        socket.write(takenAnswer);
        socket.flush();
    }
    if (connection.stage != Stage::Answered)
        return;
    connection.bytes += socket.read(replySize - connection.bytes.size());
    if (!QByteArray(goAhead).startsWith(connection.bytes)) {
        drop(connection);
        return;
    }
    if (connection.bytes.size() == replySize)
        deliver(connection);
}

void SingleInstance::deliver(Connection &connection)
{
    connection.stage = Connection::Stage::Done;
    connection.idle.stop();
    // The receiver may run a dialog with its own event loop, in which this connection would be
    // deleted under its handler: it runs once the handler has returned.
    QTimer::singleShot(0, this, [this, files = std::move(connection.files)] {
        if (receive)
            receive(files);
    });
    connection.socket->disconnectFromServer();
}

void SingleInstance::takeReplyOrDrop(Connection &connection)
{
    // From here on the sender can write nothing more: a reply it has written already lies in
    // this end's queue, and one it writes later fails at its end.
    QLocalSocket &socket = *connection.socket;
    const int fd = int(socket.socketDescriptor());
    ::shutdown(fd, SHUT_RD);
    connection.bytes += socket.read(replySize - connection.bytes.size());
    char pending[replySize];
    while (connection.bytes.size() < replySize) {
        const ssize_t got = ::recv(fd, pending, size_t(replySize - connection.bytes.size()), MSG_DONTWAIT);
        if (got <= 0)
            break;
        connection.bytes.append(pending, got);
    }
    if (connection.bytes == goAhead) {
        deliver(connection);
        return;
    }
    drop(connection);
    emit connectionDropped();
}

void SingleInstance::drop(Connection &connection)
{
    connection.stage = Connection::Stage::Done;
    connection.idle.stop();
    connection.socket->abort();
    connection.deleteLater();
}
