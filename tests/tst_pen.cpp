/*
 * Checks how Pen draws and how RefreshArea bounds a stroke. Each shapes row gives a drawing as a
 * callable, a pen size and the expected picture. drawn() paints that onto a small white image with
 * a red pen and turns it into text rows, so a mismatch can be read at a glance. Each refreshArea
 * row feeds five numbers to RefreshArea::between. It then checks the raw box and what clippedTo
 * keeps of it inside a 300 x 300 picture.
 */
#include "drawing/model/Pen.h"
#include "drawing/model/RefreshArea.h"

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <functional>
#include <limits>

namespace {

using Draw = std::function<void(Pen &)>;

// What a drawing leaves on a small white picture, '#' for a painted pixel.
QStringList drawn(const Draw &draw, qint64 size, int width = 10, int height = 8)
{
    // RGB32 makes pixel() return opaque values that compare exactly with qRgb.
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    {
        // The inner block ends the painter and the pen before any pixel is read, so the scan sees
        // finished painting.
        QPainter painter(&picture);
        // Pure red is the one colour the scan below counts as painted.
        Pen pen(painter, QColor(255, 0, 0), size);
        draw(pen);
    }
    QStringList rows;
    for (int y = 0; y < height; ++y) {
        QString row;
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = picture.pixel(x, y);
            // Only white or pure red may appear: a blended edge pixel stops a debug build here; in
            // release builds it would silently count as '.'.
            Q_ASSERT(pixel == qRgb(255, 255, 255) || pixel == qRgb(255, 0, 0));
            row += pixel == qRgb(255, 0, 0) ? u'#' : u'.';
        }
        rows << row;
    }
    return rows;
}

// The expected result of a drawing that leaves nothing, sized to drawn()'s default 10 x 8.
const QStringList blank(8, QStringLiteral(".........."));

} // namespace

// Registers the callable type so addColumn<Draw> and QFETCH can carry it through test data.
Q_DECLARE_METATYPE(Draw)

class TestPen : public QObject
{
    Q_OBJECT

private slots:
    void shapes_data();
    void shapes();
    void refreshArea_data();
    void refreshArea();
};

