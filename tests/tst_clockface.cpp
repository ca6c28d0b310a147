/*
 * Checks the clock face and cat eye models as plain calculations, with no windows: hand end
 * points, hand lengths across a whole day, the full face built from a clock reading, the system
 * clock, the per-locale short time format, and the eye width changes for a given second. Only
 * faceFromScriptedClock uses ScopedFakes, so that Services::clock() returns the scripted time. The
 * other tests call ClockFace, SystemClock and CatEyes directly.
 */
#include "companions/model/CatEyes.h"
#include "companions/model/ClockFace.h"
#include "platform/Services.h"
#include "platform/SystemClock.h"
#include "support/Fakes.h"

#include <QtTest>
#include <cmath>

class TestClockFace : public QObject
{
    Q_OBJECT

private slots:
    void minuteHand_data();
    void minuteHand();
    void hourHand_data();
    void hourHand();
    void handsStayOnTheDial();
    void faceFromScriptedClock();
    void systemClockReadsNow();
    void shortTimeHasNoSeconds_data();
    void shortTimeHasNoSeconds();
    void eyes_data();
    void eyes();
};

void TestClockFace::minuteHand_data()
{
    QTest::addColumn<int>("minute");
    QTest::addColumn<QPoint>("end");
    // The rounded constants put minute 0 one pixel left of the pivot's column.
    QTest::newRow("0") << 0 << QPoint(79, 15);
    QTest::newRow("10") << 10 << QPoint(114, 34);
    QTest::newRow("15") << 15 << QPoint(120, 55);
    QTest::newRow("30") << 30 << QPoint(79, 94);
    QTest::newRow("45") << 45 << QPoint(40, 54);
}

void TestClockFace::minuteHand()
{
    QFETCH(int, minute);
    QFETCH(QPoint, end);
    // face(...).lines puts the minute hand first, so lines.at(0).p2() must equal the end that
    // minuteHandEnd gives, whatever the hour.
    QCOMPARE(ClockFace::minuteHandEnd(minute), end);
    // The minute hand does not depend on the hour.
    for (int hour : {0, 7, 12, 23})
        QCOMPARE(ClockFace::face(hour, minute, {}, {}).lines.at(0).p2(), end);
}

void TestClockFace::hourHand_data()
{
    QTest::addColumn<int>("hour");
    QTest::addColumn<int>("minute");
    QTest::addColumn<QPoint>("end");
    // Afternoon angles run past a full turn unreduced, and land a pixel apart from the morning.
    QTest::newRow("0:00") << 0 << 0 << QPoint(79, 25);
    QTest::newRow("12:00") << 12 << 0 << QPoint(80, 25);
    QTest::newRow("3:00") << 3 << 0 << QPoint(110, 55);
    QTest::newRow("15:00") << 15 << 0 << QPoint(109, 55);
    QTest::newRow("6:30") << 6 << 30 << QPoint(72, 83);
    QTest::newRow("10:10") << 10 << 10 << QPoint(55, 37);
    QTest::newRow("9:45") << 9 << 45 << QPoint(52, 43);
    QTest::newRow("21:45") << 21 << 45 << QPoint(52, 43);
}

void TestClockFace::hourHand()
{
    QFETCH(int, hour);
    QFETCH(int, minute);
    QFETCH(QPoint, end);
    // hourHandEnd also takes the minute, so the hand moves between hours: 6:30 ends at (72, 83),
    // partway from 6 towards 7, not on the 6.
    QCOMPARE(ClockFace::hourHandEnd(hour, minute), end);
}

void TestClockFace::handsStayOnTheDial()
{
    const QPointF pivot = ClockFace::pivot;
    // All 1440 hour and minute pairs. The nominal lengths are 40 for the minute hand and 30 for
    // the hour hand. An error under one pixel on each axis is at most about 1.41 from the nominal
    // length, so the bounds are ±1.5.
    for (int hour = 0; hour < 24; ++hour) {
        for (int minute = 0; minute < 60; ++minute) {
            const QPoint m = ClockFace::minuteHandEnd(minute);
            const QPoint h = ClockFace::hourHandEnd(hour, minute);
            // Truncation moves an end by less than one pixel in each direction.
            const double ml = std::hypot(m.x() - pivot.x(), m.y() - pivot.y());
            const double hl = std::hypot(h.x() - pivot.x(), h.y() - pivot.y());
            QVERIFY2(ml > 38.5 && ml < 41.5, qPrintable(QString::number(minute)));
            QVERIFY2(hl > 28.5 && hl < 31.5, qPrintable(QStringLiteral("%1:%2").arg(hour).arg(minute)));
        }
    }
}

