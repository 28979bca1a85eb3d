// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_VALUES_H
#define VALUES_VALUES_H

#include <QString>
#include <QtGlobal>

#include <stdexcept>

namespace values {

// The arithmetic of the draws: whole parts, rounding to a 16-bit whole number, reading a
// number the way a user typed it, and a number's text as the number window shows it (a
// blank in place of the plus sign).

double truncValue(double x);

class OverflowError : public std::range_error
{
public:
    using std::range_error::range_error;
};

// Rounds to the nearest whole number, a half to the even neighbour.
// Throws OverflowError when that lies outside -32768..32767, or for NaN and infinity.
qint16 toInt16(double x);

// 1..count for count >= 1 and 0 <= r < 1.
double pickFromCount(double count, double r);

// The decimal number at the start of the text, 0 when it starts with none. Arabic-Indic and
// Eastern Arabic digits and the Arabic decimal separator count as well. A whole part of one
// to three digits may go on in groups of exactly three after one and the same separator
// (comma, blank, no-break space or the Arabic thousands separator): "1,000" and "١٬٠٠٠" are
// 1000, while "12,5" and "1,2345" stop at their comma.
double leadingNumber(const QString &text);

// " 7", "-3", " 5.5", " 1E+20".
QString numberText(double x);

} // namespace values

#endif // VALUES_VALUES_H
