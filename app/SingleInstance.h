#pragma once

#include <QByteArray>
#include <QList>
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
    // One message: each file name as its length in bytes (four bytes, most significant first)
    // and the bytes of the name, whatever they are; a length of 0 ends the list.
    static constexpr qsizetype maxMessageBytes = 64 * 1024;
    // A connection that has not sent a complete message by then, or its reply to the answer in
    // as long again, is dropped, and no more than this many are served at once: idle
    // connections cannot pile up descriptors.
    static constexpr int defaultIdleTimeoutMs = 5000;
    static constexpr int maxConnections = 64;
    // The running program's answer once it has taken a whole message, and the sender's reply
    // to it. The files are opened only on the reply, and the sender counts them handed over
    // only once its reply is written: a sender that gave up before the answer reached it has
    // nothing opened, and a reply written is one the running program reads.
    static constexpr char takenAnswer[] = "taken\n";
    static constexpr char goAhead[] = "open\n";
    // How long a start keeps trying one message before it gives up: past the idle timeout, so
    // connections held open on a busy channel are dropped and a place frees in time.
    static constexpr int defaultHandOverBoundMs = defaultIdleTimeoutMs + 5000;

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

    // File names as the system's bytes, as a start is given them and as the running program
    // opens them; the channel carries them unchanged.
    using Names = QList<QByteArray>;
    using Receiver = std::function<void(const Names &names)>;
    // Names as the toolkit's text, for callers that have only text: each goes as the bytes the
    // toolkit makes of it, and arrives as the text the toolkit makes of its bytes.
    using TextReceiver = std::function<void(const QStringList &files)>;

    enum class Outcome {
        Taken,           // the running program answered for every message
        NobodyListening, // no socket, or one nobody listens at; nothing was handed over
        Failed,          // a program holds the channel but did not take everything
    };
    struct HandOverResult
    {
        Outcome outcome = Outcome::Failed;
        // Absolute names the running program did not take (Failed, names too long to send,
        // relative ones with no current folder to put before them, or names of this process's
        // own files that are no file with a name of its own), quoted as messages show them
        // (SystemNames::quoted).
        QStringList notHandedOver;
    };
    // Hands the files to a running program, in as many messages as they need. A message turned
    // away or left unanswered is sent again, with pauses growing, until the hand-over bound.
    // Relative names go with the current folder put before them, nothing else changed. A name
    // that leads through this process's own folder under /proc (/dev/stdin, /proc/self/fd/N)
    // goes as the name the system has for that file, where it is a regular file still under it;
    // otherwise it does not go. An empty name names no file and does not go: a first start
    // opens nothing for it either.
    HandOverResult handOverNames(const Names &names) const;
    HandOverResult handOver(const QStringList &files) const;

    struct Start
    {
        enum Role {
            Run,    // this start is the running program (listening when the channel can be had)
            Handed, // the running program took the files: this start ends
            Failed, // it did not: this start ends and says so
        } role = Run;
        QString failure; // Failed: what to tell the user, naming the files not handed over
    };
    // What a start does: hands its files to the running program, or becomes it when nobody
    // listens at the socket, a socket left by a program that is gone included. It never
    // takes the channel from a program that holds it, however busy.
    Start start(const Names &names, Receiver receiver);
    Start start(const QStringList &files, TextReceiver receiver);

    // Starts listening; the files of each complete message reach the receiver on the GUI
    // thread, from the event loop once the socket's handler has returned (the receiver may
    // run modal dialogs). An empty list asks the running program to come to the front.
    // False when a program answers at the name already, or it cannot be listened at.
    bool listen(Receiver receiver);
    bool listen(TextReceiver receiver);

    // For connections accepted from now on, and those waiting for their message now, counted
    // from now.
    void setIdleTimeout(int ms);
    void setHandOverBound(int ms) { handOverBoundMs = ms; }
    // Connections being served now.
    int openConnections() const;

signals:
    // A connection was closed by this end: idle past the timeout, or one too many.
    void connectionDropped();

private:
    class Connection;

    Outcome send(const QByteArray &message) const;
    void accept(QLocalSocket *socket);
    void take(Connection &connection);
    void takeReplyOrDrop(Connection &connection);
    void deliver(Connection &connection);
    void drop(Connection &connection);

    QString name;
    QLocalServer *server = nullptr;
    Receiver receive;
    int idleTimeoutMs = defaultIdleTimeoutMs;
    int handOverBoundMs = defaultHandOverBoundMs;
    // Every connection not yet deleted, those done with included (deleted once the event loop
    // that saw them end is back).
    QList<Connection *> served;
};
