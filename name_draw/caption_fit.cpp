/*
 * Shrinks a font in half-point steps until the widest of the given texts fits the width.
 */
#include "name_draw/caption_fit.h"

#include <QFontMetricsF>

#include <algorithm>

namespace name_draw {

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

QFont fontToFit(const QFont &font, const QStringList &texts, double widthPixels)
{
    QFont fitted = font;
    double points = font.pointSizeF();
    // At 8.25 points another step would give 7.75, below 8.0, so the loop ends there even if a
    // text is still too wide.
    while (widest(fitted, texts) > widthPixels && points - 0.5 >= SmallestFittedPoints) {
        points -= 0.5;
        fitted.setPointSizeF(points);
    }
    return fitted;
}

} // namespace name_draw
