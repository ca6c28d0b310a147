#include "app/SingleInstance.h"

#include <QtTest>

class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void nothingRunningTakesNothing();
    void filesReachTheRunningProgram();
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

QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
