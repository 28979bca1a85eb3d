/*
 * Places one dot of noise in the form, with position and colour all taken from the one random
 * source handed in.
 */
#include "number_draw/pixel_noise.h"

#include "common/colours.h"
#include "common/form.h"
#include "common/random_source.h"
#include "common/values.h"

namespace number_draw {

qint16 dotColourIndex(double r)
{
    return common::toInt16(r * 15);
}

void drawDot(common::Form &form, common::RandomSource &random)
{
    const float w = form.innerWidth();
    // Separate statements fix the order of the draws; inside one call's arguments it would be
    // open.
    const auto x = float(random.next() * w);
    const float h = form.innerHeight();
    const auto y = float(random.next() * h);
    const qint16 colour = dotColourIndex(random.next());
    form.setPixel(x, y, common::paletteColour(colour));
}

} // namespace number_draw