void TestPen::shapes_data()
{
    QTest::addColumn<Draw>("draw");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QStringList>("expected");

    // Equal end points make a one-pixel dot at column 2, row 3.
    QTest::newRow("dot size 1") << Draw([](Pen &p) { p.line(2, 3, 2, 3); }) << qint64(1)
        << QStringList{"..........", "..........", "..........", "..#.......",
                       "..........", "..........", "..........", ".........."};
    // The pen hangs right of and below the point.
    QTest::newRow("dot size 3") << Draw([](Pen &p) { p.line(2, 3, 2, 3); }) << qint64(3)
        << QStringList{"..........", "..........", "..........", "..###.....",
                       "..###.....", "..###.....", "..........", ".........."};
    // A pen of size 0 paints nothing, even a dot.
    QTest::newRow("dot size 0") << Draw([](Pen &p) { p.line(2, 3, 2, 3); }) << qint64(0)
        << blank;
    // Size 2 widens the stroke right and down: x 1 to 5 on row 1 covers columns 1 to 6 and rows 1
    // to 2.
    QTest::newRow("flat line size 2") << Draw([](Pen &p) { p.line(1, 1, 5, 1); }) << qint64(2)
        << QStringList{"..........", ".######...", ".######...", "..........",
                       "..........", "..........", "..........", ".........."};
    // Drawn from the lower end back to (1, 1), it gives the same diagonal as drawn forward.
    QTest::newRow("diagonal") << Draw([](Pen &p) { p.line(4, 4, 1, 1); }) << qint64(1)
        << QStringList{"..........", ".#........", "..#.......", "...#......",
                       "....#.....", "..........", "..........", ".........."};
    // Six rows down and two columns across: one pixel per row, 0 to 6, stepping right as the line
    // advances.
    QTest::newRow("steep line") << Draw([](Pen &p) { p.line(1, 0, 3, 6); }) << qint64(1)
        << QStringList{".#........", ".#........", "..#.......", "..#.......",
                       "..#.......", "...#......", "...#......", ".........."};
    // Width and height count the covered pixels: 6 x 5 from (1, 1) spans columns 1 to 6 and rows 1
    // to 5.
    QTest::newRow("outline size 1") << Draw([](Pen &p) { p.rectangle(1, 1, 6, 5); })
        << qint64(1)
        << QStringList{"..........", ".######...", ".#....#...", ".#....#...",
                       ".#....#...", ".######...", "..........", ".........."};
    // Dragged up and left: the same box.
    QTest::newRow("outline negative") << Draw([](Pen &p) { p.rectangle(7, 6, -6, -5); })
        << qint64(1)
        << QStringList{"..........", ".######...", ".#....#...", ".#....#...",
                       ".#....#...", ".######...", "..........", ".........."};
    // Size 2 makes each edge two pixels thick inside the 8 x 7 box.
    QTest::newRow("outline size 2") << Draw([](Pen &p) { p.rectangle(0, 0, 8, 7); })
        << qint64(2)
        << QStringList{"########..", "########..", "##....##..", "##....##..",
                       "##....##..", "########..", "########..", ".........."};
    // The pen fills a box it cannot outline.
    QTest::newRow("outline size 3 fills") << Draw([](Pen &p) { p.rectangle(1, 1, 4, 3); })
        << qint64(3)
        << QStringList{"..........", ".####.....", ".####.....", ".####.....",
                       "..........", "..........", "..........", ".........."};
    QTest::newRow("outline size 0") << Draw([](Pen &p) { p.rectangle(1, 1, 6, 5); })
        << qint64(0) << blank;
    // A zero width leaves nothing, even with a visible pen.
    QTest::newRow("outline zero width") << Draw([](Pen &p) { p.rectangle(1, 1, 0, 5); })
        << qint64(1) << blank;
    // Columns 2 to 4, rows 1 to 2.
    QTest::newRow("fill") << Draw([](Pen &p) { p.fillRectangle(2, 1, 3, 2); }) << qint64(1)
        << QStringList{"..........", "..###.....", "..###.....", "..........",
                       "..........", "..........", "..........", ".........."};
    // A fill has no stroke, so the pen size does not matter.
    QTest::newRow("fill size 0 negative") << Draw([](Pen &p) { p.fillRectangle(5, 3, -3, -2); })
        << qint64(0)
        << QStringList{"..........", "..###.....", "..###.....", "..........",
                       "..........", "..........", "..........", ".........."};
    QTest::newRow("fill zero height") << Draw([](Pen &p) { p.fillRectangle(2, 1, 3, 0); })
        << qint64(1) << blank;
    // It covers columns -2 to 1 and rows -2 to 0; only the part inside the picture is painted, at
    // the top-left corner.
    QTest::newRow("fill beyond the picture") << Draw([](Pen &p) { p.fillRectangle(-2, -2, 4, 3); })
        << qint64(1)
        << QStringList{"##........", "..........", "..........", "..........",
                       "..........", "..........", "..........", ".........."};
    // A 1 x 1 oval is a single pixel.
    QTest::newRow("oval 1x1") << Draw([](Pen &p) { p.fillOval(3, 3, 1, 1); }) << qint64(1)
        << QStringList{"..........", "..........", "..........", "...#......",
                       "..........", "..........", "..........", ".........."};
    QTest::newRow("filled oval") << Draw([](Pen &p) { p.fillOval(1, 1, 6, 6); }) << qint64(1)
        << QStringList{"..........", "..####....", ".######...", ".######...",
                       ".######...", ".######...", "..####....", ".........."};
    // Negative sizes from (7, 7) reach back to the same oval as (1, 1, 6, 6).
    QTest::newRow("filled oval negative") << Draw([](Pen &p) { p.fillOval(7, 7, -6, -6); })
        << qint64(1)
        << QStringList{"..........", "..####....", ".######...", ".######...",
                       ".######...", ".######...", "..####....", ".........."};
    // A 9 x 8 outline touches every row of the picture and columns 0 to 8.
    QTest::newRow("oval outline") << Draw([](Pen &p) { p.oval(0, 0, 9, 8); }) << qint64(1)
        << QStringList{"..#####...", ".##...##..", "#.......#.", "#.......#.",
                       "#.......#.", "#.......#.", ".##...##..", "..#####..."};
    QTest::newRow("oval outline size 0") << Draw([](Pen &p) { p.oval(0, 0, 9, 8); })
        << qint64(0) << blank;
    QTest::newRow("oval zero width") << Draw([](Pen &p) { p.fillOval(3, 3, 0, 4); })
        << qint64(1) << blank;
}

