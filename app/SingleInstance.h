#pragma once

#include <QHash>
#include <QObject>
#include <QStringList>
#include <functional>

class QLocalServer;

// Keeps one running program per user: a second start hands its files to the first over a
// local socket and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    explicit SingleInstance(QString serverName, QObject *parent = nullptr);
    ~SingleInstance() override;

    static QString defaultServerName();

    // Hands the files to a running program; true when one took them.
    bool handOver(const QStringList &files) const;

    // Starts listening; each file handed over later reaches the receiver on the GUI thread.
    // An empty list asks the running program to come to the front.
    bool listen(std::function<void(const QStringList &files)> receiver);

private:
    QString name;
    QLocalServer *server = nullptr;
    std::function<void(const QStringList &)> receive;
    QHash<QObject *, QByteArray> pending;
};
