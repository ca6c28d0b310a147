/*
 * Tests that paintBackdrop stretches a window's backdrop picture over the whole content area,
 * follows size changes and paints nothing when no picture is set. Each test takes the
 * BackdropWindow from instance(), sets a size and backdrop, grabs the content area as an RGB32
 * image, then checks single pixels or where one quadrant colour gives way to the next. init
 * creates the fakes before each test; cleanup closes the window, flushes deferred deletes and only
 * then drops the fakes.
 */
#include "platform/Window.h"
#include "platform/paintBackdrop.h"
#include "support/Fakes.h"

#include <QPainter>
#include <QtTest>

namespace {

// A window that binds its paint to the shared backdrop painter, over a green background so
// that what the painter leaves alone shows.
class BackdropWindow : public WindowClass<BackdropWindow>
{
public:
    // The 400 x 300 size set here is what noBackdropPaintsNothing, followsTheWindowsSize and
    // removedBackdropPaintsNothing assume.
    void Layout() override
    {
        setWidth(400);
        setHeight(300);
        setBackColor(QColor(0, 255, 0));
        setHasBackColor(true);
    }
    void Event_Paint(QPainter &g) override { paintBackdrop(*this, g); }
};

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor yellow(255, 255, 0);
const QColor white(255, 255, 255);
const QColor green(0, 255, 0);

// Four quadrants: red top left, blue top right, yellow bottom left, white bottom right.
QImage quadrants(int width, int height)
{
    // The left and top parts take the halved size and the right and bottom parts take the rest, so
    // odd sizes still fill every pixel: a width of 5 gives 2 red columns and 3 blue.
    QImage picture(width, height, QImage::Format_RGB32);
    QPainter p(&picture);
    p.fillRect(0, 0, width / 2, height / 2, red);
    p.fillRect(width / 2, 0, width - width / 2, height / 2, blue);
    p.fillRect(0, height / 2, width / 2, height - height / 2, yellow);
    p.fillRect(width / 2, height / 2, width - width / 2, height - height / 2, white);
    return picture;
}

QImage shown(Window &window)
{
    // Converting to RGB32 lets pixelColor be compared directly with the opaque colour constants
    // above.
    return window.contentArea()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

QColor at(const QImage &image, int x, int y) { return image.pixelColor(x, y); }

int distance(const QColor &a, const QColor &b)
{
    // A sum of per-channel differences that ignores alpha.
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
}

// The first column of row y, from the left, whose pixel is nearer `to` than `from`.
int edgeAlongRow(const QImage &image, int y, const QColor &from, const QColor &to)
{
    // Strict less-than sends ties to `from`. If no pixel qualifies, -1 comes back, which fails
    // every tolerance check below because it is far from any midpoint.
    for (int x = 0; x < image.width(); ++x)
        if (distance(image.pixelColor(x, y), to) < distance(image.pixelColor(x, y), from))
            return x;
    return -1;
}

// The same down column x, from the top.
int edgeAlongColumn(const QImage &image, int x, const QColor &from, const QColor &to)
{
    for (int y = 0; y < image.height(); ++y)
        if (distance(image.pixelColor(x, y), to) < distance(image.pixelColor(x, y), from))
            return y;
    return -1;
}

} // namespace

class TestBackdrop : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void noBackdropPaintsNothing();
    void stretchesOverTheWholeWindow_data();
    void stretchesOverTheWholeWindow();
    void followsTheWindowsSize();
    void removedBackdropPaintsNothing();

private:
    std::unique_ptr<ScopedFakes> fakes;
};

void TestBackdrop::init()
{
    // Keeps the application running when cleanup closes the test window between tests.
    QApplication::setQuitOnLastWindowClosed(false);
    fakes = std::make_unique<ScopedFakes>();
}

void TestBackdrop::cleanup()
{
    BackdropWindow::closeIfOpen();
    // Deferred deletes run here, while the fakes still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    fakes.reset();
}

void TestBackdrop::noBackdropPaintsNothing()
{
    BackdropWindow &window = BackdropWindow::instance();
    const QImage image = shown(window);
    QCOMPARE(image.size(), QSize(400, 300));
    // The corners and centre must show the green background untouched.
    for (const QPoint p : {QPoint(0, 0), QPoint(200, 150), QPoint(399, 299), QPoint(10, 290)})
        QCOMPARE(at(image, p.x(), p.y()), green);
}

