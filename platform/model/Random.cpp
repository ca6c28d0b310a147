/*
 * Supplies the program's one random source through a static slot created on first use and seeded
 * from std::random_device, which tests can swap for a scripted source.
 */
#include "platform/model/Random.h"

#include <utility>

SeededRandom::SeededRandom(std::uint64_t seed) : engine(seed) {}

double SeededRandom::next()
{
    double value = unit(engine);
    // uniform_real_distribution may return its upper bound on some libraries.
    return value >= 1.0 ? 0.0 : value;
}

ScriptedRandom::ScriptedRandom(QList<double> values) : values(std::move(values)) {}

double ScriptedRandom::next()
{
    if (values.isEmpty())
        return 0.0;
    // count keeps rising past the list, so with 0.1 and 0.5 the third draw is 0.1 again and
    // drawn() gives 3; an empty list returns 0 and counts nothing.
    return values.at(count++ % values.size());
}

namespace Random {

namespace {
std::unique_ptr<RandomSource> &slot()
{
    static std::unique_ptr<RandomSource> current = std::make_unique<SeededRandom>();
    return current;
}
} // namespace

RandomSource &source() { return *slot(); }

std::unique_ptr<RandomSource> setSource(std::unique_ptr<RandomSource> source)
{
    return std::exchange(slot(), std::move(source));
}

double next() { return slot()->next(); }

} // namespace Random