void TestPen::shapes()
{
    QFETCH(Draw, draw);
    QFETCH(qint64, size);
    QFETCH(QStringList, expected);
    const QStringList actual = drawn(draw, size);
    // The actual rows are printed on a mismatch, because QCOMPARE's message on string lists is
    // hard to read.
    if (actual != expected)
        qInfo().noquote() << "\n" + actual.join(u'\n');
    QCOMPARE(actual, expected);
}

void TestPen::refreshArea_data()
{
    QTest::addColumn<QList<qint64>>("arguments");  // x1, y1, x2, y2, pen size
    QTest::addColumn<QList<qint64>>("area");       // left, top, width, height as computed
    QTest::addColumn<QRect>("copied");             // within a 300 x 300 picture
    // Ends are taken in either order: x 5 to 10 plus size 2 gives width 7; y 20 to 30 plus 2 gives
    // height 12.
    QTest::newRow("either order") << QList<qint64>{10, 20, 5, 30, 2}
                                  << QList<qint64>{5, 20, 7, 12} << QRect(5, 20, 7, 12);
    QTest::newRow("one point") << QList<qint64>{5, 5, 5, 5, 2} << QList<qint64>{5, 5, 2, 2}
                               << QRect(5, 5, 2, 2);
    // With size 0 the box is empty, so nothing is copied and the clip is a null QRect.
    QTest::newRow("one point, size 0") << QList<qint64>{5, 5, 5, 5, 0}
                                       << QList<qint64>{5, 5, 0, 0} << QRect();
    QTest::newRow("same x, size 0") << QList<qint64>{5, 5, 5, 40, 0}
                                    << QList<qint64>{5, 5, 0, 35} << QRect();
    // The whole canvas asks for 302 x 302; only the picture's part is copied.
    QTest::newRow("whole canvas") << QList<qint64>{0, 0, 300, 300, 2}
                                  << QList<qint64>{0, 0, 302, 302} << QRect(0, 0, 300, 300);
    // The box spans -5 to 5; clipping drops the negative part and leaves 0 to 5 on each axis.
    QTest::newRow("left of and above") << QList<qint64>{3, 3, -5, -5, 2}
                                       << QList<qint64>{-5, -5, 10, 10} << QRect(0, 0, 5, 5);
    // It starts at x 400, beyond the 300-wide picture, so nothing is copied.
    QTest::newRow("outside") << QList<qint64>{400, 10, 500, 20, 2}
                             << QList<qint64>{400, 10, 102, 12} << QRect();
    // The span highest minus lowest cannot fit in qint64, so this row checks that the width
    // saturates at highest.
    const qint64 lowest = std::numeric_limits<qint64>::min();
    const qint64 highest = std::numeric_limits<qint64>::max();
    // Beyond any pixel coordinate: the width saturates instead of wrapping round.
    QTest::newRow("extremes saturate") << QList<qint64>{lowest, 0, highest, 10, 5}
                                       << QList<qint64>{lowest, 0, highest, 15} << QRect();
}

void TestPen::refreshArea()
{
    QFETCH(QList<qint64>, arguments);
    QFETCH(QList<qint64>, area);
    QFETCH(QRect, copied);
    // The arguments are passed in order x1, y1, x2, y2, pen size.
    const RefreshArea computed =
        RefreshArea::between(arguments[0], arguments[1], arguments[2], arguments[3], arguments[4]);
    QCOMPARE((QList<qint64>{computed.left, computed.top, computed.width, computed.height}), area);
    QCOMPARE(computed.clippedTo(QSize(300, 300)), copied);
}

// Runs without a GUI application, since painting on a QImage needs none.
QTEST_GUILESS_MAIN(TestPen)
#include "tst_pen.moc"
