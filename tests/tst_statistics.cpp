/*
 * Tests the Statistics model without any window. The model reads a degree text, pairsToClear
 * clamps it, and run takes the first n pairs from two text lists, computes the results, prints
 * them and hands back the printed slope and intercept. The texts helper pads each list to MaxPairs
 * entries, as the form supplies. printedTexts flattens Printed into one fixed column order, so one
 * list comparison covers every field. compute and print are also checked against a long double
 * reference with its own rendering.
 */
#include "platform/model/Convert.h"
#include "statistics/model/Statistics.h"

#include <QtTest>
#include <cmath>
#include <cstdio>
#include <limits>

// Registers std::vector<double> as a metatype so it can be a QTest data column in
// matchesIndependentReference_data.
Q_DECLARE_METATYPE(std::vector<double>)

namespace {

// Pads the given texts with empty strings up to MaxPairs. For example, texts({"1", "2"}) gives
// "1", "2" and then empty entries, so run always gets full lists, as it would from the form's
// fields.
QStringList texts(std::initializer_list<const char *> values)
{
    QStringList list;
    for (const char *value : values)
        list << QString::fromLatin1(value);
    while (list.size() < Statistics::MaxPairs)
        list << QString();
    return list;
}

QStringList printedTexts(const Statistics::Printed &p)
{
    // This order, sumX meanX varX sdX sumY meanY varY sdY Sxy slope intercept r, must match the
    // expected lists in results_data and the order returned by reference.
    return {p.sumX, p.meanX, p.varX, p.sdX, p.sumY, p.meanY,
            p.varY, p.sdY,   p.sxy,  p.slope, p.intercept, p.r};
}

// The reference: the same statistics in long double with the textbook square root, and its
// own 15-digit rendering, apart from the model and from the program's conversion.
QString render(long double value)
{
    // Any NaN, whatever its sign, renders as "nan", the text the model prints for undefined
    // results.
    if (std::isnan(value))
        return QStringLiteral("nan");
    char buffer[64];
    // %.15Lg keeps 15 significant digits and drops trailing zeros, so 2/3 gives 0.666666666666667
    // and 4 gives 4.
    std::snprintf(buffer, sizeof buffer, "%.15Lg", value);
    const QString text = QString::fromLatin1(buffer);
    // Negative zero prints as "0", matching the model's rendering of cases such as 0 divided by
    // -2.
    return text == u"-0" ? QStringLiteral("0") : text;
}

// Two passes. Sums give the means, then the centred sums of squares and cross products give
// population variances (divided by n), slope Sxy/Sxx, intercept meanY minus slope times meanX, and
// r as Sxy over sqrt(Sxx*Syy). y is indexed by x.size(), so both vectors are expected to be the
// same length.
QStringList reference(const std::vector<double> &x, const std::vector<double> &y)
{
    const long double n = x.size();
    long double sx = 0, sy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sx += x[i];
        sy += y[i];
    }
    const long double mx = sx / n, my = sy / n;
    long double sxx = 0, syy = 0, sxy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    const long double slope = sxy / sxx;
    return {render(sx),        render(mx),           render(sxx / n),
            render(sqrtl(sxx / n)), render(sy),      render(my),
            render(syy / n),   render(sqrtl(syy / n)), render(sxy),
            render(slope),     render(my - slope * mx), render(sxy / sqrtl(sxx * syy))};
}

} // namespace

class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    void degree_data();
    void degree();
    void pairsToClear_data();
    void pairsToClear();
    void refusedRunReadsNothing();
    void results_data();
    void results();
    void inexactConstantXGivesZeroSlope();
    void handOffReadsPrintedTextsBack();
    void onlyTheFirstNPairsAreRead();
    void matchesIndependentReference_data();
    void matchesIndependentReference();
};

void TestStatistics::degree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("tooLarge");
    QTest::addColumn<qint64>("n");
    QTest::newRow("empty") << "" << false << qint64(0);
    // Truncation goes toward zero, so -2.5 becomes -2 rather than -3. Negative degrees are not
    // refused.
    QTest::newRow("negative half") << "-2.5" << false << qint64(-2);
    QTest::newRow("truncated") << "3.9" << false << qint64(3);
    QTest::newRow("all pairs") << "25" << false << qint64(25);
    QTest::newRow("just below 26") << "25.99" << false << qint64(25);
    QTest::newRow("one too many") << "26" << true << qint64(0);
    QTest::newRow("huge") << "1e30" << true << qint64(0);
    QTest::newRow("not a number") << "nan" << true << qint64(0);
    QTest::newRow("infinite") << "inf" << true << qint64(0);
    // A degree whose integer part lies below the 64-bit range is refused as well.
    QTest::newRow("hugely negative") << "-1e30" << true << qint64(0);
    QTest::newRow("minus infinity") << "-inf" << true << qint64(0);
    // The smallest qint64 is still accepted, so only values outside the 64-bit range are refused
    // on the negative side.
    QTest::newRow("lowest 64-bit") << "-9223372036854775808" << false
                                   << std::numeric_limits<qint64>::min();
}

