#pragma once

// What both pattern commands walk with: the point moved about the window, the draws that move
// and colour it, and the base colour. Only the two commands' files include it. Every real
// operation is done in double precision in the order written.

#include "drawing/model/PatternRecipes.h"

#include "platform/model/Random.h"

#include <cmath>

class PatternWalk
{
protected:
    PatternWalk(PatternTarget &target, RandomSource &random) : target(target), random(random) {}

    double draw() { return random.next(); }
    double w() const { return double(target.width()); }
    double h() const { return double(target.height()); }

    void randomPoint()
    {
        x = PatternRecipes::trunc(w() * draw());
        y = PatternRecipes::trunc(h() * draw());
    }
    void crossStep()
    {
        x = PatternRecipes::trunc(double(x) * std::abs(std::sin(double(y))));
        y = PatternRecipes::trunc(double(y) * std::abs(std::cos(double(x))));
    }
    void sineStep()
    {
        x = PatternRecipes::trunc(double(x) * std::abs(std::sin(double(x))));
        y = PatternRecipes::trunc(double(y) * std::abs(std::cos(double(y))));
    }
    void sineStepBy(double f)
    {
        x = PatternRecipes::trunc((double(x) * std::abs(std::sin(double(x)))) * f);
        y = PatternRecipes::trunc((double(y) * std::abs(std::cos(double(y)))) * f);
    }
    void scaleBoth(double f)
    {
        x = PatternRecipes::trunc(double(x) * f);
        y = PatternRecipes::trunc(double(y) * f);
    }

    // Three draws, red first: each component 0 to 255.
    void baseColour()
    {
        r0 = PatternRecipes::trunc(draw() * 256.0);
        g0 = PatternRecipes::trunc(draw() * 256.0);
        b0 = PatternRecipes::trunc(draw() * 256.0);
    }
    // Three draws, red first: each component 0 to 254.
    QRgb spotColour()
    {
        const std::int64_t red = PatternRecipes::trunc(draw() * 255.0);
        const std::int64_t green = PatternRecipes::trunc(draw() * 255.0);
        const std::int64_t blue = PatternRecipes::trunc(draw() * 255.0);
        return PatternRecipes::colour(red, green, blue);
    }

    PatternTarget &target;
    RandomSource &random;
    std::int64_t x = 0;
    std::int64_t y = 0;
    std::int64_t r0 = 0;
    std::int64_t g0 = 0;
    std::int64_t b0 = 0;
};
