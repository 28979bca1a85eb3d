// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/values.h"

#include <algorithm>
#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>

namespace values {

namespace {

// Far beyond any exponent a double can reach, yet far from overflowing int64 when the
// position of the first digit is added to it.
constexpr std::int64_t exponentLimit = 1'000'000'000'000'000;

int digitValue(char16_t u)
{
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic
        return u - 0x0660;
    if (u >= 0x06F0 && u <= 0x06F9) // Eastern Arabic, as Persian and Urdu keyboards type them
        return u - 0x06F0;
    return -1;
}

bool isDecimalPoint(char16_t u)
{
    return u == u'.' || u == 0x066B;
}

// What people write between groups of three digits: "1,000", "1 000" (with a plain or a
// no-break space), "١٬٠٠٠" with the Arabic thousands separator.
bool isGroupSeparator(char16_t u)
{
    return u == u',' || u == u' ' || u == 0x00A0 || u == 0x202F || u == 0x066C;
}

// Whether a group of exactly three digits starts at `at`: three digits and no fourth.
// "12,5" and "1,2345" are no groups, so their comma ends the number as it always has.
bool isDigitGroup(const char16_t *at, const char16_t *stop)
{
    if (stop - at < 3)
        return false;
    for (int k = 0; k < 3; ++k) {
        if (digitValue(at[k]) < 0)
            return false;
    }
    return stop - at == 3 || digitValue(at[3]) < 0;
}

// Power of ten of the first non-zero digit of "ddd.ddd" times 10^exponent. Only asked for
// numbers that a double cannot hold, so "at least 1" means too large and "below 1" too small.
std::int64_t leadingPower(std::string_view mantissa, std::int64_t exponent)
{
    const std::size_t point = mantissa.find('.');
    const std::size_t whole = point == std::string_view::npos ? mantissa.size() : point;
    const std::size_t first = mantissa.find_first_not_of("0.");
    if (first == std::string_view::npos)
        return 0;
    const auto place = first < whole ? static_cast<std::int64_t>(whole - first - 1)
                                     : -static_cast<std::int64_t>(first - whole);
    return place + exponent;
}

} // namespace

double truncValue(double x)
{
    return std::trunc(x);
}

qint16 toInt16(double x)
{
    if (!std::isfinite(x))
        throw OverflowError("Overflow");
    // Rounded by hand rather than with nearbyint, which follows whatever rounding mode the
    // process happens to be in.
    const double lower = std::floor(x);
    const double fraction = x - lower;
    // The parity only matters at an exact half; fmod is slow enough to show in
    // the pixel noise, which rounds once for every dot.
    const double rounded =
        (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0)) ? lower + 1.0 : lower;
    // Checked on the double: casting an out-of-range value would be undefined behaviour.
    if (rounded < -32768.0 || rounded > 32767.0)
        throw OverflowError("Overflow");
    return static_cast<qint16>(rounded);
}

double pickFromCount(double count, double r)
{
    // Not floor(count * r + 1): for r just below 1 and count a power of two, count * r lies
    // half a step below count at the precision of count + 1, so adding 1 rounds up to
    // count + 1 itself. count * r alone always stays below count.
    return std::floor(count * r) + 1.0;
}

double leadingNumber(const QString &text)
{
    const QStringView view(text);
    const char16_t *at = view.utf16();
    const char16_t *const stop = at + view.size();
    while (at != stop && (*at == u' ' || *at == u'\t'))
        ++at;
    bool negative = false;
    if (at != stop && (*at == u'+' || *at == u'-')) {
        negative = *at == u'-';
        ++at;
    }

    // The digits are copied out as ASCII, which is what from_chars reads; it reads them in
    // the C locale whatever the user's locale is.
    std::string number;
    std::size_t digitCount = 0;
    const auto takeDigits = [&] {
        const char16_t *const first = at;
        while (at != stop && digitValue(*at) >= 0)
            ++at;
        const std::size_t length = static_cast<std::size_t>(at - first);
        const std::size_t offset = number.size();
        number.resize(offset + length);
        char *out = number.data() + offset;
        for (std::size_t k = 0; k < length; ++k)
            out[k] = static_cast<char>('0' + digitValue(first[k]));
        digitCount += length;
    };
    takeDigits();
    // A whole part of one to three digits may go on in groups of three, all with the same
    // separator.
    if (digitCount >= 1 && digitCount <= 3 && at != stop && isGroupSeparator(*at)) {
        const char16_t separator = *at;
        while (at != stop && *at == separator && isDigitGroup(at + 1, stop)) {
            ++at;
            takeDigits();
        }
    }
    if (number.empty())
        number.push_back('0');
    if (at != stop && isDecimalPoint(*at)) {
        ++at;
        number.push_back('.');
        takeDigits();
    }
    if (digitCount == 0)
        return 0.0;
    const std::size_t mantissaLength = number.size();

    std::int64_t exponent = 0;
    if (stop - at >= 2 && (*at == u'e' || *at == u'E')) {
        ++at;
        const bool negativeExponent = *at == u'-';
        if (*at == u'+' || *at == u'-')
            ++at;
        for (int digit; at != stop && (digit = digitValue(*at)) >= 0; ++at)
            exponent = std::min(exponent * 10 + digit, exponentLimit);
        if (negativeExponent)
            exponent = -exponent;
    }
    number += 'e';
    number += std::to_string(exponent);

    double value = 0.0;
    const char *end = number.data() + number.size();
    const auto [ptr, error] = std::from_chars(number.data(), end, value);
    if (error == std::errc::result_out_of_range) {
        // A number too large for a double becomes the largest one rather than infinity: the
        // draw must go on with a finite maximum. One too small for it is simply 0.
        const std::string_view mantissa(number.data(), mantissaLength);
        value = leadingPower(mantissa, exponent) >= 0 ? DBL_MAX : 0.0;
    } else if (error != std::errc() || ptr != end) {
        value = 0.0;
    }
    return negative ? -value : value;
}

QString numberText(double x)
{
    if (x == 0.0)
        return QStringLiteral(" 0");
    // A whole number that a double holds exactly shows all of its digits: a
    // result of 16 digits rounded to 15 would name another number.
    constexpr double LargestExactWhole = 9007199254740992.0; // 2^53
    const bool exactWhole = std::fabs(x) <= LargestExactWhole && std::trunc(x) == x;
    QString text = exactWhole ? QString::number(qint64(x)) : QString::number(x, 'g', 15).toUpper();
    if (!(x < 0.0))
        text.prepend(u' ');
    return text;
}

} // namespace values
