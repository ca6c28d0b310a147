/*
 * Checks text-to-number and number-to-text conversion, saturating truncation of doubles to
 * integers, colour building and the random sources. The _data functions build named rows, and each
 * matching test fetches one row and compares the result of a single call. The random test swaps
 * the process-wide source and then puts back the one it was handed, so later tests see the
 * original.
 */
#include "platform/model/Colour.h"
#include "platform/model/Convert.h"
#include "platform/model/Random.h"

#include <QtTest>
#include <cmath>
#include <limits>

class TestConvert : public QObject
{
    Q_OBJECT

private slots:
    void textToNumber_data();
    void textToNumber();
    void nanReadsBack();
    void numberToText_data();
    void numberToText();
    void truncation_data();
    void truncation();
    void colourClamps();
    void randomSources();
};

void TestConvert::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("plus sign") << "+3" << 3.0;
    QTest::newRow("leading letter") << "x3" << 0.0;
    // Reading stops at the first character that cannot extend a number: "3.1.4" keeps "3.1" and
    // "5m" keeps "5". A prefix with no digit at all, such as "x3", "." or "-", gives 0 rather than
    // an error.
    QTest::newRow("two points") << "3.1.4" << 3.1;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("unit suffix") << "5m" << 5.0;
    // An exponent marker with no digits after it is dropped and the number before it stands, so
    // "1e" reads as 1 and "2e+" as 2.
    QTest::newRow("exponent without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "2e+" << 2.0;
    QTest::newRow("exponent") << "1e5" << 1e5;
    QTest::newRow("negative exponent") << "25e-1" << 2.5;
    QTest::newRow("leading blanks") << "   -4.5" << -4.5;
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("sign only") << "-" << 0.0;
    QTest::newRow("leading point") << ".5" << 0.5;
    QTest::newRow("trailing point") << "7." << 7.0;
    // Out-of-range exponents follow the double range: overflow gives infinity and underflow gives
    // 0.
    QTest::newRow("huge") << "1e400" << std::numeric_limits<double>::infinity();
    QTest::newRow("tiny") << "1e-400" << 0.0;
    QTest::newRow("comma is no point") << "3,5" << 3.0;
    QTest::newRow("inf") << "inf" << std::numeric_limits<double>::infinity();
    QTest::newRow("minus inf") << "-INF" << -std::numeric_limits<double>::infinity();
}

void TestConvert::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(Convert::toNumber(text), expected);
}

void TestConvert::nanReadsBack()
{
    QVERIFY(std::isnan(Convert::toNumber(u"nan")));
    // The text written for NaN must read back as NaN, so toText and toNumber agree on its
    // spelling.
    QVERIFY(std::isnan(Convert::toNumber(Convert::toText(std::nan("")))));
}

void TestConvert::numberToText_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // At most fifteen significant digits are written, which hides the binary rounding of 0.1 + 0.2
    // and cuts 1/3 after fifteen threes.
    QTest::newRow("sum shown rounded") << 0.1 + 0.2 << "0.3";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("integer") << 42.0 << "42";
    QTest::newRow("fraction") << -2.5 << "-2.5";
    QTest::newRow("huge") << 1e300 << "1e+300";
    QTest::newRow("tiny") << 1e-300 << "1e-300";
    QTest::newRow("fifteen digits") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << "inf";
    QTest::newRow("minus inf") << -std::numeric_limits<double>::infinity() << "-inf";
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "nan";
}

void TestConvert::numberToText()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(Convert::toText(value), expected);
}

void TestConvert::truncation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("wide");
    QTest::addColumn<int>("narrow");
    const qint64 max64 = std::numeric_limits<qint64>::max();
    const qint64 min64 = std::numeric_limits<qint64>::min();
    const int max32 = std::numeric_limits<int>::max();
    const int min32 = std::numeric_limits<int>::min();
    QTest::newRow("toward zero, positive") << 2.9 << qint64(2) << 2;
    QTest::newRow("toward zero, negative") << -2.9 << qint64(-2) << -2;
    QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << qint64(0) << 0;
    // Truncation saturates: infinities and values out of range clamp to each width's limits. So
    // 5e9 fits the 64-bit result but clamps to the 32-bit maximum, and NaN gives 0.
    QTest::newRow("inf") << std::numeric_limits<double>::infinity() << max64 << max32;
    QTest::newRow("minus inf") << -std::numeric_limits<double>::infinity() << min64 << min32;
    QTest::newRow("beyond 64 bits") << 1e30 << max64 << max32;
    QTest::newRow("beyond 32 bits") << 5e9 << qint64(5000000000) << max32;
    QTest::newRow("below 32 bits") << -5e9 << qint64(-5000000000) << min32;
}

void TestConvert::truncation()
{
    QFETCH(double, value);
    QFETCH(qint64, wide);
    QFETCH(int, narrow);
    QCOMPARE(Convert::toInteger(value), wide);
    QCOMPARE(Convert::toInt32(value), narrow);
}

void TestConvert::colourClamps()
{
    // 256, as the colour tables hold, is full intensity, not an invalid colour or black.
    const QColor red = makeColour(256, 0, 0);
    QVERIFY(red.isValid());
    QCOMPARE(red, QColor(255, 0, 0));
    // Components are clamped into 0..255 one by one: 508 becomes 255, -3 becomes 0, and 128 is
    // kept.
    QCOMPARE(makeColour(508, -3, 128), QColor(255, 0, 128));
    // Alpha 0 as the program writes it is opaque.
    QCOMPARE(makeColour(1, 2, 3, 0).alpha(), 255);
    QCOMPARE(colourFromRgb(0xFF8040), QColor(0xFF, 0x80, 0x40));
}

void TestConvert::randomSources()
{
    // Two generators with the same seed must give the same sequence, with each value in [0, 1).
    SeededRandom a(7), b(7);
    for (int i = 0; i < 1000; ++i) {
        const double x = a.next();
        QCOMPARE(x, b.next());
        QVERIFY(x >= 0.0 && x < 1.0);
    }
    auto previous = Random::setSource(std::make_unique<ScriptedRandom>(QList<double>{0.25, 0.75}));
    // The scripted source hands out its list in order and starts over when it runs out, so the
    // third call gives 0.25 again.
    QCOMPARE(Random::next(), 0.25);
    QCOMPARE(Random::next(), 0.75);
    QCOMPARE(Random::next(), 0.25);
    // Putting back the source that setSource returned keeps the scripted values from reaching
    // other tests.
    Random::setSource(std::move(previous));
}

QTEST_GUILESS_MAIN(TestConvert)
#include "tst_convert.moc"
