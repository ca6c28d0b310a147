/*
 * Converts between text and numbers by scanning the numeric prefix of a text by hand and giving
 * only that unsigned prefix to strtod, so trailing text, a dangling exponent or a lone sign never
 * reach the C library, and the sign is applied afterwards. Reals go back to text with %.15g. Reals
 * become integers by truncating and saturating, never by casting an out-of-range value.
 */
#include "platform/model/Convert.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace Convert {

namespace {

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool startsWithWord(QStringView text, qsizetype at, QStringView word)
{
    return text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

} // namespace

double toNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && (text[i] == u' ' || text[i] == u'\t'))
        ++i;

    const qsizetype start = i;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        ++i;
    // This is true only when a sign was consumed and it was '-'; the sign is kept out of the text
    // strtod sees and is applied at the end.
    const bool negative = i > start && text[start] == u'-';

    // The match ignores case and looks only at the prefix, so "Infinity" or "INF5" also give
    // infinity; a sign before "nan" is dropped.
    if (startsWithWord(text, i, u"inf"))
        return negative ? -std::numeric_limits<double>::infinity()
                        : std::numeric_limits<double>::infinity();
    if (startsWithWord(text, i, u"nan"))
        return std::numeric_limits<double>::quiet_NaN();

    const qsizetype mantissaStart = i;
    qsizetype digits = 0;
    while (i < n && isDigit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == u'.') {
        ++i;
        while (i < n && isDigit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // A lone ".", a bare sign or text starting with a letter gives 0, while ".5" counts one digit
    // and reads as 0.5.
    if (digits == 0)
        return 0.0;

    qsizetype end = i;
    // An exponent marker joins the number only when digits follow it: in " -1.5e+" end stays
    // before the 'e', strtod sees "1.5" and the result is -1.5.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        if (j < n && (text[j] == u'+' || text[j] == u'-'))
            ++j;
        const qsizetype expDigitsStart = j;
        while (j < n && isDigit(text[j]))
            ++j;
        if (j > expDigitsStart)
            end = j;
    }

    std::string ascii = text.mid(mantissaStart, end - mantissaStart).toString().toStdString();
    // strtod is locale dependent; our prefix only holds digits, '.', 'e' and signs, and the
    // program never changes LC_NUMERIC away from "C".
    const double magnitude = std::strtod(ascii.c_str(), nullptr);
    return negative ? -magnitude : magnitude;
}

QString toText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    // -0.0 compares equal to 0.0, so both print "0" rather than the "-0" that %g would give.
    if (value == 0.0)
        return QStringLiteral("0");
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15g", value);
    return QString::fromLatin1(buffer);
}

std::int64_t toInteger(double value)
{
    if (std::isnan(value))
        return 0;
    // 2^63 is exact as a double while the int64 maximum is not, so any value at or above it
    // saturates; -2^63 itself still casts exactly because the lower test is strict.
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value < -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(value));
}

int toInt32(double value)
{
    const std::int64_t wide = toInteger(value);
    if (wide > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (wide < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return static_cast<int>(wide);
}

} // namespace Convert
