#pragma once

// Checks inside a helper that returns bool: a failed check is recorded as QVERIFY and QCOMPARE
// record it, and the helper returns false, so the caller's QVERIFY(helper(...)) stops the test.

#include <QtTest>

#define HELPER_VERIFY(statement)                                                                  \
    do {                                                                                          \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, "", __FILE__, __LINE__))     \
            return false;                                                                         \
    } while (false)

#define HELPER_VERIFY2(statement, description)                                                    \
    do {                                                                                          \
        if (!QTest::qVerify(static_cast<bool>(statement), #statement, description, __FILE__,      \
                            __LINE__))                                                            \
            return false;                                                                         \
    } while (false)

#define HELPER_COMPARE(actual, expected)                                                          \
    do {                                                                                          \
        if (!QTest::qCompare(actual, expected, #actual, #expected, __FILE__, __LINE__))            \
            return false;                                                                         \
    } while (false)
