/*
 * Checks PatternRecipes' Auto and Generator drawers and ImagePatternTarget. ImagePatternTarget
 * writes each plot into a surface picture, a drawing picture and an undo copy. Tests drive a
 * recipe with PrefixedRandom, which returns scripted draws first and then a seeded stream.
 * Pictures records every target call, so plot positions, colours, counts and the number of draws
 * can all be asserted. Plot writes the surface and the drawing, and plotWindowOnly writes the
 * surface alone. Expected values are worked through from chosen draws, with at() placing a
 * coordinate on a 1000-pixel side.
 */
#include "drawing/model/PatternRecipes.h"
#include "drawing/model/PatternTarget.h"
#include "platform/model/Random.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// What trunc yields for values with no int64 truncation, such as NaN, infinity or out-of-range
// values; plots there fall outside every picture.
constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
// The largest double below 1.0, the top of the draw range.
const double largestDraw = std::nextafter(1.0, 0.0);

enum class Command { Auto, Generator };

// Scripted draws first, then a seeded stream, so a whole run can start from known values.
class PrefixedRandom : public RandomSource
{
public:
    explicit PrefixedRandom(QList<double> first, std::uint64_t seed = 7) : first(first), rest(seed) {}
    double next() override
    {
        // count is raised first, so draw n returns first[n - 1]; once the list is used up the
        // seeded stream supplies the rest.
        ++count;
        return count <= first.size() ? first.at(count - 1) : rest.next();
    }
    // Counts every draw, scripted and seeded alike.
    qint64 drawn() const { return count; }

private:
    QList<double> first;
    SeededRandom rest;
    qint64 count = 0;
};

struct Event
{
    enum Kind { Undo, Plot, WindowOnly } kind = Undo;
    std::int64_t x = 0;
    std::int64_t y = 0;
    QRgb colour = 0;
};

// The drawing window's three pictures, white, and a target on them that records every call.
struct Pictures : public PatternTarget
{
    // undo starts green, so a test can see whether takeUndoCopy replaced it with the drawing.
    Pictures(int w, int h)
        : surface(w, h, QImage::Format_ARGB32_Premultiplied), drawing(w, h, QImage::Format_RGB32),
          undo(w, h, QImage::Format_RGB32), images(QSize(w, h), surface, drawing, undo)
    {
        surface.fill(Qt::white);
        drawing.fill(Qt::white);
        undo.fill(Qt::green);
    }
    std::int64_t width() const override { return images.width(); }
    std::int64_t height() const override { return images.height(); }
    void takeUndoCopy() override
    {
        // Recorded before being forwarded, so the event order matches the call order even when the
        // target ignores the point.
        events.push_back({Event::Undo});
        images.takeUndoCopy();
    }
    void plot(std::int64_t x, std::int64_t y, QRgb colour) override
    {
        events.push_back({Event::Plot, x, y, colour});
        images.plot(x, y, colour);
    }
    void plotWindowOnly(std::int64_t x, std::int64_t y, QRgb colour) override
    {
        events.push_back({Event::WindowOnly, x, y, colour});
        images.plotWindowOnly(x, y, colour);
    }
    // Only full plots; window-only plots and the undo copy are left out.
    std::vector<Event> plots() const
    {
        std::vector<Event> result;
        for (const Event &e : events)
            if (e.kind == Event::Plot)
                result.push_back(e);
        return result;
    }

    QImage surface;
    QImage drawing;
    QImage undo;
    ImagePatternTarget images;
    std::vector<Event> events;
};

void run(Command command, Pictures &pictures, std::int64_t penSize, RandomSource &random)
{
    if (command == Command::Auto)
        PatternRecipes::runAuto(pictures, penSize, random);
    else
        PatternRecipes::runGenerator(pictures, penSize, random);
}

QRgb grey(int v) { return qRgb(v, v, v); }

// A draw that puts a random coordinate at v on a side of 1000 pixels.
double at(int v) { return (v + 0.5) / 1000.0; }

// A half-open bounds check: e.g. x = w is outside.
bool inside(const Event &e, int w, int h) { return e.x >= 0 && e.y >= 0 && e.x < w && e.y < h; }

} // namespace

// Needed so Command and Event can be used as QTest data columns.
Q_DECLARE_METATYPE(Command)
Q_DECLARE_METATYPE(Event)

class TestPatterns : public QObject
{
    Q_OBJECT

private slots:
    void truncation_data();
    void truncation();
    void coloursGoThroughTheClamp();
    void plotSetsOnePixelEachPictureAgainstItsOwnSize();
    void plotWritesOtherFormats();
    void undoCopy();
    void penSizeOutsideDrawsNothing_data();
    void penSizeOutsideDrawsNothing();
    void everyRecipe_data();
    void everyRecipe();

