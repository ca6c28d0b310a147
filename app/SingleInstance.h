#pragma once

#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;
class QLocalSocket;

// Keeps one running program per user and display: a second start hands its files to the first
// over a local socket in the user's private runtime folder and ends. Both ends make sure the
// other belongs to the same user.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    // One message: the file names, one a line, ended by an empty line.
    static constexpr qsizetype maxMessageBytes = 64 * 1024;
    // A connection that has not sent a complete message by then is dropped, and no more than
    // this many are served at once: idle connections cannot pile up descriptors.
    static constexpr int defaultIdleTimeoutMs = 5000;
    static constexpr int maxConnections = 64;

    // serverName: a socket path, or a bare name the toolkit places itself.
    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    // The socket in the private runtime folder, named after the display; empty when there is
    // no folder only this user can reach (the program then runs on its own).
    static QString defaultServerName();
    // XDG_RUNTIME_DIR when it is a folder of this user's closed to others; otherwise a folder
    // of this user's with mode 0700 in the temporary folder, made when missing. Empty when
    // neither can be had.
    static QString runtimeFolder();
    // Whether the process at the other end of a connected local socket runs as this user.
    static bool peerIsThisUser(const QLocalSocket &socket);

    // Hands the files to a running program, in as many messages as they need; true when one
    // took them.
    bool handOver(const QStringList &files) const;

    // Starts listening; the files of each complete message reach the receiver on the GUI
    // thread, from the event loop once the socket's handler has returned (the receiver may
    // run modal dialogs). An empty list asks the running program to come to the front.
    bool listen(std::function<void(const QStringList &files)> receiver);

    // For connections accepted from now on.
    void setIdleTimeout(int ms) { idleTimeoutMs = ms; }
    // Connections being served now.
    int openConnections() const { return connections; }

signals:
    // A connection was closed by this end: idle past the timeout, or one too many.
    void connectionDropped();

private:
    bool send(const QByteArray &message) const;
    void accept(QLocalSocket *socket);

    QString name;
    QLocalServer *server = nullptr;
    std::function<void(const QStringList &)> receive;
    int idleTimeoutMs = defaultIdleTimeoutMs;
    int connections = 0;
};
