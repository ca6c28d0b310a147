#include "app/SingleInstance.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <unistd.h>

namespace {
constexpr int handOverTimeoutMs = 2000;
} // namespace

SingleInstance::SingleInstance(QString serverName, QObject *parent)
    : QObject(parent), name(std::move(serverName))
{
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::defaultServerName()
{
    return QStringLiteral("vede-%1").arg(getuid());
}

bool SingleInstance::handOver(const QStringList &files) const
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(handOverTimeoutMs))
        return false;
    QByteArray message;
    for (const QString &file : files)
        message += QFileInfo(file).absoluteFilePath().toUtf8() + '\n';
    message += '\n'; // an empty line ends the list
    socket.write(message);
    if (!socket.waitForBytesWritten(handOverTimeoutMs))
        return false;
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::listen(std::function<void(const QStringList &)> receiver)
{
    receive = std::move(receiver);
    server = new QLocalServer(this);
    // Only this user may hand files over.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(name)) {
        // A server left behind by a program that crashed: take its place.
        QLocalServer::removeServer(name);
        if (!server->listen(name))
            return false;
    }
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                QByteArray &buffer = pending[socket];
                buffer += socket->readAll();
                if (!buffer.endsWith("\n\n") && buffer != "\n")
                    return;
                QStringList files;
                for (const QByteArray &line : buffer.split('\n'))
                    if (!line.isEmpty())
                        files.append(QString::fromUtf8(line));
                pending.remove(socket);
                if (receive)
                    receive(files);
            });
        }
    });
    return true;
}
