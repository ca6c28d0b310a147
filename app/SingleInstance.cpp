#include "app/SingleInstance.h"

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
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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

QStringList filesOf(const QByteArray &message)
{
    QStringList files;
    for (const QByteArray &line : message.split('\n'))
        if (!line.isEmpty())
            files.append(QString::fromUtf8(line));
    return files;
}

} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), name(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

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
    if (name.isEmpty())
        return {Outcome::NobodyListening, {}};
    // Names that do not fit one message go in several, one connection each.
    struct Message
    {
        QByteArray bytes;
        QStringList files;
    };
    QList<Message> messages{Message()};
    QStringList tooLong;
    for (const QString &file : files) {
        const QString path = QFileInfo(file).absoluteFilePath();
        const QByteArray line = path.toUtf8() + '\n';
        if (line.size() + 1 > maxMessageBytes) {
            tooLong.append(path);
            continue;
        }
        if (messages.last().bytes.size() + line.size() + 1 > maxMessageBytes)
            messages.append(Message());
        messages.last().bytes += line;
        messages.last().files.append(path);
    }
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Outcome sent = send(messages[i].bytes + '\n'); // an empty line ends the list
        if (sent == Outcome::Taken)
            continue;
        // Nobody there before anything was taken: this start may run as the program itself.
        if (sent == Outcome::NobodyListening && i == 0)
            return {Outcome::NobodyListening, {}};
        HandOverResult failed{Outcome::Failed, {}};
        for (qsizetype j = i; j < messages.size(); ++j)
            failed.notHandedOver += messages[j].files;
        failed.notHandedOver += tooLong;
        return failed;
    }
    return {Outcome::Taken, tooLong};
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
                 qPrintable(name));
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
    return answer == expected ? Attempt::Taken : Attempt::Busy;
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

SingleInstance::Start SingleInstance::start(const QStringList &files,
                                            std::function<void(const QStringList &)> receiver)
{
    if (name.isEmpty())
        return {};
    HandOverResult handed = handOver(files);
    if (handed.outcome == Outcome::NobodyListening) {
        if (listen(receiver))
            return {};
        // Another start took the channel in between, or a program answers there after all.
        handed = handOver(files);
        // Still nobody, and the channel cannot be had: run on its own.
        if (handed.outcome == Outcome::NobodyListening)
            return {};
    }
    if (handed.outcome == Outcome::Taken && handed.notHandedOver.isEmpty())
        return {Start::Handed, {}};
    QString failure;
    if (handed.outcome == Outcome::Taken)
        failure = QStringLiteral("vede: names too long to hand to the running program; not opened:");
    else if (!handed.notHandedOver.isEmpty())
        failure = QStringLiteral("vede: the running program did not take these files; not opened:");
    else
        failure = QStringLiteral("vede: the running program did not answer.");
    for (const QString &file : std::as_const(handed.notHandedOver))
        failure += QStringLiteral("\n  ") + file;
    return {Start::Failed, failure};
}

bool SingleInstance::listen(std::function<void(const QStringList &)> receiver)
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

void SingleInstance::setIdleTimeout(int ms)
{
    idleTimeoutMs = ms;
    if (!server)
        return;
    for (auto *socket : server->findChildren<QLocalSocket *>(Qt::FindDirectChildrenOnly))
        if (auto *idle = socket->findChild<QTimer *>(QStringLiteral("idle")); idle && idle->isActive())
            idle->start(ms);
}

void SingleInstance::accept(QLocalSocket *socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(*socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    if (connections >= maxConnections) {
        socket->abort();
        socket->deleteLater();
        emit connectionDropped();
        return;
    }
    ++connections;
    // The bytes of this connection only: a message cut off by its connection closing is
    // dropped with it.
    auto *buffer = new QByteArray;
    auto *complete = new bool(false);
    connect(socket, &QObject::destroyed, this, [this, buffer, complete] {
        delete buffer;
        delete complete;
        --connections;
    });
    auto *idle = new QTimer(socket);
    idle->setObjectName(QStringLiteral("idle"));
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, this, [this, socket] {
        socket->abort();
        socket->deleteLater();
        emit connectionDropped();
    });
    idle->start(idleTimeoutMs);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, complete, idle] {
        if (*complete)
            return;
        *buffer += socket->read(maxMessageBytes + 1 - buffer->size());
        if (buffer->size() > maxMessageBytes) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        if (!buffer->endsWith("\n\n") && *buffer != "\n")
            return;
        *complete = true;
        idle->stop();
        const QStringList files = filesOf(*buffer);
        buffer->clear();
        // The message is this end's from here on: the sender may end.
        socket->write(takenAnswer);
        socket->disconnectFromServer();
        // The receiver may run a dialog with its own event loop, in which this socket would
        // be deleted under its handler: it runs once the handler has returned.
        QTimer::singleShot(0, this, [this, files] {
            if (receive)
                receive(files);
        });
    });
}
