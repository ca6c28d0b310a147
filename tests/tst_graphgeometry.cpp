#include "statistics/model/GraphGeometry.h"

#include <QtTest>
#include <algorithm>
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
    void everyCrossingLineIsDrawnAcross_data();
    void everyCrossingLineIsDrawnAcross();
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
    QTest::newRow("flat in the margin") << 0.0 << 6.3 << 1.0 << QLine(0, -15, 500, -15);
    QTest::newRow("falling") << -0.2 << 2.0 << 1.0 << QLine(0, 180, 500, 280);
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
    QTest::addColumn<double>("k");
    QTest::addColumn<QLine>("expected");  // the left end first
    // Slope 1 runs from (0, 400) to (500, -100) as written; the part beyond the margin goes.
    QTest::newRow("slope 1") << 1.0 << 0.0 << 1.0
                             << QLine(0, 400, 400 + int(LineMargin), -int(LineMargin));
    QTest::newRow("slope -1") << -1.0 << 0.0 << 1.0 << QLine(0, 200, 216, 416);
    // y = 1100 - 4x through (200, 300): cut at the margins above and below.
    QTest::newRow("steep rising") << 4.0 << -8.0 << 1.0 << QLine(171, 416, 279, -16);
    // y = 250 - 2x: it enters at the left edge and leaves through the top margin.
    QTest::newRow("steep from the left edge") << 2.0 << 5.0 << 1.0 << QLine(0, 250, 133, -16);
    // Near-vertical lines become vertical segments across the plot, never a point.
    QTest::newRow("near-vertical rising") << 1e12 << 0.0 << 1.0 << QLine(99, 416, 100, -16);
    QTest::newRow("near-vertical falling") << -1e12 << 0.0 << 1.0 << QLine(99, -16, 100, 416);
    QTest::newRow("slope 1e307") << 1e307 << 0.0 << 1.0 << QLine(100, 416, 100, -16);
    // Two points a hundred-million-millionth apart at x 1: the line stands at x 150.
    QTest::newRow("two points almost one above the other")
        << 9.99305633013034e16 << -9.99305633013034e16 << 1.0 << QLine(150, 416, 150, -16);
    QTest::newRow("huge falling slope at x100")
        << -2.17391304347826e165 << 9.00182417171439e150 << 20.0 << QLine(100, -16, 100, 416);
    // 50c overflows, yet c/m is -1.5: x 175.
    QTest::newRow("intercept beyond 50c") << 1e308 << -1.5e308 << 1.0 << QLine(175, 416, 175, -16);
}

void TestGraphGeometry::lineBeyondPlotIsClipped()
{
    QFETCH(double, m);
    QFETCH(double, c);
    QFETCH(double, k);
    QFETCH(QLine, expected);
    const std::optional<QLine> line = regressionLine(m, c, k);
    QVERIFY(line);
    QCOMPARE(*line, expected);
}

void TestGraphGeometry::everyCrossingLineIsDrawnAcross_data()
{
    QTest::addColumn<double>("x");  // a data point inside the plot that the line goes through
    QTest::addColumn<double>("y");
    QTest::addColumn<double>("k");
    QTest::newRow("(1, 1) at x5") << 1.0 << 1.0 << 1.0;
    QTest::newRow("(0.3, 4.2) at x5") << 0.3 << 4.2 << 1.0;
    QTest::newRow("(-1.9, -1.9) at x5") << -1.9 << -1.9 << 1.0;
    QTest::newRow("(100, -20) at x100") << 100.0 << -20.0 << 20.0;
    QTest::newRow("(150000, 110000) at x100000") << 150000.0 << 110000.0 << 20000.0;
}

// Slopes of every size through one point: the line is drawn, passes through the point's pixel
// and has both ends on the edge of the plot (x 0 or 500, or y within the margin).
void TestGraphGeometry::everyCrossingLineIsDrawnAcross()
{
    QFETCH(double, x);
    QFETCH(double, y);
    QFETCH(double, k);
    const QPointF through = toPixel(x, y, k);
    auto onEdge = [](QPoint end) {
        return std::abs(end.x()) <= 1 || std::abs(end.x() - PlotWidth) <= 1 ||
               std::abs(end.y() + LineMargin) <= 1 ||
               std::abs(end.y() - PlotHeight - LineMargin) <= 1;
    };
    std::vector<double> slopes{0, 0.3, 0.5, 0.999999, 1, 1.000001, 2, 3};
    for (int e = -12; e <= 300; e += 4)
        slopes.push_back(std::pow(10.0, e));
    for (double magnitude : slopes) {
        for (double m : {magnitude, -magnitude}) {
            const double c = y - m * x;
            const QString what = QStringLiteral("m %1 c %2").arg(m).arg(c);
            const std::optional<QLine> line = regressionLine(m, c, k);
            QVERIFY2(line, qPrintable(what));
            QVERIFY2(onEdge(line->p1()) && onEdge(line->p2()), qPrintable(what));
            // Distance from the point's pixel to the segment: the truncated ends are within a
            // pixel of the true line.
            const QPointF a = line->p1();
            const QPointF d = QPointF(line->p2()) - a;
            const double t =
                std::clamp(QPointF::dotProduct(through - a, d) / QPointF::dotProduct(d, d), 0.0, 1.0);
            const QPointF nearest = a + t * d;
            QVERIFY2(QLineF(nearest, through).length() <= 1.5, qPrintable(what));
        }
    }
}

void TestGraphGeometry::noLine_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    QTest::addColumn<double>("m");
    QTest::addColumn<double>("c");
    QTest::addColumn<double>("k");
    QTest::newRow("slope nan") << std::nan("") << 1.0 << 1.0;
    QTest::newRow("intercept nan") << 1.0 << std::nan("") << 1.0;
    QTest::newRow("slope infinite") << inf << 0.0 << 1.0;
    QTest::newRow("intercept infinite") << 0.0 << -inf << 1.0;
    QTest::newRow("no scale yet") << 1.0 << 1.0 << 0.0;
    QTest::newRow("far above") << 0.0 << -1000.0 << 1.0;
    QTest::newRow("far below") << 0.0 << 1000.0 << 1.0;
    QTest::newRow("intercept overflows a") << 0.0 << 1e308 << 1.0;
    // y = x + 420 passes just below the lower left corner of the margin.
    QTest::newRow("below the corner") << -1.0 << -4.4 << 1.0;
    // Steep lines beside the plot: x 600 and x -50.
    QTest::newRow("steep right of the plot") << 1e12 << -1e13 << 1.0;
    QTest::newRow("steep left of the plot") << -1e12 << -3e12 << 1.0;
    QTest::newRow("steep, intercept out of reach") << 2.0 << 1e308 << 1.0;
}

void TestGraphGeometry::noLine()
{
    QFETCH(double, m);
    QFETCH(double, c);
    QFETCH(double, k);
    QVERIFY(!regressionLine(m, c, k));
}

QTEST_GUILESS_MAIN(TestGraphGeometry)
#include "tst_graphgeometry.moc"
