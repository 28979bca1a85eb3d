// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NUMBER_PIXEL_NOISE_H
#define NUMBER_PIXEL_NOISE_H

#include <QtGlobal>

namespace toolkit {
class Form;
} // namespace toolkit

namespace values {
class RandomSource;
} // namespace values

namespace number {

// The counter of the noise loop goes back to 1 when it reaches this value, and
// the window is cleared: a clear after every 9998 dots.
inline constexpr int NoiseCounterReset = 9999;

// The nearest whole number to r x 15, a half to the even neighbour: black (0)
// and white (15) come up half as often as each of the other fourteen colours.
qint16 dotColourIndex(double r);

// One dot of the noise at a random place in the window's inner area as it is
// at this moment (the operator may be resizing it), in a random palette
// colour. Takes exactly three random values: x, then y, then the colour.
void drawDot(toolkit::Form &form, values::RandomSource &random);

} // namespace number

#endif
