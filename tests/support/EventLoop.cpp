#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QtTest>

bool waitUntil(const std::function<bool()> &condition) { return QTest::qWaitFor(condition, hangGuardMs); }

bool settleEventLoop(int rounds)
{
    for (int round = 0; round < rounds; ++round) {
        // Posted after all that is waiting, so it runs once that has been handled.
        bool reached = false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), [&reached] { reached = true; },
                                  Qt::QueuedConnection);
        if (!waitUntil([&reached] { return reached; }))
            return false;
    }
    return true;
}
