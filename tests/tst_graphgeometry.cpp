#include "statistics/model/GraphGeometry.h"

#include <QtTest>
#include <cmath>
#include <limits>

using namespace GraphGeometry;

class TestGraphGeometry : public QObject
{
    Q_OBJECT

private slots:
    void scaleIsComparedAsText_data();
    void scaleIsComparedAsText();
    void grid();
    void labels_data();
    void labels();
    void points();
    void lineWithinPlotKeepsWrittenEnds_data();
    void lineWithinPlotKeepsWrittenEnds();
    void lineBeyondPlotIsClipped_data();
    void lineBeyondPlotIsClipped();
    void noLine_data();
    void noLine();
};

void TestGraphGeometry::scaleIsComparedAsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("k");  // 0: no item matches
    QTest::newRow("x5") << "x5" << 1.0;
    QTest::newRow("x10") << "x10" << 2.0;
    QTest::newRow("x100") << "x100" << 20.0;
    QTest::newRow("x1000") << "x1000" << 200.0;
    QTest::newRow("x10000") << "x10000" << 2000.0;
    QTest::newRow("x100000") << "x100000" << 20000.0;
    QTest::newRow("typed other") << "x7" << 0.0;
    QTest::newRow("letter case") << "X10" << 0.0;
    QTest::newRow("empty") << "" << 0.0;
}

void TestGraphGeometry::scaleIsComparedAsText()
{
    QFETCH(QString, text);
    QFETCH(double, k);
    const std::optional<double> scale = scaleFor(text);
    QCOMPARE(scale.has_value(), k != 0.0);
    if (scale)
        QCOMPARE(*scale, k);
}

void TestGraphGeometry::grid()
{
    const std::vector<QLine> lines = gridLines();
    QCOMPARE(lines.size(), std::size_t(16));
    QCOMPARE(lines.front(), QLine(50, 0, 50, 400));
    QCOMPARE(lines[8], QLine(450, 0, 450, 400));
    QCOMPARE(lines[9], QLine(0, 50, 500, 50));
    QCOMPARE(lines.back(), QLine(0, 350, 500, 350));
}

void TestGraphGeometry::labels_data()
{
    QTest::addColumn<double>("k");
    QTest::addColumn<QStringList>("xTexts");
    QTest::addColumn<QStringList>("yTexts");
    QTest::newRow("x5") << 1.0 << QStringList{"1", "2", "3", "4", "5", "6", "7"}
                        << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("x10") << 2.0 << QStringList{"2", "4", "6", "8", "10", "12", "14"}
                         << QStringList{"2", "4", "6", "8", "10", "12"};
    QTest::newRow("x100000") << 20000.0
        << QStringList{"20000", "40000", "60000", "80000", "100000", "120000", "140000"}
        << QStringList{"20000", "40000", "60000", "80000", "100000", "120000"};
}

void TestGraphGeometry::labels()
{
    QFETCH(double, k);
    QFETCH(QStringList, xTexts);
    QFETCH(QStringList, yTexts);
    const std::vector<Label> all = axisLabels(k);
    QCOMPARE(all.size(), std::size_t(13));
    for (int i = 0; i < 7; ++i) {
        QCOMPARE(all[i].at, QPoint(137 + 50 * i, 315));
        QCOMPARE(all[i].text, xTexts[i]);
    }
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(all[7 + i].at, QPoint(84, 260 - 50 * i));
        QCOMPARE(all[7 + i].text, yTexts[i]);
    }
}

void TestGraphGeometry::points()
{
    QCOMPARE(toPixel(2, 3, 1), QPointF(200, 150));
    QCOMPARE(discBox(toPixel(2, 3, 1)), std::optional<QRect>(QRect(198, 148, 4, 4)));
    // The disc fills its box's four rows and four columns, corners left out.
    const std::vector<QRect> disc{{199, 148, 2, 1}, {198, 149, 4, 1}, {198, 150, 4, 1},
                                  {199, 151, 2, 1}};
    QCOMPARE(discRows(QRect(198, 148, 4, 4)), disc);
    // At "x10" the distances from the axes halve.
    QCOMPARE(toPixel(2, 3, 2), QPointF(150, 225));
    // Mapped x 1.5: 1.5 - 2 = -0.5 truncates to 0, not -1.
    QCOMPARE(toPixel(-1.97, 0, 1).x(), 1.5);
    QCOMPARE(discBox(QPointF(1.5, 10))->left(), 0);
    const double inf = std::numeric_limits<double>::infinity();
    QVERIFY(!discBox(toPixel(std::nan(""), 1, 1)));
    QVERIFY(!discBox(toPixel(1, inf, 1)));
    QVERIFY(!discBox(toPixel(1e300, 1, 1)));
}

void TestGraphGeometry::lineWithinPlotKeepsWrittenEnds_data()
{
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("k");
    QTest::addColumn<QLine>("expected");
    QTest::newRow("half slope") << 0.5 << 1.0 << 1.0 << QLine(0, 300, 500, 50);
    QTest::newRow("flat at x10") << 0.0 << 2.0 << 2.0 << QLine(0, 250, 500, 250);
    // a = 300 - 50*3/200 = 299.25, ends truncated toward zero.
    QTest::newRow("x1000") << 0.2 << 3.0 << 200.0 << QLine(0, 319, 500, 219);
}

void TestGraphGeometry::lineWithinPlotKeepsWrittenEnds()
{
    QFETCH(double, m);
    QFETCH(double, c);
    QFETCH(double, k);
    QFETCH(QLine, expected);
    QCOMPARE(regressionLine(m, c, k), std::optional<QLine>(expected));
}

void TestGraphGeometry::lineBeyondPlotIsClipped_data()
{
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("c");
    QTest::addColumn<QLine>("expected");
    // Slope 1 runs from (0, 400) to (500, -100) as written; the part beyond the margin goes.
    QTest::newRow("slope 1") << 1.0 << 0.0
                             << QLine(0, 400, 400 + int(LineMargin), -int(LineMargin));
    // Near-vertical lines through the data origin stay a vertical line at x 100 instead of
    // saturating and vanishing.
    QTest::newRow("steep") << 1e12 << 0.0 << QLine(99, 416, 100, -16);
    QTest::newRow("ends overflow") << 1e307 << 0.0 << QLine(100, -16, 100, 416);
}

void TestGraphGeometry::lineBeyondPlotIsClipped()
{
    QFETCH(double, m);
    QFETCH(double, c);
    QFETCH(QLine, expected);
    const std::optional<QLine> line = regressionLine(m, c, 1);
    QVERIFY(line);
    QCOMPARE(*line, expected);
}

void TestGraphGeometry::noLine_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("c");
    QTest::newRow("slope nan") << std::nan("") << 1.0;
    QTest::newRow("intercept nan") << 1.0 << std::nan("");
    QTest::newRow("slope infinite") << inf << 0.0;
    QTest::newRow("intercept infinite") << 0.0 << -inf;
    QTest::newRow("far above") << 0.0 << -1000.0;
    QTest::newRow("far below") << 0.0 << 1000.0;
    QTest::newRow("intercept overflows a") << 0.0 << 1e308;
}

void TestGraphGeometry::noLine()
{
    QFETCH(double, m);
    QFETCH(double, c);
    QVERIFY(!regressionLine(m, c, 1));
}

QTEST_GUILESS_MAIN(TestGraphGeometry)
#include "tst_graphgeometry.moc"