void TestStatistics::degree()
{
    QFETCH(QString, text);
    QFETCH(bool, tooLarge);
    QFETCH(qint64, n);
    const Statistics::Degree degree = Statistics::readDegree(text);
    QCOMPARE(degree.tooLarge, tooLarge);
    // n is checked only for accepted degrees; a refused degree's n is left unspecified here.
    if (!tooLarge)
        QCOMPARE(degree.n, n);
}

void TestStatistics::pairsToClear_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pairs");
    QTest::newRow("five") << "5" << 5;
    QTest::newRow("forty") << "40" << 25;
    // NaN and -1e30, both refused as degrees, clear all 25 pairs rather than none.
    QTest::newRow("not a number") << "nan" << 25;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("hugely negative") << "-1e30" << 25;
}

void TestStatistics::pairsToClear()
{
    QFETCH(QString, text);
    QFETCH(int, pairs);
    QCOMPARE(Statistics::pairsToClear(text), pairs);
}

void TestStatistics::refusedRunReadsNothing()
{
    const Statistics::Run run = Statistics::run(u"26", texts({"1", "2"}), texts({"3", "4"}));
    QVERIFY(run.tooLarge);
    QVERIFY(run.x.empty());
    QVERIFY(run.printed.sumX.isEmpty());
}

void TestStatistics::results_data()
{
    QTest::addColumn<QString>("degree");
    QTest::addColumn<QStringList>("x");
    QTest::addColumn<QStringList>("y");
    // sumX meanX varX sdX sumY meanY varY sdY Sxy slope intercept r
    QTest::addColumn<QStringList>("expected");

    // For y = 2x: the x deviations are -1, 0, 1, so varX = 2/3 and Sxy = 2 + 0 + 2 = 4. Sxx = 2
    // gives slope 2, intercept 4 - 2*2 = 0 and r = 1.
    QTest::newRow("straight line") << "3" << texts({"1", "2", "3"}) << texts({"2", "4", "6"})
        << QStringList{"6", "2", "0.666666666666667", "0.816496580927726", "12", "4",
                       "2.66666666666667", "1.63299316185545", "4", "2", "0", "1"};
    // No pair: 0/0 for the means, and everything after them not a number.
    QTest::newRow("empty degree") << "" << texts({"1"}) << texts({"2"})
        << QStringList{"0", "nan", "nan", "nan", "0", "nan", "nan", "nan", "0", "nan", "nan",
                       "nan"};
    // Negative: no pair either; 0 divided by -2 prints as 0.
    QTest::newRow("negative degree") << "-2.5" << texts({"1"}) << texts({"2"})
        << QStringList{"0", "0", "0", "0", "0", "0", "0", "0", "0", "nan", "nan", "nan"};
    // With a single pair every deviation is 0, so Sxx = 0 and slope, intercept and r are all 0/0.
    QTest::newRow("one pair") << "1" << texts({"3"}) << texts({"5"})
        << QStringList{"3", "3", "0", "0", "5", "5", "0", "0", "0", "nan", "nan", "nan"};
    // Constant x makes Sxx 0, so slope, intercept and r are NaN. For y, the deviations -4, 0, 4
    // give varY = 32/3.
    QTest::newRow("constant x") << "3" << texts({"2", "2", "2"}) << texts({"1", "5", "9"})
        << QStringList{"6", "2", "0", "0", "15", "5", "10.6666666666667", "3.2659863237109",
                       "0", "nan", "nan", "nan"};
    // Constant y gives Syy 0 but Sxx 8, so slope = 0/8 = 0 and intercept = mean y = 2. r =
    // 0/sqrt(0) is still NaN.
    QTest::newRow("constant y") << "3" << texts({"1", "5", "9"}) << texts({"2", "2", "2"})
        << QStringList{"15", "5", "10.6666666666667", "3.2659863237109", "6", "2", "0", "0",
                       "0", "0", "2", "nan"};
}

void TestStatistics::results()
{
    QFETCH(QString, degree);
    QFETCH(QStringList, x);
    QFETCH(QStringList, y);
    QFETCH(QStringList, expected);
    const Statistics::Run run = Statistics::run(degree, x, y);
    // Every row here uses an accepted degree, so the printed texts are always filled in.
    QVERIFY(!run.tooLarge);
    QCOMPARE(printedTexts(run.printed), expected);
}