void TestClockFace::faceFromScriptedClock()
{
    ScopedFakes fakes;
    fakes.clock->time = QDateTime(QDate(2024, 4, 1), QTime(10, 10, 42));
    // With the fakes in scope, this reading returns the scripted 10:10:42 rather than the real
    // time.
    const ClockReading now = Services::clock().now();
    const ClockFace::Face face =
        ClockFace::face(now.local.time().hour(), now.local.time().minute(), now.shortDate, now.shortTime);

    QCOMPARE(face.dial, QRect(32, 4, 100, 100));
    // The four numerals come first. The caption comes last and joins shortDate and shortTime with
    // two spaces. The 42 seconds do not appear.
    const QList<ClockFace::Label> expectedLabels{
        {"IX", {35, 58}},
        {"III", {120, 58}},
        {"XII", {75, 18}},
        {"VI", {77, 100}},
        {"2024/04/01  10:10", {35, 135}},
    };
    QCOMPARE(face.labels.size(), expectedLabels.size());
    for (qsizetype i = 0; i < expectedLabels.size(); ++i) {
        QCOMPARE(face.labels[i].text, expectedLabels[i].text);
        QCOMPARE(face.labels[i].position, expectedLabels[i].position);
    }
    // Minute hand first, then hour hand; each from above and from left of the pivot.
    const QList<QLine> expectedLines{
        {80, 54, 114, 34}, {79, 55, 114, 34}, {80, 54, 55, 37}, {79, 55, 55, 37}};
    QCOMPARE(face.lines, expectedLines);

    // The fake stands still until moved.
    fakes.clock->advance(50 * 60);
    // 10:10:42 plus 3000 seconds is 11:00:42, and the short time drops the seconds.
    QCOMPARE(Services::clock().now().shortTime, QStringLiteral("11:00"));
}

void TestClockFace::systemClockReadsNow()
{
    SystemClock clock;
    // The real clock keeps moving, so the reading can only be bracketed between two other
    // readings, not compared exactly.
    const QDateTime before = QDateTime::currentDateTime();
    const ClockReading reading = clock.now();
    const QDateTime after = QDateTime::currentDateTime();
    QVERIFY(before <= reading.local && reading.local <= after);
    QVERIFY(!reading.shortDate.isEmpty());
    QVERIFY(!reading.shortTime.isEmpty());
}

void TestClockFace::shortTimeHasNoSeconds_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("shown");
    // The C locale's own short form carries seconds; the caption would not fit the window.
    QTest::newRow("C") << "C" << "21:05";
    QTest::newRow("Japanese") << "ja_JP" << "21:05";
    QTest::newRow("US English") << "en_US" << "9:05 PM";
    QTest::newRow("German") << "de_DE" << "21:05";
}

void TestClockFace::shortTimeHasNoSeconds()
{
    QFETCH(QString, locale);
    QFETCH(QString, shown);
    const QLocale place(locale);
    // shortTimeFormat gives a format string that QLocale::toString applies. The 42 seconds in the
    // time must not show in any locale.
    QCOMPARE(place.toString(QTime(21, 5, 42), SystemClock::shortTimeFormat(place)), shown);
}

void TestClockFace::eyes_data()
{
    // Each change as eye and width, in the order they are made.
    QTest::addColumn<int>("second");
    QTest::addColumn<QString>("changes");
    QTest::newRow("0") << 0 << "R16 L16";
    QTest::newRow("29") << 29 << "R16 L16";
    QTest::newRow("30 narrows") << 30 << "R16 L16 R13 L13";
    QTest::newRow("59") << 59 << "R16 L16 R13 L13";
}

void TestClockFace::eyes()
{
    QFETCH(int, second);
    QFETCH(QString, changes);
    QStringList got;
    // tick returns the changes in the order they are made, written here as the eye's letter
    // followed by its width, such as "R13".
    for (const CatEyes::WidthChange &change : CatEyes::tick(second))
        got << (change.eye == CatEyes::Eye::Right ? "R" : "L") + QString::number(change.width);
    QCOMPARE(got.join(' '), changes);
    // openWidth is 14, which is neither of the widths that tick sets, 16 and 13.
    QCOMPARE(CatEyes::openWidth, 14);
}

QTEST_GUILESS_MAIN(TestClockFace)
#include "tst_clockface.moc"
