/*
 * Shrinks a font in half-point steps until the widest of the texts and the line height fit the
 * given space.
 */
#include "common/caption_fit.h"

#include <QFontMetricsF>

#include <algorithm>

namespace common {

namespace {

double widest(const QFont &font, const QStringList &texts)
{
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString &text : texts) {
        width = std::max(width, metrics.horizontalAdvance(text));
    }
    return width;
}

} // namespace

QFont fontToFit(const QFont &font, const QStringList &texts, double widthPixels,
                double heightPixels)
{
    QFont fitted = font;
    double points = font.pointSizeF();
    const auto fits = [&] {
        return widest(fitted, texts) <= widthPixels &&
               QFontMetricsF(fitted).height() <= heightPixels;
    };
    // From 9 points it tries 8.5, then 8, and returns 8 even if that does not fit. A font sized in
    // pixels reports -1 points and comes back unchanged.
    while (!fits() && points - 0.5 >= SmallestFittedPoints) {
        points -= 0.5;
        fitted.setPointSizeF(points);
    }
    return fitted;
}

} // namespace common
