// The Generator command: the frame and its ten recipes, each an outer loop choosing a stroke
// colour and an inner loop plotting runs of points. Every real operation is done in double
// precision in the order written; the build keeps it from fusing multiply-adds.

#include "drawing/model/PatternWalk.h"

namespace {

using PatternRecipes::colour;
using PatternRecipes::trunc;

// One instance serves one run: the stroke components r, g, b change by draws and fades but reach c
// only through setC or fade, and the recipes plot the inherited point x, y in c or c1.
class GeneratorPattern : private PatternWalk
{
public:
    GeneratorPattern(PatternTarget &target, RandomSource &random) : PatternWalk(target, random) {}

    void run(std::int64_t penSize);

private:
    // Loops to 999 and to 99 whose iterations also add 1 to their counter run only every
    // second counter value.
    static constexpr int everySecondOf999 = 500;
    static constexpr int everySecondOf99 = 50;

    void plotC() { target.plot(x, y, c); }
    void plotC1() { target.plot(x, y, c1); }

    // Reads the base components, so recipes 1, 6 and 8 call baseColour themselves and run calls it
    // before recipe 9.
    void strokeFromBase()
    {
        r = trunc(draw() * double(r0));
        g = trunc(draw() * double(g0));
        b = trunc(draw() * double(b0));
    }
    void strokeFrom(double top)
    {
        // Leaves c alone: the new stroke shows only after the next setC or fade.
        r = trunc(draw() * top);
        g = trunc(draw() * top);
        b = trunc(draw() * top);
    }
    void setC() { c = colour(r, g, b); }
    void fade(double f)
    {
        // Truncation takes at least one unit each time: 200 × 0.99 gives 198, then 196; at 0.999
        // any component from 1 to 999 drops by exactly one.
        r = trunc(double(r) * f);
        g = trunc(double(g) * f);
        b = trunc(double(b) * f);
        setC();
    }
    void diagonalStep()
    {
        // Steps one pixel down and right; only a coordinate that reaches the edge is redrawn at
        // random, as x 119 does on a target 120 wide.
        x = x + 1;
        if (x >= target.width())
            x = trunc(w() * draw());
        y = y + 1;
        if (y >= target.height())
            y = trunc(h() * draw());
    }

    void recipe1();
    void recipe2();
    void recipe3();
    void recipe4();
    void trailTowardsCorner(bool strokeFromTheBase); // recipes 5 and 9
    void recipe6();
    void recipe7();
    void recipe8();
    void recipe10();

