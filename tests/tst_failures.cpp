/*
 * Checks that Dispatch::catchAll stops a handler at whatever it throws, shows no dialog, and logs
 * one warning naming the failure, or "unknown failure" for a value of no known kind.
 */
#include "platform/Failure.h"
#include "support/Fakes.h"

#include <QtTest>

class TestFailures : public QObject
{
    Q_OBJECT

private slots:
    void quietFailuresAreLogged_data();
    void quietFailuresAreLogged();
};

void TestFailures::quietFailuresAreLogged_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("logged");
    QTest::newRow("the program's own") << 0 << "handler ended on a failure: no control named X";
    QTest::newRow("the library's") << 1 << "handler ended on a failure: stoi";
    QTest::newRow("anything else") << 2 << "handler ended on a failure: unknown failure";
}

void TestFailures::quietFailuresAreLogged()
{
    // A handler that ends at its first failing step tells the user nothing, but the log gets
    // one line saying what happened.
    QFETCH(int, kind);
    QFETCH(QString, logged);
    ScopedFakes fakes;
    bool after = false;
    // QTest fails the row if this exact warning is not logged.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(logged));
    Dispatch::catchAll([&] {
        if (kind == 0)
            throw Failure(QStringLiteral("no control named X"));
        if (kind == 1)
            (void)std::stoi("not a number");
        // Reached only in the last row, since stoi throws first in the second.
        throw 42;
        after = true;
    });
    QVERIFY(!after);
    QVERIFY(fakes.dialogs->messages.isEmpty());
    // From here any further warning fails the test, so a handler that finishes logs nothing.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
    Dispatch::catchAll([] {});
}

QTEST_MAIN(TestFailures)
#include "tst_failures.moc"
