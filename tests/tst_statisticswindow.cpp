// The statistics window and its graph, driven as a user would: typing pairs, pressing the
// buttons and the scroll bar, choosing a scale; then the fields, App and the graph's pixels.

#include "app/App.h"
#include "app/Startup.h"
#include "platform/Canvas.h"
#include "platform/Controls.h"
#include "statistics/C2Window.h"
#include "statistics/GraphWin.h"
#include "support/Checks.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>
#include <cmath>
#include <memory>

namespace {

// One pair as typed into the x and y fields, held as Latin-1 literals.
struct Pair
{
    const char *x;
    const char *y;
};
using Pairs = QList<Pair>;

// The exact colours of the regression line and of the data discs. The graph tests compare pixels
// for equality, so these must match the painting exactly.
const QColor LineColour(100, 46, 90);
const QColor DiscColour(100, 58, 34);

void type(TextField &field, const QString &text)
{
    // Clearing first makes the typed text replace any earlier contents. keyClicks then sends real
    // key events, so the field's own editing handlers run.
    field.lineEdit()->clear();
    QTest::keyClicks(field.lineEdit(), text);
}

// Types the degree and the pairs, then presses 実行.
void run(C2Window &statistics, const QString &degree, const Pairs &pairs)
{
    type(statistics.EditField0(), degree);
    // Only as many pairs as are given are retyped; later fields keep their old text.
    // laterRunKeepsPairsBeyondItsDegree relies on this.
    for (int i = 0; i < pairs.size(); ++i) {
        type(statistics.EditField1(i), QString::fromLatin1(pairs[i].x));
        type(statistics.EditField2(i), QString::fromLatin1(pairs[i].y));
    }
    QTest::mouseClick(statistics.PushButton0().button(), Qt::LeftButton);
}

QImage plot(GraphWin &graph)
{
    // Grabs only the plot area and converts it to RGB32, so pixelColor gives opaque colours that
    // compare exactly with the constants above.
    return graph.contentArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the colour is found within `reach` pixels of the point.
bool colourNear(const QImage &image, QPoint at, const QColor &colour, int reach)
{
    // Scans a square of side 2*reach+1 centred on the point; reach 1 is a 3 x 3 block. Points
    // outside the image are skipped, so edge checks cannot read out of range.
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            const QPoint p = at + QPoint(dx, dy);
            if (image.rect().contains(p) && image.pixelColor(p) == colour)
                return true;
        }
    return false;
}

// Counts exact matches only; a count of 0 shows nothing was painted in that colour.
int countColour(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    return count;
}

bool chooseScale(GraphWin &graph, const QString &item)
{
    QComboBox *box = graph.PopupMenu1().comboBox();
    const int row = box->findText(item);
    HELPER_VERIFY2(row >= 0, qPrintable(item));
    // setCurrentIndex alone does not emit activated, which Qt sends only on user choice. It is
    // emitted here as a user's pick would be, so the graph's handler runs.
    box->setCurrentIndex(row);
    emit box->activated(row);
    // The bool result lets callers wrap the call in QVERIFY; a scale missing from the list fails
    // with its text as the message.
    return true;
}

} // namespace

class TestStatisticsWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newFormIsEmptyAtItsPlaces();
    void tabFollowsCreationOrder();
    void returnPressesRun();
    void runPrintsAndHandsOff();
    void laterRunKeepsPairsBeyondItsDegree();
    void tooLargeDegreeChangesNothing_data();
    void tooLargeDegreeChangesNothing();
    void acEmptiesUpToTheDegree_data();
    void acEmptiesUpToTheDegree();
    void scrollBarPansTheWindow_data();
    void scrollBarPansTheWindow();

    void graphPixels_data();
    void graphPixels();
    void emptyDegreeDrawsNoLine();
    void nearlyVerticalLineIsDrawnAcross();
    void graphCopiesTextsOnlyWhileStatisticsIsOpen();
    void scaleIsTakenFromTheText();
    void freshGraphStartsAtFive();

