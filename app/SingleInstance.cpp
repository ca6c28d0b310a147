#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QTimer>

#include <cerrno>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int handOverTimeoutMs = 2000;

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

bool SingleInstance::handOver(const QStringList &files) const
{
    if (name.isEmpty())
        return false;
    // Names that do not fit one message go in several, one connection each.
    QList<QByteArray> messages{QByteArray()};
    for (const QString &file : files) {
        const QByteArray line = QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
        if (line.size() + 1 > maxMessageBytes) {
            qWarning("vede: a file name too long to hand over: %s", qPrintable(file));
            continue;
        }
        if (messages.last().size() + line.size() + 1 > maxMessageBytes)
            messages.append(QByteArray());
        messages.last() += line;
    }
    for (QByteArray &message : messages) {
        message += '\n'; // an empty line ends the list
        if (!send(message))
            return false;
    }
    return true;
}

bool SingleInstance::send(const QByteArray &message) const
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    if (!peerIsThisUser(socket)) {
        qWarning("vede: the program listening at %s is another user's; not handing files to it",
                 qPrintable(name));
        return false;
    }
    socket.write(message);
    if (!socket.waitForBytesWritten(handOverTimeoutMs))
        return false;
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(handOverTimeoutMs);
    return true;
}

bool SingleInstance::listen(std::function<void(const QStringList &)> receiver)
{
    if (name.isEmpty())
        return false;
    receive = std::move(receiver);
    server = new QLocalServer(this);
    // Only this user may hand files over.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // A program still answering there keeps its place: listening with access options puts a
    // new socket over the old name.
    {
        QLocalSocket probe;
        probe.connectToServer(name);
        if (probe.waitForConnected(handOverTimeoutMs))
            return false;
    }
    if (!server->listen(name)) {
        // A server left behind by a program that crashed: take its place.
        QLocalServer::removeServer(name);
        if (!server->listen(name))
            return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection())
            accept(socket);
    });
    return true;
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
    QTimer::singleShot(idleTimeoutMs, socket, [this, socket, complete] {
        if (*complete)
            return;
        socket->abort();
        socket->deleteLater();
        emit connectionDropped();
    });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer, complete] {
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
        const QStringList files = filesOf(*buffer);
        buffer->clear();
        socket->disconnectFromServer();
        // The receiver may run a dialog with its own event loop, in which this socket would
        // be deleted under its handler: it runs once the handler has returned.
        QTimer::singleShot(0, this, [this, files] {
            if (receive)
                receive(files);
        });
    });
}