    void autoChains_data();
    void autoChains();
    void autoRecipe1Iterations();
    void autoRecipe2ThirdPlot();
    void autoBlackBase_data();
    void autoBlackBase();
    void autoZeroOverZero_data();
    void autoZeroOverZero();
    void autoColourCorners();
    void autoRecipes9And10LeaveOneRandomPoint_data();
    void autoRecipes9And10LeaveOneRandomPoint();

    void generatorRecipe1Fades();
    void generatorRecipe2Chains();
    void generatorRecipe3_data();
    void generatorRecipe3();
    void generatorRecipe3FadesFrom254();
    void generatorTrailsToCorner_data();
    void generatorTrailsToCorner();
    void generatorRecipe6Diagonal();
    void generatorRecipe8Colour();
    void generatorRecipe10Arc();
};

void TestPatterns::truncation_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    QTest::newRow("2.7") << 2.7 << qint64(2);
    // Truncation is toward zero, so -0.5 gives 0 and -2.7 gives -2, not -3.
    QTest::newRow("-0.5") << -0.5 << qint64(0);
    QTest::newRow("-2.7") << -2.7 << qint64(-2);
    QTest::newRow("0 / 0") << std::nan("") << qint64(lowest);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(lowest);
    // 2^63 is one past the int64 maximum, so it has no value and maps to lowest like NaN.
    QTest::newRow("2^63") << 9223372036854775808.0 << qint64(lowest);
    QTest::newRow("-1e19") << -1e19 << qint64(lowest);
    // The largest double below 2^63 fits and must come back exactly.
    QTest::newRow("largest below 2^63") << 9223372036854774784.0 << qint64(9223372036854774784);
}

void TestPatterns::truncation()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(qint64(PatternRecipes::trunc(value)), expected);
}

void TestPatterns::coloursGoThroughTheClamp()
{
    // qRgb(256, ...) would wrap to 0.
    QCOMPARE(PatternRecipes::colour(256, 178, 0), qRgba(255, 178, 0, 255));
    // Each component is clamped on its own: -1 becomes 0 and 2^40 becomes 255, and alpha is always
    // 255.
    QCOMPARE(PatternRecipes::colour(-1, 1LL << 40, 254), qRgba(0, 255, 254, 255));
}

void TestPatterns::plotSetsOnePixelEachPictureAgainstItsOwnSize()
{
    QImage surface(20, 10, QImage::Format_ARGB32_Premultiplied);
    QImage drawing(10, 10, QImage::Format_RGB32);
    QImage undo(10, 10, QImage::Format_RGB32);
    surface.fill(Qt::white);
    drawing.fill(Qt::white);
    const QImage whiteSurface = surface.copy();
    const QImage whiteDrawing = drawing.copy();
    // The target size matches the 20x10 surface, while the drawing is only 10x10, so each
    // picture's bounds are checked separately.
    ImagePatternTarget target(QSize(20, 10), surface, drawing, undo);

    // Points far off: narrowed to 32 bits they would land on row or column 3.
    for (const auto &[x, y] : std::initializer_list<std::pair<std::int64_t, std::int64_t>>{
             {lowest, 0}, {0, lowest}, {(1LL << 32) + 3, 0}, {0, (1LL << 32) + 3}, {-1, 0}, {0, -1},
             {20, 0}, {0, 10}, {lowest, lowest}})
        target.plot(x, y, qRgb(255, 0, 0));
    QCOMPARE(surface, whiteSurface);
    QCOMPARE(drawing, whiteDrawing);

    // Inside the surface only.
    target.plot(15, 5, qRgb(255, 0, 0));
    QCOMPARE(surface.pixel(15, 5), qRgb(255, 0, 0));
    QCOMPARE(drawing, whiteDrawing);

    // Exactly one pixel in each, replaced.
    target.plot(3, 4, qRgb(1, 2, 3));
    target.plot(3, 4, qRgb(9, 8, 7));
    QImage expected = whiteDrawing.copy();
    expected.setPixel(3, 4, qRgb(9, 8, 7));
    QCOMPARE(drawing, expected);
    QCOMPARE(surface.pixel(3, 4), qRgb(9, 8, 7));

    // Window-only plots reach the surface and leave the drawing as it was.
    target.plotWindowOnly(6, 6, qRgb(0, 0, 255));
    QCOMPARE(surface.pixel(6, 6), qRgb(0, 0, 255));
    QCOMPARE(drawing, expected);
}

