#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <vector>

// The statistics of up to 25 pairs: sums, means, population variances and standard
// deviations, the cross-deviation sum, the regression line of y on x and the correlation.
// Real operations run in exactly the written order: the last digits of the printed texts
// depend on it.
namespace Statistics {

constexpr int MaxPairs = 25;

struct Degree
{
    bool tooLarge = false;  // above 25, not a number, or beyond the 64-bit range
    std::int64_t n = 0;     // truncated toward zero; only meaningful when not too large
};

// The degree as typed. The check is made on the real value, before any conversion to an
// integer, so no degree reaches an overflow.
Degree readDegree(QStringView text);

// How many pairs AC empties: the degree limited to the pairs that exist (25 for a degree
// that a run refuses), none for 0 or less.
int pairsToClear(QStringView degreeText);

struct Results
{
    double sumX = 0, meanX = 0, varX = 0, sdX = 0;
    double sumY = 0, meanY = 0, varY = 0, sdY = 0;
    double sxy = 0;       // not divided by n
    double slope = 0;     // Sxy / Sxx
    double intercept = 0; // meanY - slope * meanX, with the full-precision slope
    double r = 0;         // Sxy / ((sdX * sdY) * n)
};

// n may be 0 or negative: then no pair is read and the divisions give what they give.
// x and y hold at least max(n, 0) values.
Results compute(const std::vector<double> &x, const std::vector<double> &y, std::int64_t n);

// The twelve texts, in the order they are printed.
struct Printed
{
    QString sumX, meanX, varX, sdX;
    QString sumY, meanY, varY, sdY;
    QString sxy, slope, intercept, r;
};

Printed print(const Results &results);

// A whole run from the typed texts. xTexts and yTexts hold the 25 fields of each row; only
// the first n are read.
struct Run
{
    bool tooLarge = false;  // refused: nothing else is filled in and nothing may change
    std::int64_t n = 0;
    std::vector<double> x, y;  // the pairs read, n of them (none for n <= 0)
    Results results;
    Printed printed;
    // The hand-off takes the slope and intercept as printed, read back.
    double printedSlope = 0;
    double printedIntercept = 0;
};

Run run(QStringView degreeText, const QStringList &xTexts, const QStringList &yTexts);

// What a run hands the graph: the line as printed and the pairs read. It lives as long as the run
// (Shared::regression) and outlives the statistics window.
struct GraphHandOff
{
    double KATAMUKI = 0;          // the regression line's slope, as printed
    double SEPPEN = 0;            // its intercept, as printed
    std::int64_t JISU = 0;        // how many pairs the run read
    std::array<double, 26> px{};  // the pairs' x values; those past JISU are an earlier run's
    std::array<double, 26> py{};  // and their y values

    // Takes a run that was not refused.
    void take(const Run &run);
};

} // namespace Statistics
