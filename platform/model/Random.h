#pragma once

#include <QList>
#include <memory>
#include <random>

// Source of reals in [0, 1). The program holds one; tests script its values.
class RandomSource
{
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

class SeededRandom : public RandomSource
{
public:
    explicit SeededRandom(std::uint64_t seed = std::random_device{}());
    double next() override;

private:
    std::mt19937_64 engine;
    std::uniform_real_distribution<double> unit{0.0, 1.0};
};

// Hands out the given values in order, then starts again from the first.
class ScriptedRandom : public RandomSource
{
public:
    explicit ScriptedRandom(QList<double> values);
    double next() override;
    int drawn() const { return count; }

private:
    QList<double> values;
    int count = 0;
};

namespace Random {
RandomSource &source();
// Replaces the program's source; returns the previous one so a test can put it back.
std::unique_ptr<RandomSource> setSource(std::unique_ptr<RandomSource> source);
double next();
} // namespace Random