    std::int64_t r = 0;
    std::int64_t g = 0;
    std::int64_t b = 0;
    QRgb c = colour(0, 0, 0);
    QRgb c1 = colour(0, 0, 0);
};

void GeneratorPattern::run(std::int64_t penSize)
{
    // The undo copy comes first, so Undo removes the whole pattern; other pen sizes draw nothing.
    target.takeUndoCopy();
    switch (penSize) {
    case 1: recipe1(); break;
    case 2: recipe2(); break;
    case 3: recipe3(); break;
    case 4: recipe4(); break;
    case 5: trailTowardsCorner(false); break;
    case 6: recipe6(); break;
    case 7: recipe7(); break;
    case 8: recipe8(); break;
    case 9:
        baseColour();
        trailTowardsCorner(true);
        break;
    case 10: recipe10(); break;
    default: break;
    }
}

void GeneratorPattern::recipe1()
{
    baseColour();
    // 999 strokes of 50 passes each; the fade before each trio carries through the stroke until
    // strokeFromBase starts the next one.
    for (int outer = 1; outer <= 999; ++outer) {
        strokeFromBase();
        for (int inner = 0; inner < everySecondOf99; ++inner) {
            fade(0.99);
            randomPoint();
            crossStep();
            plotC();
            sineStep();
            plotC();
            sineStepBy(0.99);
            plotC();
        }
    }
}

void GeneratorPattern::recipe2()
{
    for (int outer = 0; outer < everySecondOf999; ++outer) {
        strokeFrom(255.0);
        for (int inner = 0; inner < everySecondOf99; ++inner) {
            c1 = spotColour();
            // c is the outer stroke, unfaded, on every pass; only c1 changes within the stroke.
            setC();
            randomPoint();
            plotC1();
            crossStep();
            plotC();
            sineStep();
            plotC();
            sineStepBy(0.99);
            plotC();
        }
    }
}

void GeneratorPattern::recipe3()
{
    for (int outer = 0; outer < everySecondOf999; ++outer) {
        strokeFrom(255.0);
        for (int inner = 0; inner < everySecondOf99; ++inner) {
            c1 = spotColour();
            randomPoint();
            plotC1();
            diagonalStep();
            // The fade is what sets c, so its first use already dims the fresh stroke by one step.
            fade(0.99);
            plotC();
        }
    }
}

void GeneratorPattern::recipe4()
{
    for (int outer = 0; outer < everySecondOf999; ++outer) {
        strokeFrom(255.0);
        for (int inner = 0; inner < everySecondOf99; ++inner) {
            c1 = spotColour();
            // setC does not restore the stroke: the three fades of each pass add up, so one stroke
            // is faded 150 times before the next draw.
            setC();
            randomPoint();
            plotC1();
            sineStep();
            plotC();
            for (int link = 0; link < 3; ++link) {
                fade(0.99);
                sineStep();
                plotC();
            }
        }
    }
}

// Recipe 9 draws its base colour first and its stroke from it; recipe 5 from 255. The first
// plot of each inner iteration keeps the colour of the plot before it.
void GeneratorPattern::trailTowardsCorner(bool strokeFromTheBase)
{
    for (int outer = 0; outer < everySecondOf999; ++outer) {
        randomPoint();
        if (strokeFromTheBase)
            strokeFromBase();
        else
            strokeFrom(255.0);
        // Each pass plots four times, so one stroke leaves 396 points and is faded 297 times.
        for (int inner = 1; inner <= 99; ++inner) {
            scaleBoth(0.99);
            plotC();
            for (int link = 0; link < 3; ++link) {
                fade(0.99);
                scaleBoth(0.99);
                plotC();
            }
        }
    }
}

void GeneratorPattern::recipe6()
{
    baseColour();
    for (int outer = 1; outer <= 999; ++outer) {
        strokeFromBase();
        randomPoint();
        setC();
        plotC();
        for (int inner = 1; inner <= 99; ++inner) {
            // Each fade lowers every component from 1 to 999 by one, so a stroke darkens one unit
            // per plot and ends 99 below its start, or at 0.
            fade(0.999);
            scaleBoth(0.999);
            plotC();
        }
    }
}

void GeneratorPattern::recipe7()
{
    for (int outer = 1; outer <= 999; ++outer) {
        strokeFrom(256.0);
        randomPoint();
        setC();
        plotC();
        for (int inner = 1; inner <= 99; ++inner) {
            fade(0.999);
            scaleBoth(0.7777777);
            plotC();
        }
    }
}

void GeneratorPattern::recipe8()
{
    baseColour();
    for (int outer = 1; outer <= 999; ++outer) {
        randomPoint();
        strokeFromBase();
        // Only this first plot of a stroke shows the drawn stroke; the inner loop's value is the
        // same on every pass.
        setC();
        plotC();
        for (int inner = 1; inner <= 99; ++inner) {
            // From the base colour, not the stroke: every inner plot has this one colour.
            r = trunc(double(r0) * 0.88888);
            g = trunc(double(g0) * 0.88888);
            b = trunc(double(b0) * 0.88888);
            setC();
            scaleBoth(0.888888);
            plotC();
        }
    }
}

void GeneratorPattern::recipe10()
{
    std::int64_t xe = 0;
    std::int64_t ye = 0;
    for (int outer = 0; outer < 50; ++outer) {
        xe = trunc(w() * draw());
        ye = trunc(h() * draw());
        strokeFrom(255.0);
        // k is an angle in radians, so consecutive points jump about the arc.
        for (std::int64_t k = 1; k <= 999; ++k) {
            // Since sin² + cos² = 1, every point before truncation lies on the quarter ellipse
            // with half-axes 0.99 × xe and 0.99 × ye; with xe 200 and k 1, x is trunc(198 × 0.841)
            // = 166.
            x = trunc((double(xe) * 0.99) * std::abs(std::sin(double(k))));
            y = trunc((double(ye) * 0.99) * std::abs(std::cos(double(k))));
            setC();
            plotC();
        }
    }
}

} // namespace

void PatternRecipes::runGenerator(PatternTarget &target, std::int64_t penSize, RandomSource &random)
{
    // A fresh object per call: c starts black, so the very first plot of recipes 5 and 9 is black.
    GeneratorPattern(target, random).run(penSize);
}