void TestPatterns::plotWritesOtherFormats()
{
    QImage surface(4, 4, QImage::Format_RGB888);
    QImage drawing(4, 4, QImage::Format_RGB16);
    QImage undo(4, 4, QImage::Format_RGB16);
    surface.fill(Qt::white);
    drawing.fill(Qt::white);
    ImagePatternTarget target(QSize(4, 4), surface, drawing, undo);
    target.plot(2, 1, qRgb(255, 0, 0));
    // x = 9 lies outside the 4x4 pictures and must change nothing.
    target.plot(9, 1, qRgb(255, 0, 0));
    QCOMPARE(surface.pixel(2, 1), qRgb(255, 0, 0));
    QCOMPARE(drawing.pixel(2, 1), qRgb(255, 0, 0));
    // The neighbouring pixel stays white, so a 16-bit drawing gets exactly one pixel.
    QCOMPARE(drawing.pixel(3, 1), qRgb(255, 255, 255));
}

void TestPatterns::undoCopy()
{
    QImage surface(10, 10, QImage::Format_ARGB32_Premultiplied);
    QImage drawing(10, 10, QImage::Format_RGB32);
    QImage same(10, 10, QImage::Format_RGB32);
    QImage larger(20, 20, QImage::Format_RGB32);
    drawing.fill(Qt::white);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 5; ++x)
            drawing.setPixel(x, y, qRgb(255, 0, 0));
    same.fill(Qt::green);
    larger.fill(Qt::green);

    ImagePatternTarget(QSize(10, 10), surface, drawing, same).takeUndoCopy();
    // With equal sizes the copy is pixel for pixel.
    QCOMPARE(same, drawing);

    // Sizes that differ: the whole drawing scaled into the whole copy.
    ImagePatternTarget(QSize(10, 10), surface, drawing, larger).takeUndoCopy();
    // The red columns 0 to 4 of 10 scale to columns 0 to 9 of 20, so column 10 is the first white
    // one.
    QCOMPARE(larger.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(larger.pixel(9, 19), qRgb(255, 0, 0));
    QCOMPARE(larger.pixel(10, 0), qRgb(255, 255, 255));
    QCOMPARE(larger.pixel(19, 19), qRgb(255, 255, 255));
}

void TestPatterns::penSizeOutsideDrawsNothing_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<qint64>("penSize");
    QTest::addColumn<qint64>("draws");
    // Pen sizes 0, 11 and -1 lie outside 1 to 10. Auto still takes its 5 opening draws before
    // giving up, while Generator takes none.
    for (const qint64 size : {0, 11, -1}) {
        QTest::addRow("Auto %lld", size) << Command::Auto << size << qint64(5);
        QTest::addRow("Generator %lld", size) << Command::Generator << size << qint64(0);
    }
}

void TestPatterns::penSizeOutsideDrawsNothing()
{
    QFETCH(Command, command);
    QFETCH(qint64, penSize);
    QFETCH(qint64, draws);
    Pictures pictures(50, 40);
    pictures.drawing.setPixel(7, 7, qRgb(10, 20, 30));
    const QImage surface = pictures.surface.copy();
    const QImage drawing = pictures.drawing.copy();
    PrefixedRandom random({});
    run(command, pictures, penSize, random);

    // Only the undo copy: the copy Undo held before is replaced by the unchanged drawing.
    QCOMPARE(pictures.events.size(), size_t(1));
    QCOMPARE(pictures.events[0].kind, Event::Undo);
    QCOMPARE(random.drawn(), draws);
    QCOMPARE(pictures.surface, surface);
    QCOMPARE(pictures.drawing, drawing);
    QCOMPARE(pictures.undo, drawing);
}

