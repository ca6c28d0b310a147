// The Auto command: the frame and its ten recipes. Every real operation is done in double
// precision in the order written; the build keeps it from fusing multiply-adds.

#include "drawing/model/PatternWalk.h"

namespace {

using PatternRecipes::colour;
using PatternRecipes::trunc;

// One instance serves one run: run takes the undo copy, then the recipe for the pen size moves the
// inherited point x, y and plots it in the colours held below.
class AutoPattern : private PatternWalk
{
public:
    AutoPattern(PatternTarget &target, RandomSource &random) : PatternWalk(target, random) {}

    void run(std::int64_t penSize);

private:
    // Runs body 10,000 times: the counter steps by two and stops past 19,999.
    template <typename Body>
    static void iterate(Body body)
    {
        for (std::int64_t counter = 1; counter <= 19999; ++counter) {
            // The second increment means the loop's check sees only the odd counters 1, 3, ...,
            // 19999, so the body runs once per pair.
            ++counter;
            body();
        }
    }

    void plot(QRgb c) { target.plot(x, y, c); }

    void scaleX(double f) { x = trunc(double(x) * f); }
    void scaleY(double f) { y = trunc(double(y) * f); }

    // Each component from its own draw, red first, then green, then blue.
    QRgb shade()
    {
        // Scales the base components, so a draw of 0.5 on a base red of 200 gives red 100.
        const std::int64_t r = trunc(double(r0) * draw());
        const std::int64_t g = trunc(double(g0) * draw());
        const std::int64_t b = trunc(double(b0) * draw());
        return colour(r, g, b);
    }
    QRgb midColour()
    {
        // A draw of 0.5 gives 45 + 88 = 133 for a component.
        const std::int64_t r = trunc((draw() * 90.0) + 88.0);
        const std::int64_t g = trunc((draw() * 90.0) + 88.0);
        const std::int64_t b = trunc((draw() * 90.0) + 88.0);
        return colour(r, g, b);
    }
    // Reaches 256 for the largest draw; the colour function clamps it.
    QRgb lightColour()
    {
        const std::int64_t r = trunc((draw() * 128.0) + 128.0);
        const std::int64_t g = trunc((draw() * 128.0) + 128.0);
        const std::int64_t b = trunc((draw() * 128.0) + 128.0);
        return colour(r, g, b);
    }
    void baseAndShade()
    {
        // Recipes 1 to 5 call this at the top of every pass, so each pass plots in its own shade
        // of the base colour.
        colour1 = colour(r0, g0, b0);
        colour2 = shade();
    }

    void recipe1();
    void recipe2();
    void recipe3();
    void recipe4();
    void recipe5();
    void recipe6();
    void recipe7();
    void recipe8();
    void recipe9();
    void recipe10();
    void fiveLinks();

