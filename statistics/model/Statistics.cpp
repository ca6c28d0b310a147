/*
 * Reads the typed degree and pairs and works out their statistics. readDegree turns the degree
 * text into a number and refuses it before any conversion to an integer. run then reads the first
 * n x and y texts, compute works out the figures, print turns them into texts, and the printed
 * slope and intercept are read back as numbers. GraphHandOff::take copies a run that was not
 * refused for the graph, and pairsToClear judges the same degree text for AC.
 */
#include "statistics/model/Statistics.h"

#include "platform/model/Convert.h"

#include <QtGlobal>
#include <algorithm>
#include <cmath>

namespace Statistics {

namespace {

// Below this the integer part no longer fits a signed 64-bit integer.
constexpr double lowestDegree = -9223372036854775808.0;  // -2^63

// For example, a degree of 30 is too large, while 25.9 passes and becomes 25.
bool tooLargeDegree(double value)
{
    // Written so that not-a-number counts as too large: it fails every comparison.
    return !(value < 26.0) || value < lowestDegree;
}

} // namespace

Degree readDegree(QStringView text)
{
    const double value = Convert::toNumber(text);
    Degree degree;
    degree.tooLarge = tooLargeDegree(value);
    if (!degree.tooLarge)
        degree.n = Convert::toInteger(value);
    return degree;
}

int pairsToClear(QStringView degreeText)
{
    const Degree degree = readDegree(degreeText);
    if (degree.tooLarge)
        return MaxPairs;
    // A degree of -3 clears no pairs; 40 is refused by a run, so AC clears all 25.
    return int(std::clamp<std::int64_t>(degree.n, 0, MaxPairs));
}

Results compute(const std::vector<double> &x, const std::vector<double> &y, std::int64_t n)
{
    const std::size_t count = n > 0 ? std::size_t(n) : 0;
    Q_ASSERT(x.size() >= count && y.size() >= count);
    const double realN = double(n);

    Results r;
    for (std::size_t i = 0; i < count; ++i) {
        r.sumX = r.sumX + x[i];
        r.sumY = r.sumY + y[i];
    }
    r.meanX = r.sumX / realN;
    r.meanY = r.sumY / realN;

    double sxx = 0;
    double syy = 0;
    for (std::size_t i = 0; i < count; ++i) {
        sxx = sxx + (x[i] - r.meanX) * (x[i] - r.meanX);
        syy = syy + (y[i] - r.meanY) * (y[i] - r.meanY);
    }
    r.varX = sxx / realN;
    r.varY = syy / realN;
    r.sdX = std::pow(r.varX, 0.5);
    r.sdY = std::pow(r.varY, 0.5);

    for (std::size_t i = 0; i < count; ++i)
        r.sxy = r.sxy + (y[i] - r.meanY) * (x[i] - r.meanX);

    // Worked through x = 1, 2, 3 and y = 2, 4, 6: Sxx is 2 and Sxy is 4, so the slope is 2 and the
    // intercept 0; sdX times sdY times 3 is 4, so r is 1. When every x is equal, Sxx is 0 and the
    // slope is not finite.
    r.slope = r.sxy / sxx;
    r.intercept = r.meanY - r.slope * r.meanX;
    r.r = r.sxy / ((r.sdX * r.sdY) * realN);
    return r;
}

Printed print(const Results &r)
{
    using Convert::toText;
    return Printed{toText(r.sumX), toText(r.meanX), toText(r.varX), toText(r.sdX),
                   toText(r.sumY), toText(r.meanY), toText(r.varY), toText(r.sdY),
                   toText(r.sxy),  toText(r.slope), toText(r.intercept), toText(r.r)};
}

Run run(QStringView degreeText, const QStringList &xTexts, const QStringList &yTexts)
{
    Run result;
    const Degree degree = readDegree(degreeText);
    if (degree.tooLarge) {
        result.tooLarge = true;
        return result;
    }
    result.n = degree.n;
    const qsizetype count = std::max<std::int64_t>(degree.n, 0);
    Q_ASSERT(xTexts.size() >= count && yTexts.size() >= count);
    for (qsizetype i = 0; i < count; ++i) {
        result.x.push_back(Convert::toNumber(xTexts[i]));
        result.y.push_back(Convert::toNumber(yTexts[i]));
    }
    result.results = compute(result.x, result.y, result.n);
    result.printed = print(result.results);
    // Reading the texts back keeps the graph's line to the digits the window shows.
    result.printedSlope = Convert::toNumber(result.printed.slope);
    result.printedIntercept = Convert::toNumber(result.printed.intercept);
    return result;
}

void GraphHandOff::take(const Run &run)
{
    KATAMUKI = run.printedSlope;
    SEPPEN = run.printedIntercept;
    JISU = run.n;
    for (std::size_t i = 0; i < run.x.size() && i < px.size(); ++i) {
        px[i] = run.x[i];
        py[i] = run.y[i];
    }
}

} // namespace Statistics