void TestPatterns::everyRecipe_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<qint64>("penSize");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("plots");
    QTest::addColumn<int>("windowOnly");
    QTest::addColumn<qint64>("draws"); // -1 where the draws vary

    struct Row
    {
        int plots;
        int windowOnly;
        qint64 draws;
    };
    // Per Auto recipe 1 to 10: plots, window-only plots and draws. Each total includes the 5
    // opening draws, as the out-of-range case shows, e.g. 50005 = 5 + 50000.
    const Row autoRows[] = {{40000, 0, 50005}, {30000, 0, 90005}, {20000, 10000, 90005},
                            {30000, 0, 50005}, {20000, 0, 50005}, {60000, 0, 50005},
                            {20000, 0, 20011}, {60000, 0, 20008}, {50000, 0, 20011},
                            {70000, 0, 20011}};
    // The Generator expressions are outer × (outer draws + inner × inner draws). Recipe 2 gives
    // 500 × (3 + 50 × 5) = 126500 draws, and its 100000 plots are 500 outer iterations of 50
    // groups of 4. Recipe 3's draws vary and are not checked.
    const Row generatorRows[] = {{149850, 0, 3 + 999 * (3 + 50 * 2)}, {100000, 0, 500 * (3 + 50 * 5)},
                                 {50000, 0, -1}, {125000, 0, 500 * (3 + 50 * 5)},
                                 {198000, 0, 500 * 5}, {99900, 0, 3 + 999 * 5},
                                 {99900, 0, 999 * 5}, {99900, 0, 3 + 999 * 5},
                                 {198000, 0, 3 + 500 * 5}, {49950, 0, 50 * 5}};
    // One square and one odd non-square size take the same expected counts, so counts must not
    // depend on picture size.
    for (const QSize size : {QSize(300, 300), QSize(97, 41)}) {
        for (int n = 1; n <= 10; ++n) {
            const Row a = autoRows[n - 1];
            QTest::addRow("Auto %d %dx%d", n, size.width(), size.height())
                << Command::Auto << qint64(n) << size.width() << size.height() << a.plots
                << a.windowOnly << a.draws;
            const Row g = generatorRows[n - 1];
            QTest::addRow("Generator %d %dx%d", n, size.width(), size.height())
                << Command::Generator << qint64(n) << size.width() << size.height() << g.plots
                << g.windowOnly << g.draws;
        }
    }
}

// Counts, bounds, what lands in the pictures, and the same seed giving the same pictures.
void TestPatterns::everyRecipe()
{
    QFETCH(Command, command);
    QFETCH(qint64, penSize);
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, plots);
    QFETCH(int, windowOnly);
    QFETCH(qint64, draws);

    Pictures pictures(width, height);
    pictures.drawing.setPixel(1, 1, qRgb(10, 20, 30));
    const QImage before = pictures.drawing.copy();
    PrefixedRandom random({}, 1234);
    run(command, pictures, penSize, random);

    QCOMPARE(pictures.events.front().kind, Event::Undo);
    // The undo copy is the drawing as it was before the run.
    QCOMPARE(pictures.undo, before);
    int plotCount = 0;
    int windowCount = 0;
    // Replaying the recorded events onto fresh pictures must reproduce the real ones, so the
    // target writes nothing beyond the in-bounds points it was given.
    QImage replayDrawing = before.copy();
    QImage replaySurface(width, height, QImage::Format_ARGB32_Premultiplied);
    replaySurface.fill(Qt::white);
    for (size_t i = 1; i < pictures.events.size(); ++i) {
        const Event &e = pictures.events[i];
        QVERIFY(e.kind != Event::Undo);
        (e.kind == Event::Plot ? plotCount : windowCount) += 1;
        QCOMPARE(qAlpha(e.colour), 255);
        if (inside(e, width, height)) {
            replaySurface.setPixel(int(e.x), int(e.y), e.colour);
            if (e.kind == Event::Plot)
                replayDrawing.setPixel(int(e.x), int(e.y), e.colour);
        } else {
            // Only Auto's recipe 3 leaves the picture, through 0 ÷ 0.
            QVERIFY2(command == Command::Auto && penSize == 3 && (e.x == lowest || e.y == lowest),
                     qPrintable(QStringLiteral("plot at %1, %2").arg(e.x).arg(e.y)));
        }
    }
    QCOMPARE(plotCount, plots);
    QCOMPARE(windowCount, windowOnly);
    // A negative expected draw count means the count varies and is not checked.
    if (draws >= 0)
        QCOMPARE(random.drawn(), draws);
    QCOMPARE(pictures.drawing, replayDrawing);
    QCOMPARE(pictures.surface, replaySurface);

    // A second run with the same seed must draw the same pictures.
    Pictures again(width, height);
    again.drawing.setPixel(1, 1, qRgb(10, 20, 30));
    PrefixedRandom sameSeed({}, 1234);
    run(command, again, penSize, sameSeed);
    QCOMPARE(again.drawing, pictures.drawing);
    QCOMPARE(again.surface, pictures.surface);
}