void TestStatistics::inexactConstantXGivesZeroSlope()
{
    // 0.1 is not exact in binary: the mean comes out a hair above 0.1, so every x deviation
    // is a tiny non-zero number. Sxy sums to exactly 0 for these y, and in the written order
    // of operations the slope is 0 / tiny = 0 and r is 0, not "nan" as for exact constants.
    const Statistics::Run run =
        Statistics::run(u"3", texts({"0.1", "0.1", "0.1"}), texts({"1", "2", "3"}));
    // A positive varX shows the x deviations are not exactly zero, which is what separates this
    // case from the exact constant x row.
    QVERIFY(run.results.varX > 0);
    QCOMPARE(run.printed.sxy, QStringLiteral("0"));
    QCOMPARE(run.printed.slope, QStringLiteral("0"));
    // Intercept = mean y 2 minus slope 0 times mean x.
    QCOMPARE(run.printed.intercept, QStringLiteral("2"));
    QCOMPARE(run.printed.r, QStringLiteral("0"));
}

void TestStatistics::handOffReadsPrintedTextsBack()
{
    // x 1, 2, 4 and y 1, 0, 2 give Sxy = 2 and Sxx = 14/3, so slope = 3/7 = 0.428571428571428...
    // Intercept = 1 - (3/7)(7/3) = 0.
    const Statistics::Run run =
        Statistics::run(u"3", texts({"1", "2", "4"}), texts({"1", "0", "2"}));
    // The full-precision slope has more digits than are printed; the hand-off has the
    // printed ones.
    QCOMPARE(run.printedSlope, Convert::toNumber(run.printed.slope));
    QCOMPARE(run.printedIntercept, Convert::toNumber(run.printed.intercept));
    QCOMPARE(run.printed.slope, QStringLiteral("0.428571428571429"));
    // 3/7 has no exact 15-digit form, so the value read back from the printed text differs from
    // the computed slope.
    QVERIFY(run.printedSlope != run.results.slope);

    // An empty degree prints NaN for slope and intercept, and the hand-off carries NaN as well.
    const Statistics::Run empty = Statistics::run(u"", texts({}), texts({}));
    QVERIFY(std::isnan(empty.printedSlope));
    QVERIFY(std::isnan(empty.printedIntercept));
}

void TestStatistics::onlyTheFirstNPairsAreRead()
{
    // Degree 2 reads only the first two entries, so the third pair's "100"s never count.
    const Statistics::Run run = Statistics::run(u"2", texts({"1", "3", "100"}),
                                                texts({"abc", "4", "100"}));
    // n is the degree as read from the text, 2.
    QCOMPARE(run.n, qint64(2));
    QCOMPARE(run.x, (std::vector<double>{1, 3}));
    // A text that is no number counts as 0.
    QCOMPARE(run.y, (std::vector<double>{0, 4}));
}

void TestStatistics::matchesIndependentReference_data()
{
    QTest::addColumn<std::vector<double>>("x");
    QTest::addColumn<std::vector<double>>("y");
    QTest::newRow("seven pairs") << std::vector<double>{1, 2, 3, 4, 5, 6, 7}
                                 << std::vector<double>{2.5, 3.1, 4.8, 4.9, 6.2, 7.7, 8.3};
    QTest::newRow("mixed signs") << std::vector<double>{-3.5, 12.25, 7, 0.5, 19.75, -8}
                                 << std::vector<double>{104.2, 87.5, 91, 110.25, 70.125, 121.5};
    std::vector<double> x, y;
    for (int i = 0; i < Statistics::MaxPairs; ++i) {
        // x steps evenly by 1.37 from -4. y mixes a scattered term (i*7 mod 11) with a small
        // upward trend, so r is neither 0 nor 1.
        x.push_back(i * 1.37 - 4);
        y.push_back((i * 7 % 11) * 0.9 + i * 0.31);
    }
    QTest::newRow("twenty-five pairs") << x << y;
}

void TestStatistics::matchesIndependentReference()
{
    QFETCH(std::vector<double>, x);
    QFETCH(std::vector<double>, y);
    // Data sets whose results lie on no 15-digit rounding boundary, where a last-bit
    // difference would decide the printed digit.
    const Statistics::Results results = Statistics::compute(x, y, qint64(x.size()));
    QCOMPARE(printedTexts(Statistics::print(results)), reference(x, y));
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestStatistics)
#include "tst_statistics.moc"
