// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/pixel_noise.h"

#include "toolkit/colours.h"
#include "toolkit/form.h"
#include "values/random_source.h"
#include "values/values.h"

namespace number {

// Scatters the noise's dots: each drawDot() call draws a place and a palette index from the random
// source and sets one pixel.
qint16 dotColourIndex(double r)
{
    // With r = 0.5 the product is 7.5, which goes to 8.
    return values::toInt16(r * 15);
}

void drawDot(toolkit::Form &form, values::RandomSource &random)
{
    const float w = form.innerWidth();
    const auto x = float(random.next() * w);
    const float h = form.innerHeight();
    const auto y = float(random.next() * h);
    const qint16 colour = dotColourIndex(random.next());
    form.setPixel(x, y, toolkit::paletteColour(colour));
}

} // namespace number