void TestPatterns::autoChains_data()
{
    QTest::addColumn<qint64>("penSize");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QList<QPoint>>("chain");
    // Each row gives a pen size, the random start point and the first plots of its chain, e.g.
    // (500, 300) stepping to (499, 299) and then (498, 298).
    QTest::newRow("4") << qint64(4) << QPoint(500, 300) << QList<QPoint>{{499, 299}, {498, 298}};
    QTest::newRow("5") << qint64(5) << QPoint(299, 150) << QList<QPoint>{{296, 148}};
    QTest::newRow("7") << qint64(7) << QPoint(299, 150) << QList<QPoint>{{296, 148}};
    const QList<QPoint> links{{297, 198}, {291, 194}, {279, 186}, {257, 171}, {218, 145}};
    QTest::newRow("6") << qint64(6) << QPoint(300, 200) << links;
    QTest::newRow("8") << qint64(8) << QPoint(300, 200) << links;
    QTest::newRow("9") << qint64(9) << QPoint(299, 299)
                       << QList<QPoint>{{299, 299}, {269, 269}, {269, 242}, {242, 242}};
    QTest::newRow("10") << qint64(10) << QPoint(100, 50)
                        << QList<QPoint>{{100, 50}, {90, 45}, {90, 40}, {81, 40}, {81, 32}, {64, 32}};
}

// The first iteration's chain walks from the start point towards the corner.
void TestPatterns::autoChains()
{
    QFETCH(qint64, penSize);
    QFETCH(QPoint, start);
    QFETCH(QList<QPoint>, chain);
    Pictures pictures(1000, 1000);
    // at() turns the start point into its two draws, followed by three draws of 0.5 and three of
    // 0.25.
    PrefixedRandom random({at(start.x()), at(start.y()), 0.5, 0.5, 0.5, 0.25, 0.25, 0.25});
    PatternRecipes::runAuto(pictures, penSize, random);
    const std::vector<Event> plots = pictures.plots();
    for (int i = 0; i < chain.size(); ++i)
        QCOMPARE(QPoint(int(plots[i].x), int(plots[i].y)), chain[i]);
    if (penSize == 4) {
        // Base 128 from the draws of 0.5, shade 32 from the draws of 0.25.
        QCOMPARE(plots[0].colour, grey(128));
        QCOMPARE(plots[1].colour, grey(32));
    }
}

void TestPatterns::autoRecipe1Iterations()
{
    Pictures pictures(300, 200);
    // The base (128, 192, 64) is 256 times the scripted draws 0.5, 0.75 and 0.25.
    PrefixedRandom random({0.1, 0.2, 0.5, 0.75, 0.25});
    PatternRecipes::runAuto(pictures, 1, random);
    const std::vector<Event> plots = pictures.plots();
    QCOMPARE(plots.size(), size_t(40000));
    // Plots come in groups of 4: a base plot, then three chain plots moving up and left in one
    // colour darker than the base in every component.
    for (size_t i = 0; i < plots.size(); i += 4) {
        QCOMPARE(plots[i].colour, qRgb(128, 192, 64));
        for (size_t j = i + 1; j < i + 4; ++j) {
            QVERIFY(plots[j].x <= plots[j - 1].x && plots[j].y <= plots[j - 1].y);
            QCOMPARE(plots[j].colour, plots[i + 1].colour);
            QVERIFY(qRed(plots[j].colour) < 128 && qGreen(plots[j].colour) < 192
                    && qBlue(plots[j].colour) < 64);
        }
    }
}

void TestPatterns::autoRecipe2ThirdPlot()
{
    Pictures pictures(300, 210);
    PrefixedRandom random({});
    PatternRecipes::runAuto(pictures, 2, random);
    const std::vector<Event> plots = pictures.plots();
    // Every third plot stays within 200 × 140, two thirds of each side of the 300 × 210 picture.
    for (size_t i = 2; i < plots.size(); i += 3)
        QVERIFY(plots[i].x < 200 && plots[i].y < 140);
}

void TestPatterns::autoBlackBase_data()
{
    QTest::addColumn<qint64>("penSize");
    for (const qint64 n : {1, 2, 3})
        QTest::addRow("%lld", n) << n;
}

void TestPatterns::autoBlackBase()
{
    QFETCH(qint64, penSize);
    Pictures pictures(100, 100);
    // Colour draws of 0.0 give a black base, and every plot of recipes 1 to 3, window-only ones
    // included, stays black.
    PrefixedRandom random({0.3, 0.7, 0.0, 0.0, 0.0});
    PatternRecipes::runAuto(pictures, penSize, random);
    for (const Event &e : pictures.events)
        if (e.kind != Event::Undo)
            QCOMPARE(e.colour, grey(0));
}