private:
    // Built fresh in init and destroyed in cleanup, so each test starts with its own fakes; the
    // dialog messages are read through it.
    std::unique_ptr<ScopedFakes> fakes;
};

void TestStatisticsWindow::initTestCase()
{
    // Stops closing the last window between tests from quitting the application. EarlyStartup runs
    // once, before any window exists.
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestStatisticsWindow::init() { fakes = std::make_unique<ScopedFakes>(); }

// Closes every window so the next instance() call builds a new form, and resets the hand-off so
// one test's values cannot leak into the next. The fakes are dropped only after the windows are
// gone.
void TestStatisticsWindow::cleanup()
{
    closeAllWindows();
    App::instance().regression = {};
    fakes.reset();
}

void TestStatisticsWindow::newFormIsEmptyAtItsPlaces()
{
    C2Window &statistics = C2Window::instance();
    // Of the 76 controls, 63 are text fields. That is 1 degree field, 25 x 2 pair fields, 2 x 4
    // result members in EditField3 to 6, and EditField7 to 10.
    QCOMPARE(statistics.controls().size(), 76);
    int fields = 0;
    for (Control *control : statistics.controls())
        if (auto *field = qobject_cast<TextField *>(control)) {
            ++fields;
            QVERIFY(field->Text().isEmpty());
        }
    QCOMPARE(fields, 63);
    // Columns 17 and 18 overlap by a pixel; the last column ends at 1006.
    for (int row : {1, 2}) {
        const auto member = [&](int i) -> TextField & {
            return row == 1 ? statistics.EditField1(i) : statistics.EditField2(i);
        };
        // Column 17 starts at 687 and column 18 at 726.
        QCOMPARE(member(17).Left(), 687);
        QCOMPARE(member(18).Left(), 726);
        QCOMPARE(member(24).Left() + member(24).Width(), 1006);
    }
    // PushButton0, the run button, is the default button, so Return in any field presses it (see
    // returnPressesRun).
    QVERIFY(statistics.PushButton0().Default());
    QVERIFY(!statistics.PushButton1().Default());
    QCOMPARE(statistics.ScrollBar1().Value(), 0);
    // Opened at its designed size, placed by its open event.
    QCOMPARE(statistics.Width(), 1019);
    QCOMPARE(statistics.Height(), 290);
    QCOMPARE(statistics.Left(), 10);
    QCOMPARE(statistics.Top(), 45);
    // Opening the form registers it with App; the graph window appears only after a run.
    QVERIFY(App::instance().C2Win());
    QVERIFY(!GraphWin::findOpen());
}

void TestStatisticsWindow::tabFollowsCreationOrder()
{
    C2Window &statistics = C2Window::instance();
    QVERIFY(activate(&statistics));
    // The expected Tab order: first pair x, degree, first pair y, scroll bar, run button,
    // EditField7 to 10, pairs 2 to 25, the AC button, then result members 1 and 0. That makes 9 +
    // 48 + 1 + 8 = 66 widgets.
    QList<QWidget *> expected{statistics.EditField1(0).widget(), statistics.EditField0().widget(),
                              statistics.EditField2(0).widget(), statistics.ScrollBar1().widget(),
                              statistics.PushButton0().widget(), statistics.EditField7().widget(),
                              statistics.EditField8().widget(), statistics.EditField9().widget(),
                              statistics.EditField10().widget()};
    for (int i = 1; i < 25; ++i)
        expected << statistics.EditField1(i).widget() << statistics.EditField2(i).widget();
    expected << statistics.PushButton1().widget();
    for (int member : {1, 0})
        expected << statistics.EditField3(member).widget() << statistics.EditField4(member).widget()
                 << statistics.EditField5(member).widget() << statistics.EditField6(member).widget();
    QCOMPARE(expected.size(), 66);

    statistics.EditField1(0).SetFocus();
    // Focus may arrive through the event loop, so the test waits for it instead of checking at
    // once.
    QVERIFY(waitUntil([&] { return QApplication::focusWidget() == expected[0]; }));
    for (int i = 1; i < expected.size(); ++i) {
        // Each Tab is sent to whatever holds focus at that moment. A wrong stop fails with the
        // index of the widget expected there.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == expected[i], qPrintable(QString::number(i)));
    }
}

void TestStatisticsWindow::returnPressesRun()
{
    C2Window &statistics = C2Window::instance();
    QVERIFY(activate(&statistics));
    type(statistics.EditField0(), "2");
    type(statistics.EditField1(0), "1");
    type(statistics.EditField2(0), "2");
    type(statistics.EditField1(1), "3");
    type(statistics.EditField2(1), "4");
    statistics.EditField1(1).SetFocus();
    // Return in a pair field triggers the default run button. Sum x = 1 + 3 = 4, and the slope is
    // (4 - 2)/(3 - 1) = 1.
    QTest::keyClick(statistics.EditField1(1).lineEdit(), Qt::Key_Return);
    QCOMPARE(statistics.EditField3(0).Text(), QString("4"));
    QCOMPARE(statistics.EditField8().Text(), QString("1"));
    QVERIFY(GraphWin::findOpen());
}

void TestStatisticsWindow::runPrintsAndHandsOff()
{
    C2Window &statistics = C2Window::instance();
    // x 1, 2, 3, 4; y 2, 4, 5, 4: means 2.5 and 3.75, Sxx 5, Syy 4.75, Sxy 3.5.
    run(statistics, "4", {{"1", "2"}, {"2", "4"}, {"3", "5"}, {"4", "4"}});
    // EditField3 to 6 hold sum, mean, variance and standard deviation, member 0 for x and member 1
    // for y. EditField7 to 10 hold Sxy, slope, intercept and r.
    const QStringList printed{statistics.EditField3(0).Text(), statistics.EditField4(0).Text(),
                              statistics.EditField5(0).Text(), statistics.EditField6(0).Text(),
                              statistics.EditField3(1).Text(), statistics.EditField4(1).Text(),
                              statistics.EditField5(1).Text(), statistics.EditField6(1).Text(),
                              statistics.EditField7().Text(),  statistics.EditField8().Text(),
                              statistics.EditField9().Text(),  statistics.EditField10().Text()};
    // varX = 5/4 = 1.25 and slope = 3.5/5 = 0.7. Intercept = 3.75 - 0.7 * 2.5 = 2, and r =
    // 3.5/sqrt(5 * 4.75).
    QCOMPARE(printed, (QStringList{"10", "2.5", "1.25", "1.11803398874989", "15", "3.75", "1.1875",
                                   "1.08972473588517", "3.5", "0.7", "2", "0.718184846459608"}));
    const App &app = App::instance();
    // The hand-off in App carries 0.7 and 2.0 in KATAMUKI and SEPPEN, the degree 4 in JISU, and
    // the read pairs in px and py.
    QCOMPARE(app.regression.KATAMUKI, 0.7);
    QCOMPARE(app.regression.SEPPEN, 2.0);
    QCOMPARE(app.regression.JISU, std::int64_t(4));
    QCOMPARE(app.regression.px[3], 4.0);
    QCOMPARE(app.regression.py[1], 4.0);
    QCOMPARE(statistics.x[2], 3.0);
    QVERIFY(GraphWin::findOpen() && GraphWin::findOpen()->Visible());
}

void TestStatisticsWindow::laterRunKeepsPairsBeyondItsDegree()
{
    C2Window &statistics = C2Window::instance();
    run(statistics, "5", {{"1", "10"}, {"2", "20"}, {"3", "30"}, {"4", "40"}, {"5", "50"}});
    // The second run overwrites only the first three entries of px and py. Entries 3 and 4 keep 4,
    // 5 and 40, 50 from the first run.
    run(statistics, "3", {{"7", "1"}, {"8", "3"}, {"9", "2"}});
    const Statistics::GraphHandOff &handOff = App::instance().regression;
    QCOMPARE(handOff.JISU, std::int64_t(3));
    QCOMPARE((std::array{handOff.px[0], handOff.px[1], handOff.px[2], handOff.px[3], handOff.px[4]}),
             (std::array{7.0, 8.0, 9.0, 4.0, 5.0}));
    QCOMPARE((std::array{handOff.py[0], handOff.py[1], handOff.py[2], handOff.py[3], handOff.py[4]}),
             (std::array{1.0, 3.0, 2.0, 40.0, 50.0}));
    // x 7, 8, 9 sum to 24 with mean 8, and y has mean 2. Sxy = 1 and Sxx = 2 give slope 0.5 and
    // intercept 2 - 0.5 * 8 = -2.
    QCOMPARE(statistics.EditField3(0).Text(), QString("24"));
    QCOMPARE(statistics.EditField8().Text(), QString("0.5"));
    QCOMPARE(handOff.SEPPEN, -2.0);
}

void TestStatisticsWindow::tooLargeDegreeChangesNothing_data()
{
    QTest::addColumn<QString>("degree");
    QTest::newRow("26") << "26";
    QTest::newRow("1e30") << "1e30";
    QTest::newRow("nan") << "nan";
}

void TestStatisticsWindow::tooLargeDegreeChangesNothing()
{
    QFETCH(QString, degree);
    C2Window &statistics = C2Window::instance();
    run(statistics, "2", {{"1", "1"}, {"2", "3"}});
    // The graph is closed first, so any reopening by the refused run would show in findOpen.
    GraphWin::closeIfOpen();
    // A changed first x proves nothing was reread: the sum stays 1 + 2 = 3.
    type(statistics.EditField1(0), "5");
    type(statistics.EditField0(), degree);
    QTest::mouseClick(statistics.PushButton0().button(), Qt::LeftButton);

    // A refused degree shows one message and leaves the degree text, the results, the hand-off and
    // the graph as they were.
    QCOMPARE(fakes->dialogs->messages, QStringList{"次数が大き過ぎます！"});
    QCOMPARE(statistics.EditField3(0).Text(), QString("3"));
    QCOMPARE(statistics.EditField0().Text(), degree);
    QCOMPARE(App::instance().regression.JISU, std::int64_t(2));
    QCOMPARE(App::instance().regression.px[0], 1.0);
    QVERIFY(!GraphWin::findOpen());
}

void TestStatisticsWindow::acEmptiesUpToTheDegree_data()
{
    QTest::addColumn<QString>("degree");
    QTest::addColumn<int>("emptied");
    QTest::newRow("5") << "5" << 5;
    QTest::newRow("40: all 25") << "40" << 25;
}

void TestStatisticsWindow::acEmptiesUpToTheDegree()
{
    QFETCH(QString, degree);
    QFETCH(int, emptied);
    C2Window &statistics = C2Window::instance();
    Pairs pairs;
    for (int i = 0; i < 25; ++i)
        pairs.append(Pair{"1", "2"});
    run(statistics, "25", pairs);
    QVERIFY(!statistics.EditField7().Text().isEmpty());
    type(statistics.EditField0(), degree);

    // PushButton1, the AC button, empties the pairs up to the degree. Like pairsToClear, a degree
    // of 40 empties only the 25 pairs there are.
    QTest::mouseClick(statistics.PushButton1().button(), Qt::LeftButton);
    for (int i = 0; i < 25; ++i) {
        QCOMPARE(statistics.EditField1(i).Text(), i < emptied ? QString() : QString("1"));
        QCOMPARE(statistics.EditField2(i).Text(), i < emptied ? QString() : QString("2"));
    }
    for (int member : {0, 1})
        for (TextField *field : {&statistics.EditField3(member), &statistics.EditField4(member),
                                 &statistics.EditField5(member), &statistics.EditField6(member)})
            QVERIFY(field->Text().isEmpty());
    for (TextField *field : {&statistics.EditField0(), &statistics.EditField7(), &statistics.EditField8(),
                             &statistics.EditField9(), &statistics.EditField10()})
        QVERIFY(field->Text().isEmpty());
    // AC leaves App and the pairs read alone.
    QCOMPARE(App::instance().regression.JISU, std::int64_t(25));
    // All 25 x equal 1, so Sxx = 0 and the slope handed off is NaN.
    QVERIFY(std::isnan(App::instance().regression.KATAMUKI));  // all x equal
    QCOMPARE(statistics.x[24], 1.0);
}

void TestStatisticsWindow::scrollBarPansTheWindow_data()
{
    QTest::addColumn<QList<int>>("values");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("width");
    // Up to 380, the left edge is 10 minus the bar value and the width is 640 plus it: 200 gives
    // -190 and 840. Setting the value back to 0 restores 10 and 640.
    QTest::newRow("0 after 10") << QList<int>{10, 0} << 10 << 640;
    QTest::newRow("200") << QList<int>{200} << -190 << 840;
    QTest::newRow("380") << QList<int>{380} << -370 << 1020;
    QTest::newRow("0, 200, 380") << QList<int>{200, 380} << -370 << 1020;
    // Values past 380 keep width 1020. Reaching 1006 through 380 and 700 keeps the left edge at
    // -370, while a direct jump to 500 leaves it at 10.
    QTest::newRow("380 then 1006") << QList<int>{380, 700, 1006} << -370 << 1020;
    QTest::newRow("jump to 500") << QList<int>{500} << 10 << 1020;
}

void TestStatisticsWindow::scrollBarPansTheWindow()
{
    QFETCH(QList<int>, values);
    QFETCH(int, left);
    QFETCH(int, width);
    C2Window &statistics = C2Window::instance();
    QScrollBar *bar = qobject_cast<QScrollBar *>(statistics.ScrollBar1().slider());
    QVERIFY(bar);
    for (int value : values)
        bar->setValue(value);
    QCOMPARE(statistics.Left(), left);
    QCOMPARE(statistics.Width(), width);
    QCOMPARE(statistics.Top(), 45);
    // The bar keeps to the bottom edge and spans the window, one pixel outside on the left.
    QCOMPARE(statistics.ScrollBar1().Left(), -1);
    // The bar's width follows the window's width minus 13, and its top stays at 274.
    QCOMPARE(statistics.ScrollBar1().Width(), width - 13);
    QCOMPARE(statistics.ScrollBar1().Top(), 274);
}

// Two data sets with the line y = 0.5x + 1 (k units): at "x5" the small set and at "x1000"
// the set 200 times larger fill the same pixels; "x10" halves the small set's distances.
void TestStatisticsWindow::graphPixels_data()
{
    QTest::addColumn<Pairs>("pairs");
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QList<QPoint>>("discs");
    QTest::addColumn<QPoint>("onLine");

    const Pairs small{{"1", "1"}, {"2", "3"}, {"3", "2"}};
    // Each large pair is 200 times a small one, so its intercept is 200 and its slope still 0.5.
    const Pairs large{{"200", "200"}, {"400", "600"}, {"600", "400"}};
    // Line (0, 300) to (500, 50).
    QTest::newRow("x5") << small << "x5" << QList<QPoint>{{150, 250}, {200, 150}, {250, 200}}
                        << QPoint(325, 137);
    // Line (0, 325) to (500, 75).
    QTest::newRow("x10") << small << "x10" << QList<QPoint>{{125, 275}, {150, 225}, {175, 250}}
                         << QPoint(325, 162);
    QTest::newRow("x1000") << large << "x1000" << QList<QPoint>{{150, 250}, {200, 150}, {250, 200}}
                           << QPoint(325, 137);
}

void TestStatisticsWindow::graphPixels()
{
    QFETCH(Pairs, pairs);
    QFETCH(QString, scale);
    QFETCH(QList<QPoint>, discs);
    QFETCH(QPoint, onLine);

    C2Window &statistics = C2Window::instance();
    run(statistics, "3", pairs);
    GraphWin *graph = GraphWin::findOpen();
    QVERIFY(graph);
    QVERIFY(chooseScale(*graph, scale));
    const QImage image = plot(*graph);

    for (const QPoint &disc : discs) {
        // The disc inscribed in the 4 x 4 box around the point: its full four rows and
        // columns, without the box's corners.
        for (int dy = -2; dy <= 1; ++dy)
            for (int dx = -2; dx <= 1; ++dx) {
                // The 4 x 4 box spans dx and dy from -2 to 1; without its four corners it holds 12
                // disc pixels.
                const bool corner = (dx == -2 || dx == 1) && (dy == -2 || dy == 1);
                const QPoint p = disc + QPoint(dx, dy);
                QVERIFY2((image.pixelColor(p) == DiscColour) != corner,
                         qPrintable(QString("%1,%2").arg(p.x()).arg(p.y())));
            }
        // A pixel just past the box must not carry the disc colour, which limits the disc's size.
        QVERIFY(image.pixelColor(disc + QPoint(4, 4)) != DiscColour);
    }
    QVERIFY2(colourNear(image, onLine, LineColour, 1), qPrintable(scale));
    // Grid at every 50 pixels, axes over it; plain background between.
    const QColor grid = image.pixelColor(250, 20);
    QCOMPARE(grid, QColor(Qt::black));
    QCOMPARE(image.pixelColor(20, 350), grid);
    QCOMPARE(image.pixelColor(20, 300), QColor(Qt::black));
    QCOMPARE(image.pixelColor(100, 20), QColor(Qt::black));
    // At 225 the pixel lies between two grid lines, so it must differ from the grid colour.
    QVERIFY(image.pixelColor(225, 20) != grid);
    // The three texts of the run.
    QCOMPARE(graph->EditField0().Text(), statistics.EditField10().Text());
    QCOMPARE(graph->EditField1().Text(), QString("0.5"));
    QCOMPARE(graph->EditField2().Text(), scale == "x1000" ? QString("200") : QString("1"));
}

void TestStatisticsWindow::emptyDegreeDrawsNoLine()
{
    C2Window &statistics = C2Window::instance();
    run(statistics, "", {{"1", "1"}, {"2", "3"}});
    // An empty degree reads no pair, so the slope prints as NaN.
    QCOMPARE(statistics.EditField8().Text(), QString("nan"));
    GraphWin *graph = GraphWin::findOpen();
    QVERIFY(graph);
    const QImage image = plot(*graph);
    // With a NaN slope and no pairs read, neither line nor disc is painted.
    QCOMPARE(countColour(image, LineColour), 0);
    QCOMPARE(countColour(image, DiscColour), 0);
    // The grid is there all the same.
    QCOMPARE(image.pixelColor(250, 20), QColor(Qt::black));
}

// Two points a hundred-million-millionth apart in x: the slope is about 1e17 and the line
// stands at x 150 through the point (1, 1), the other point far above the plot.
void TestStatisticsWindow::nearlyVerticalLineIsDrawnAcross()
{
    C2Window &statistics = C2Window::instance();
    run(statistics, "2", {{"1", "1"}, {"1.00000000000001", "1000"}});
    QVERIFY(App::instance().regression.KATAMUKI > 1e16);
    GraphWin *graph = GraphWin::findOpen();
    QVERIFY(graph);
    const QImage image = plot(*graph);
    // The point (1, 1) lands at (150, 250) at the default x5 scale.
    QCOMPARE(image.pixelColor(150, 250), DiscColour);
    // The line runs from the top of the plot down to the labels under the x axis; the disc
    // and the axis cross it.
    for (int y = 0; y <= 330; ++y) {
        // Rows near the disc (±3) and near the x axis at 300 (±2) are skipped, since those cover
        // the line there.
        if (std::abs(y - 250) <= 3 || std::abs(y - 300) <= 2)
            continue;
        QVERIFY2(colourNear(image, QPoint(150, y), LineColour, 1), qPrintable(QString::number(y)));
    }
}

void TestStatisticsWindow::graphCopiesTextsOnlyWhileStatisticsIsOpen()
{
    C2Window &statistics = C2Window::instance();
    run(statistics, "3", {{"1", "1"}, {"2", "3"}, {"3", "2"}});
    GraphWin *graph = GraphWin::findOpen();
    QVERIFY(graph);
    plot(*graph);
    // Text typed into a result field is what the graph copies at its next paint.
    type(statistics.EditField9(), "7");
    plot(*graph);
    QCOMPARE(graph->EditField2().Text(), QString("7"));

    statistics.Close();
    QVERIFY(!C2Window::findOpen());
    QVERIFY(chooseScale(*graph, "x10"));
    const QImage image = plot(*graph);
    // Painting did not build a statistics window; the graph keeps the run's texts.
    QVERIFY(!C2Window::findOpen());
    QVERIFY(!App::instance().C2Win());
    // k is the scale divided by 5: x10 gives 2, just as x1000 gives 200 and x100000 gives 20000.
    QCOMPARE(graph->k, 2.0);
    QCOMPARE(graph->EditField1().Text(), QString("0.5"));
    QCOMPARE(graph->EditField2().Text(), QString("7"));
    // At x10 the point (2, 3) maps to (100 + 25*2, 300 - 25*3) = (150, 225).
    QCOMPARE(image.pixelColor(150, 225), DiscColour);
}

void TestStatisticsWindow::scaleIsTakenFromTheText()
{
    C2Window &statistics = C2Window::instance();
    run(statistics, "1", {{"2", "3"}});
    GraphWin *graph = GraphWin::findOpen();
    QVERIFY(graph);
    // A new graph opens at x5, where k is 1.
    QCOMPARE(graph->k, 1.0);
    QLineEdit *typed = graph->PopupMenu1().comboBox()->lineEdit();
    QVERIFY(typed);
    QVERIFY(activate(graph));
    typed->setFocus();
    QVERIFY(waitUntil([typed] { return typed->hasFocus(); }));
    typed->clear();
    // "x7" is not one of the scales, so typing it leaves k at 1; the typed "x10" sets it to 2.
    QTest::keyClicks(typed, "x7");
    QCOMPARE(graph->k, 1.0);
    typed->clear();
    QTest::keyClicks(typed, "x10");
    QCOMPARE(graph->k, 2.0);
    QVERIFY(chooseScale(*graph, "x100000"));
    QCOMPARE(graph->k, 20000.0);
}

void TestStatisticsWindow::freshGraphStartsAtFive()
{
    C2Window &statistics = C2Window::instance();
    run(statistics, "1", {{"2", "3"}});
    QVERIFY(chooseScale(*GraphWin::findOpen(), "x100"));
    // Closing the graph leaves "x100" chosen on the old window.
    GraphWin::findOpen()->Close();
    // Any deletion the close scheduled runs now, so the next run cannot find the old graph.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QTest::mouseClick(statistics.PushButton0().button(), Qt::LeftButton);
    GraphWin *graph = GraphWin::findOpen();
    QVERIFY(graph);
    // The new graph starts at x5 again, where the point (2, 3) sits at (200, 150).
    QCOMPARE(graph->k, 1.0);
    QCOMPARE(graph->PopupMenu1().Text(), QString("x5"));
    QCOMPARE(plot(*graph).pixelColor(200, 150), DiscColour);
}

// Uses the full widget application main, since the tests open windows and grab pixels.
QTEST_MAIN(TestStatisticsWindow)
#include "tst_statisticswindow.moc"
