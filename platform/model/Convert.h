#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>

// The one text-to-number and number-to-text conversion of the whole program.
namespace Convert {

// C locale; leading blanks and one sign skipped; the longest numeric prefix is read
// (an exponent counts only with digits after it); "inf" and "nan" read back; no number gives 0.
double toNumber(QStringView text);

// 15 significant digits as %.15g in the C locale; -0 is "0"; "inf", "-inf", "nan".
QString toText(double value);

// Truncates toward zero and saturates; NaN gives 0. Never a plain cast of an out-of-range real.
std::int64_t toInteger(double value);
int toInt32(double value);

} // namespace Convert