void TestPatterns::autoZeroOverZero_data()
{
    QTest::addColumn<QList<double>>("iterationDraws");
    QTest::addColumn<QList<Event>>("expected");
    const QRgb shade = grey(32);
    const QRgb base = grey(128);
    // Random point (50, 0): x becomes 0, then 0 ÷ 0 sends y off the picture; the last
    // quotient is then draw 9 itself.
    QTest::newRow("row 0") << QList<double>{0.25, 0.25, 0.25, 0.5, 0.0, 0.6, 0.7, 0.8, 0.25}
                           << QList<Event>{{Event::WindowOnly, 50, 0, shade},
                                           {Event::Plot, 0, lowest, base},
                                           {Event::Plot, 0, 25, shade}};
    // Random point (0, 0): x goes off first; step 5's quotient is then draw 7 itself.
    QTest::newRow("corner") << QList<double>{0.25, 0.25, 0.25, 0.0, 0.0, 0.6, 0.75, 0.8, 0.25}
                            << QList<Event>{{Event::WindowOnly, 0, 0, shade},
                                            {Event::Plot, lowest, 75, base}};
}

void TestPatterns::autoZeroOverZero()
{
    QFETCH(QList<double>, iterationDraws);
    QFETCH(QList<Event>, expected);
    Pictures pictures(100, 100);
    // Five draws of 0.5 come before each row's iteration draws.
    PrefixedRandom random(QList<double>{0.5, 0.5, 0.5, 0.5, 0.5} + iterationDraws);
    PatternRecipes::runAuto(pictures, 3, random);
    for (int i = 0; i < expected.size(); ++i) {
        // Index + 1 skips the undo event, which always comes first.
        const Event &e = pictures.events[size_t(i) + 1];
        QCOMPARE(e.kind, expected[i].kind);
        QCOMPARE(e.x, expected[i].x);
        QCOMPARE(e.y, expected[i].y);
        QCOMPARE(e.colour, expected[i].colour);
    }
}

// A light component of 256 is clamped to 255, never wrapped; mid components reach 178 only
// from the two largest draws; a spot component never reaches 255.
void TestPatterns::autoColourCorners()
{
    // The next two doubles below largestDraw, so recipe 8's components come out 178, 178 and 177.
    const double second = std::nextafter(largestDraw, 0.0);
    const double third = std::nextafter(second, 0.0);
    {
        Pictures pictures(100, 100);
        PrefixedRandom random({0.5, 0.5, 0.5, 0.5, 0.5, largestDraw, largestDraw, largestDraw,
                               largestDraw, largestDraw, largestDraw});
        PatternRecipes::runAuto(pictures, 7, random);
        const std::vector<Event> plots = pictures.plots();
        QCOMPARE(plots[0].colour, grey(254)); // chain: spot colour
        QCOMPARE(plots[1].colour, qRgba(255, 255, 255, 255)); // random point: light colour
    }
    {
        Pictures pictures(100, 100);
        PrefixedRandom random({0.5, 0.5, 0.5, 0.5, 0.5, largestDraw, second, third});
        PatternRecipes::runAuto(pictures, 8, random);
        for (const Event &e : pictures.plots())
            QCOMPARE(e.colour, qRgb(178, 178, 177));
    }
}

void TestPatterns::autoRecipes9And10LeaveOneRandomPoint_data()
{
    QTest::addColumn<qint64>("penSize");
    QTest::newRow("9") << qint64(9);
    QTest::newRow("10") << qint64(10);
}

void TestPatterns::autoRecipes9And10LeaveOneRandomPoint()
{
    QFETCH(qint64, penSize);
    Pictures pictures(300, 300);
    // After the five opening draws, six distinct draws give the chain and the random point
    // different colours.
    PrefixedRandom random({0.5, 0.5, 0.5, 0.5, 0.5, 0.2, 0.3, 0.4, 0.6, 0.7, 0.8});
    PatternRecipes::runAuto(pictures, penSize, random);
    const std::vector<Event> plots = pictures.plots();
    const QRgb chain = plots.front().colour;
    const QRgb randomPoint = plots.back().colour;
    QVERIFY(chain != randomPoint);
    for (const Event &e : plots)
        QVERIFY(e.colour == chain || e.colour == randomPoint);
    int left = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            left += pictures.drawing.pixel(x, y) == randomPoint;
    // Exactly one pixel of the random point's colour remains, at the last plot's position.
    QCOMPARE(left, 1);
    QCOMPARE(pictures.drawing.pixel(int(plots.back().x), int(plots.back().y)), randomPoint);
}

