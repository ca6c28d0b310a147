// The analog clock window: what it paints for a scripted time, its repaint timer, and where it
// stands after start-up and after reopening.

#include "app/App.h"
#include "app/Startup.h"
#include "companions/CatWindow.h"
#include "companions/Clock1.h"
#include "companions/model/ClockFace.h"
#include "platform/FontMap.h"
#include "support/EventLoop.h"
#include "support/Fakes.h"
#include "support/WindowDriving.h"

#include <QApplication>
#include <QScreen>
#include <QtTest>
#include <memory>

namespace {

const QColor background(0x1A, 0x17, 0x08);

QImage pictureOf(Clock1 &clock)
{
    return clock.contentArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Whether the pen drew the pixel or one of its eight neighbours.
bool drawnNear(const QImage &picture, QPoint at)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (picture.pixelColor(at + QPoint(dx, dy)) == ClockFace::penColour)
                return true;
    return false;
}

QRect placeOf(const Window &window)
{
    return {window.Left(), window.Top(), window.Width(), window.Height()};
}

// The parts of a widget repainted, as the toolkit asks for them.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class TestClock : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void handsEndWhereTheFaceSays_data();
    void handsEndWhereTheFaceSays();
    void handsAreNotSmoothed();
    void timerRepaintsFromTheClock();
    void tickRepaintsOnlyWhatChanged();
    void companionsPlacedAtStartUpAndOnReopening();

private:
    std::unique_ptr<ScopedFakes> fakes;
};

void TestClock::initTestCase()
{
    FontMap::installSubstitutions();
    QApplication::setQuitOnLastWindowClosed(false);
    Startup::EarlyStartup();
}

void TestClock::init() { fakes = std::make_unique<ScopedFakes>(); }

void TestClock::cleanup()
{
    closeAllWindows();
    fakes.reset();
}

void TestClock::handsEndWhereTheFaceSays_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QPoint>("minuteEnd");
    QTest::addColumn<QPoint>("hourEnd");

    QTest::newRow("10:10") << QTime(10, 10) << QPoint(114, 34) << QPoint(55, 37);
    QTest::newRow("3:00") << QTime(3, 0) << QPoint(79, 15) << QPoint(110, 55);
    QTest::newRow("15:00") << QTime(15, 0) << QPoint(79, 15) << QPoint(109, 55);
    QTest::newRow("6:30") << QTime(6, 30) << QPoint(79, 94) << QPoint(72, 83);
    QTest::newRow("21:45") << QTime(21, 45) << QPoint(40, 54) << QPoint(52, 43);
}

void TestClock::handsEndWhereTheFaceSays()
{
    QFETCH(QTime, time);
    QFETCH(QPoint, minuteEnd);
    QFETCH(QPoint, hourEnd);

    fakes->clock->time = QDateTime(QDate(2024, 4, 1), time);
    Clock1 &clock = Clock1::instance();
    const QImage picture = pictureOf(clock);

    // Each hand reaches its end pixel and passes by its middle; the dial's far side is clear.
    const QPoint pivot = ClockFace::pivot;
    for (const QPoint end : {minuteEnd, hourEnd}) {
        QCOMPARE(picture.pixelColor(end), ClockFace::penColour);
        QVERIFY(drawnNear(picture, (pivot + end) / 2));
        QVERIFY(!drawnNear(picture, pivot - (end - pivot) / 2));
    }
    // Off the hands and the dial the background shows.
    QCOMPARE(picture.pixelColor(5, 5), background);
    QVERIFY(fakes->clock->readings > 0);
}

void TestClock::handsAreNotSmoothed()
{
    fakes->clock->time = QDateTime(QDate(2024, 4, 1), QTime(10, 10));
    const QImage picture = pictureOf(Clock1::instance());

    // Inside the dial, away from the numerals, only the hands are drawn: every pixel is either
    // the pen's colour or the background, none a blend of the two.
    const QRect handsOnly(50, 25, 62, 60);
    int penPixels = 0;
    for (int y = handsOnly.top(); y <= handsOnly.bottom(); ++y) {
        for (int x = handsOnly.left(); x <= handsOnly.right(); ++x) {
            const QColor colour = picture.pixelColor(x, y);
            QVERIFY2(colour == ClockFace::penColour || colour == background,
                     qPrintable(QStringLiteral("(%1, %2) is %3").arg(x).arg(y).arg(colour.name())));
            penPixels += colour == ClockFace::penColour;
        }
    }
    QVERIFY(penPixels > 60);
}