void TestBackdrop::stretchesOverTheWholeWindow_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QSize>("window");

    // 4 times wider and 6 times taller.
    QTest::newRow("100 x 50 on 400 x 300") << QSize(100, 50) << QSize(400, 300);
    // Shrunk to the window, not cropped.
    QTest::newRow("800 x 900 on 400 x 300") << QSize(800, 900) << QSize(400, 300);
    QTest::newRow("same size") << QSize(400, 300) << QSize(400, 300);
    // A picture that is wide and short drawn on a narrow, tall window shows that the aspect ratio
    // is not kept.
    QTest::newRow("wide picture on a tall window") << QSize(300, 20) << QSize(120, 360);
}

void TestBackdrop::stretchesOverTheWholeWindow()
{
    QFETCH(QSize, picture);
    QFETCH(QSize, window);
    BackdropWindow &w = BackdropWindow::instance();
    w.setWidth(window.width());
    w.setHeight(window.height());
    w.setBackdrop(quadrants(picture.width(), picture.height()));
    const QImage image = shown(w);
    QCOMPARE(image.size(), window);

    // The quadrant borders land in the middle of the window whatever the picture's shape.
    const int midX = window.width() / 2;
    const int midY = window.height() / 2;
    // midY / 2 is a quarter of the way down, inside the top quadrants. For 400 x 300 that is row
    // 75, and the red to blue edge should fall at column 200. The one-pixel tolerance allows for
    // blending where the scaled picture is smoothed.
    QVERIFY(std::abs(edgeAlongRow(image, midY / 2, red, blue) - midX) <= 1);
    QVERIFY(std::abs(edgeAlongRow(image, midY + midY / 2, yellow, white) - midX) <= 1);
    QVERIFY(std::abs(edgeAlongColumn(image, midX / 2, red, yellow) - midY) <= 1);
    QVERIFY(std::abs(edgeAlongColumn(image, midX + midX / 2, blue, white) - midY) <= 1);

    // Every corner of the window is covered by the picture's corner colour: nothing green left.
    QCOMPARE(at(image, 0, 0), red);
    QCOMPARE(at(image, window.width() - 1, 0), blue);
    QCOMPARE(at(image, 0, window.height() - 1), yellow);
    QCOMPARE(at(image, window.width() - 1, window.height() - 1), white);
    // The quadrant centres hold pure colour, away from any blended edge.
    QCOMPARE(at(image, midX / 2, midY / 2), red);
    QCOMPARE(at(image, midX + midX / 2, midY + midY / 2), white);
}

void TestBackdrop::followsTheWindowsSize()
{
    BackdropWindow &window = BackdropWindow::instance();
    window.setBackdrop(quadrants(100, 50));
    // At the default width of 400, the 100-pixel picture's middle lands at 200. After the resize
    // to 600 x 100, it should land at 300 across and 50 down.
    QVERIFY(std::abs(edgeAlongRow(shown(window), 10, red, blue) - 200) <= 1);
    window.setWidth(600);
    window.setHeight(100);
    const QImage image = shown(window);
    QVERIFY(std::abs(edgeAlongRow(image, 10, red, blue) - 300) <= 1);
    QVERIFY(std::abs(edgeAlongColumn(image, 10, red, yellow) - 50) <= 1);
    QCOMPARE(at(image, 599, 99), white);
}

void TestBackdrop::removedBackdropPaintsNothing()
{
    BackdropWindow &window = BackdropWindow::instance();
    window.setBackdrop(quadrants(100, 50));
    QCOMPARE(at(shown(window), 399, 299), white);
    // A null image clears the backdrop, so both corners the picture had covered fall back to
    // green.
    window.setBackdrop(QImage());
    const QImage image = shown(window);
    QCOMPARE(at(image, 0, 0), green);
    QCOMPARE(at(image, 399, 299), green);
}

// The moc include is needed because the Q_OBJECT class is declared in this .cpp.
QTEST_MAIN(TestBackdrop)
#include "tst_backdrop.moc"