// A base component of 0 or 1 is 0 in every plot; the first chain is one fade below the stroke.
void TestPatterns::generatorRecipe1Fades()
{
    Pictures pictures(300, 300);
    // Base (0, 1, 230); stroke draws give (0, 0, trunc(0.5 · 230) = 115), first plotted 113.
    PrefixedRandom random({0.0, 1.5 / 256, 0.9, 0.3, 0.6, 0.5});
    PatternRecipes::runGenerator(pictures, 1, random);
    const std::vector<Event> plots = pictures.plots();
    QCOMPARE(plots[0].colour, qRgb(0, 0, 113));
    // Red and green stay 0 through every fade, since their base components were 0 and 1.
    for (const Event &e : plots)
        QVERIFY(qRed(e.colour) == 0 && qGreen(e.colour) == 0);
}

void TestPatterns::generatorRecipe2Chains()
{
    Pictures pictures(300, 300);
    PrefixedRandom random({});
    PatternRecipes::runGenerator(pictures, 2, random);
    const std::vector<Event> plots = pictures.plots();
    int rowZero = 0;
    // Groups of 4 per inner iteration: a spot plot followed by three stroke plots.
    for (size_t i = 0; i < plots.size(); i += 4) {
        const Event &spot = plots[i];
        QVERIFY(qRed(spot.colour) < 255 && qGreen(spot.colour) < 255 && qBlue(spot.colour) < 255);
        QCOMPARE(plots[i + 2].colour, plots[i + 1].colour);
        QCOMPARE(plots[i + 3].colour, plots[i + 1].colour);
        if (i % 200 != 0) // one stroke colour for the whole outer iteration
            QCOMPARE(plots[i + 1].colour, plots[i - 3].colour);
        for (size_t j = i + 1; j < i + 4; ++j) {
            // A spot on row 0 sends its whole chain to (0, 0); a spot in column 0 keeps the chain
            // in column 0.
            if (spot.y == 0)
                QVERIFY(plots[j].x == 0 && plots[j].y == 0);
            if (spot.x == 0)
                QCOMPARE(plots[j].x, std::int64_t(0));
        }
        rowZero += spot.y == 0;
    }
    // Guards that the default seed actually produced a spot on row 0, so the checks above were
    // exercised.
    QVERIFY(rowZero > 0);
}

void TestPatterns::generatorRecipe3_data()
{
    QTest::addColumn<QList<double>>("draws");
    QTest::addColumn<QPoint>("spot");
    QTest::addColumn<QPoint>("second");
    const QList<double> colours{0.5, 0.5, 0.5, 0.1, 0.1, 0.1};
    // On 300 × 300, draws 0.5 and 0.25 put the spot at (150, 75), and the next plot goes one step
    // to (151, 76). On the last column, an extra draw restarts x at 0.1 × 300 = 30, and the last
    // row does the same for y with 0.2 × 300 = 60.
    QTest::newRow("inside") << colours + QList<double>{0.5, 0.25} << QPoint(150, 75) << QPoint(151, 76);
    QTest::newRow("last column") << colours + QList<double>{0.999, 0.5, 0.1} << QPoint(299, 150)
                                 << QPoint(30, 151);
    QTest::newRow("last row") << colours + QList<double>{0.5, 0.999, 0.2} << QPoint(150, 299)
                              << QPoint(151, 60);
    QTest::newRow("corner") << colours + QList<double>{0.999, 0.999, 0.1, 0.2} << QPoint(299, 299)
                            << QPoint(30, 60);
}

void TestPatterns::generatorRecipe3()
{
    QFETCH(QList<double>, draws);
    QFETCH(QPoint, spot);
    QFETCH(QPoint, second);
    Pictures pictures(300, 300);
    PrefixedRandom random(draws);
    PatternRecipes::runGenerator(pictures, 3, random);
    const std::vector<Event> plots = pictures.plots();
    QCOMPARE(QPoint(int(plots[0].x), int(plots[0].y)), spot);
    // The spot's grey is trunc(0.1 × 256) = 25, from the three draws of 0.1.
    QCOMPARE(plots[0].colour, grey(25));
    QCOMPARE(QPoint(int(plots[1].x), int(plots[1].y)), second);
    QCOMPARE(plots[1].colour, grey(125)); // 127 faded once
}

// Every draw 0.999: a stroke of 254 fades once per inner iteration, down to 136 by the 50th.
void TestPatterns::generatorRecipe3FadesFrom254()
{
    Pictures pictures(300, 300);
    ScriptedRandom random({0.999});
    PatternRecipes::runGenerator(pictures, 3, random);
    const std::vector<Event> plots = pictures.plots();
    QCOMPARE(plots[0].colour, grey(254));
    QCOMPARE(plots[1].colour, grey(251));
    QCOMPARE(plots[99].colour, grey(136));
    QCOMPARE(plots[101].colour, grey(251)); // the next outer iteration starts again
}