    QRgb colour1 = colour(0, 0, 0);
    QRgb colour2 = colour(0, 0, 0);
};

void AutoPattern::run(std::int64_t penSize)
{
    // The undo copy comes first, so Undo removes the whole pattern; a pen size outside 1 to 10
    // draws nothing after it.
    target.takeUndoCopy();
    randomPoint();
    baseColour();
    switch (penSize) {
    case 1: recipe1(); break;
    case 2: recipe2(); break;
    case 3: recipe3(); break;
    case 4: recipe4(); break;
    case 5: recipe5(); break;
    case 6: recipe6(); break;
    case 7: recipe7(); break;
    case 8: recipe8(); break;
    case 9: recipe9(); break;
    case 10: recipe10(); break;
    default: break;
    }
}

void AutoPattern::recipe1()
{
    iterate([this] {
        // Four plots per pass, so 40,000 per run.
        baseAndShade();
        randomPoint();
        plot(colour1);
        crossStep();
        plot(colour2);
        sineStep();
        plot(colour2);
        sineStepBy(0.99);
        plot(colour2);
    });
}

void AutoPattern::recipe2()
{
    iterate([this] {
        baseAndShade();
        randomPoint();
        plot(colour2);
        // Halfway towards a random point: with w() 300, a draw of 0.5 and x 100, x becomes 125.
        x = trunc(((w() * draw()) + double(x)) * 0.5);
        y = trunc(((h() * draw()) + double(y)) * 0.5);
        plot(colour1);
        // Dividing by 3 instead of averaging pulls the point towards the origin: x 125 and a draw
        // of 0.4 give (120 + 125) / 3, truncated to 81.
        x = trunc(((w() * draw()) + double(x)) / 3.0);
        y = trunc(((h() * draw()) + double(y)) / 3.0);
        plot(colour2);
    });
}

// The denominators are integer sums of the coordinates; 0 ÷ 0 makes a coordinate the lowest
// 64-bit value, whose plot falls off both pictures. At most one coordinate holds it at a
// time, so no sum leaves the 64-bit range.
void AutoPattern::recipe3()
{
    iterate([this] {
        baseAndShade();
        randomPoint();
        target.plotWindowOnly(x, y, colour2);
        // Each line reads the coordinate just computed: y 10, x 30 and a draw of 0.5 give q = 5 /
        // 40 = 0.125.
        double q = (double(y) * draw()) / double(y + x);
        x = trunc(w() * q);
        q = (double(x) * draw()) / double(x + y);
        y = trunc(h() * q);
        plot(colour1);
        q = (double(x) * draw()) / double(y + x);
        x = trunc(w() * q);
        q = (draw() * double(y)) / double(y + x);
        y = trunc(h() * q);
        plot(colour2);
    });
}

void AutoPattern::recipe4()
{
    iterate([this] {
        baseAndShade();
        // There is no randomPoint before this, so the scaling starts from the previous pass's
        // random point, or on the first pass from the one run chose.
        scaleBoth(0.999);
        plot(colour1);
        scaleBoth(0.999);
        plot(colour2);
        randomPoint();
        plot(colour2);
    });
}

void AutoPattern::recipe5()
{
    iterate([this] {
        baseAndShade();
        scaleBoth(0.99);
        plot(colour1);
        randomPoint();
        plot(colour2);
    });
}

void AutoPattern::fiveLinks()
{
    for (const double f : {0.99, 0.98, 0.961, 0.923, 0.851}) {
        scaleBoth(f);
        plot(colour2);
    }
}

void AutoPattern::recipe6()
{
    iterate([this] {
        // Only colour2 is set; colour1 goes unused in this recipe.
        colour2 = midColour();
        fiveLinks();
        randomPoint();
        plot(colour2);
    });
}

void AutoPattern::recipe7()
{
    // Both colours are chosen once before the loop, so the whole pattern uses just these two.
    colour2 = lightColour();
    colour1 = spotColour();
    iterate([this] {
        scaleBoth(0.99);
        plot(colour1);
        randomPoint();
        plot(colour2);
    });
}

void AutoPattern::recipe8()
{
    colour2 = midColour();
    iterate([this] {
        fiveLinks();
        randomPoint();
        plot(colour2);
    });
}

void AutoPattern::recipe9()
{
    colour2 = lightColour();
    colour1 = spotColour();
    iterate([this] {
        // The pass starts from the previous pass's random point, then scales x and y together, y
        // alone and x alone.
        plot(colour1);
        scaleBoth(0.9);
        plot(colour1);
        scaleY(0.9);
        plot(colour1);
        scaleX(0.9);
        plot(colour1);
        randomPoint();
        plot(colour2);
    });
}

void AutoPattern::recipe10()
{
    // These are recipe 9's colours swapped: the trail gets the light colour and each random point
    // the spot colour.
    colour1 = lightColour();
    colour2 = spotColour();
    iterate([this] {
        plot(colour1);
        scaleBoth(0.9);
        plot(colour1);
        scaleY(0.9);
        plot(colour1);
        scaleX(0.9);
        plot(colour1);
        scaleY(0.8);
        plot(colour1);
        scaleX(0.8);
        plot(colour1);
        randomPoint();
        plot(colour2);
    });
}

} // namespace

void PatternRecipes::runAuto(PatternTarget &target, std::int64_t penSize, RandomSource &random)
{
    // A fresh object per call, so colour1 and colour2 start black and no state carries over
    // between runs.
    AutoPattern(target, random).run(penSize);
}