void TestClock::timerRepaintsFromTheClock()
{
    fakes->clock->time = QDateTime(QDate(2024, 4, 1), QTime(10, 0));
    Clock1 &clock = Clock1::instance();
    QCOMPARE(clock.Timer1().Mode(), 2);
    QCOMPARE(clock.Timer1().Period(), 1000);
    QVERIFY(QTest::qWaitForWindowExposed(&clock.toolkitWindow(), hangGuardMs));
    QCOMPARE(pictureOf(clock).pixelColor(ClockFace::minuteHandEnd(15)), background);

    // A quarter of an hour later the window's next tick, its own timer's and not the test's,
    // repaints the minute hand at 15, unasked.
    PaintWatch watch(clock.contentArea());
    fakes->clock->advance(15 * 60);
    QVERIFY(clock.Timer1().isRunning());
    QVERIFY(waitUntil([&] { return watch.painted.contains(ClockFace::minuteHandEnd(15)); }));
    QCOMPARE(pictureOf(clock).pixelColor(ClockFace::minuteHandEnd(15)), ClockFace::penColour);
}

void TestClock::tickRepaintsOnlyWhatChanged()
{
    fakes->clock->time = QDateTime(QDate(2024, 4, 1), QTime(10, 0, 5));
    Clock1 &clock = Clock1::instance();
    clock.Timer1().setMode(0);   // ticks come from the test alone
    QVERIFY(QTest::qWaitForWindowExposed(&clock.toolkitWindow(), hangGuardMs));
    QWidget *content = clock.contentArea();
    QVERIFY(waitUntil([&] { return pictureOf(clock).pixelColor(ClockFace::minuteHandEnd(0)) == ClockFace::penColour; }));

    // A second later the face is the same: nothing is repainted.
    PaintWatch watch(content);
    fakes->clock->advance(1);
    clock.Timer1_Action(clock.Timer1());
    QVERIFY(settleEventLoop());
    QVERIFY(watch.painted.isEmpty());

    // The next minute repaints the hands and the caption, not the whole dial.
    fakes->clock->advance(60);
    clock.Timer1_Action(clock.Timer1());
    QVERIFY(waitUntil([&] { return !watch.painted.isEmpty(); }));
    QVERIFY(watch.painted.contains(ClockFace::minuteHandEnd(1)));
    QVERIFY(watch.painted.contains(ClockFace::captionPosition));
    QVERIFY(!watch.painted.contains(QPoint(ClockFace::dial.left() + 2, ClockFace::dial.center().y())));
    // What the window shows is what a full repaint draws.
    const QImage partly = QGuiApplication::primaryScreen()->grabWindow(clock.toolkitWindow().winId()).toImage().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!partly.isNull());
    clock.Refresh();
    QCoreApplication::processEvents();
    QCOMPARE(QGuiApplication::primaryScreen()->grabWindow(clock.toolkitWindow().winId()).toImage().convertToFormat(QImage::Format_RGB32), partly);
    QCOMPARE(pictureOf(clock).pixelColor(ClockFace::minuteHandEnd(1)), ClockFace::penColour);
}

void TestClock::companionsPlacedAtStartUpAndOnReopening()
{
    auto &app = App::instance();
    Startup::LateStartup();
    Clock1 *clock = Clock1::findOpen();
    QVERIFY(clock);
    QCOMPARE(placeOf(*clock), QRect(660, 40, 171, 146));
    QCOMPARE(clock->Title(), QStringLiteral("Virid-Clock"));
    QVERIFY(app.ClkWin());
    // The cat stands where its own open puts it.
    CatWindow *cat = CatWindow::findOpen();
    QVERIFY(cat);
    QCOMPARE(placeOf(*cat), QRect(640, 245, 219, 286));
    QVERIFY(cat->isVisible());

    Clock1::closeIfOpen();
    QVERIFY(!Clock1::findOpen());
    QVERIFY(!app.ClkWin());

    // Opened again, the clock stands where its own open puts it, at its designed size.
    QCOMPARE(placeOf(Clock1::instance()), QRect(565, 40, 167, 145));
    QVERIFY(app.ClkWin());
}

QTEST_MAIN(TestClock)
#include "tst_clock.moc"