void TestPatterns::generatorTrailsToCorner_data()
{
    QTest::addColumn<qint64>("penSize");
    for (const qint64 n : {5, 7, 8, 9})
        QTest::addRow("%lld", n) << n;
}

// Recipes 5 and 9: the first plot of the run is black and every inner iteration starts in the
// colour of the plot before it; every trail reaches the corner, whose pixel has the last
// plot's colour.
void TestPatterns::generatorTrailsToCorner()
{
    QFETCH(qint64, penSize);
    Pictures pictures(300, 300);
    PrefixedRandom random({0.6, 0.7, 0.8});
    PatternRecipes::runGenerator(pictures, penSize, random);
    const std::vector<Event> plots = pictures.plots();
    // A trail is 396 plots for recipes 5 and 9 and 100 for 7 and 8, and the last plot of each
    // trail is at (0, 0).
    const size_t trail = (penSize == 5 || penSize == 9) ? 396 : 100;
    for (size_t i = trail - 1; i < plots.size(); i += trail)
        QVERIFY(plots[i].x == 0 && plots[i].y == 0);
    QCOMPARE(pictures.drawing.pixel(0, 0), plots.back().colour);
    if (trail == 396) {
        QCOMPARE(plots[0].colour, grey(0));
        QCOMPARE(plots.back().colour, grey(0));
        // Every fourth plot from the fourth on keeps the colour of the plot before it.
        for (size_t i = 4; i < plots.size(); i += 4)
            QCOMPARE(plots[i].colour, plots[i - 1].colour);
    }
}

// Within 1 to 1000, shrinking and fading by 0.999 both take off exactly one.
void TestPatterns::generatorRecipe6Diagonal()
{
    Pictures pictures(300, 300);
    PrefixedRandom random({});
    PatternRecipes::runGenerator(pictures, 6, random);
    const std::vector<Event> plots = pictures.plots();
    // One step down, clamped at 0.
    const auto down = [](std::int64_t v) { return std::max<std::int64_t>(v - 1, 0); };
    for (size_t i = 0; i < plots.size(); ++i) {
        // The first plot of each 100 starts a new diagonal and has no predecessor to compare.
        if (i % 100 == 0)
            continue;
        const Event &a = plots[i - 1];
        const Event &b = plots[i];
        QCOMPARE(b.x, down(a.x));
        QCOMPARE(b.y, down(a.y));
        QCOMPARE(qRed(b.colour), int(down(qRed(a.colour))));
        QCOMPARE(qGreen(b.colour), int(down(qGreen(a.colour))));
        QCOMPARE(qBlue(b.colour), int(down(qBlue(a.colour))));
    }
}

void TestPatterns::generatorRecipe8Colour()
{
    Pictures pictures(300, 300);
    PrefixedRandom random({0.999, 1.5 / 256, 0.5});
    PatternRecipes::runGenerator(pictures, 8, random);
    const std::vector<Event> plots = pictures.plots();
    int inner = 0;
    for (size_t i = 0; i < plots.size(); ++i) {
        if (i % 100 == 0)
            continue;
        QCOMPARE(plots[i].colour, qRgb(226, 0, 113));
        ++inner;
    }
    // 98901 = 99900 - 999, i.e. 999 outer iterations of 100 plots, each skipping its first plot.
    QCOMPARE(inner, 98901);
}

void TestPatterns::generatorRecipe10Arc()
{
    Pictures pictures(300, 200);
    // Extent (150, 0), stroke (127, 25, 229).
    PrefixedRandom random({0.5, 0.0, 0.5, 0.1, 0.9});
    PatternRecipes::runGenerator(pictures, 10, random);
    const std::vector<Event> plots = pictures.plots();
    // 150 × 0.99 = 148.5, and 148.5 × sin 1 ≈ 124.96, which truncates to 124.
    QCOMPARE(plots[0].x, PatternRecipes::trunc((150 * 0.99) * std::sin(1.0)));
    QCOMPARE(plots[0].x, std::int64_t(124));
    for (size_t i = 0; i < 999; ++i) {
        QCOMPARE(plots[i].y, std::int64_t(0));
        QCOMPARE(plots[i].colour, qRgb(127, 25, 229));
        // 148 is trunc(148.5), the arc's largest reach.
        QVERIFY(plots[i].x >= 0 && plots[i].x <= 148);
    }
    // Plot 999 begins the next arc, which takes a new colour.
    QVERIFY(plots[999].colour != plots[998].colour);
}

QTEST_GUILESS_MAIN(TestPatterns)
#include "tst_patterns.moc"
