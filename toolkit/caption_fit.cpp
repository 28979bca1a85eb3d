#include "toolkit/caption_fit.h"

#include "toolkit/button.h"
#include "toolkit/label.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace toolkit {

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
    while (!fits() && points - 0.5 >= SmallestFittedPoints) {
        points -= 0.5;
        fitted.setPointSizeF(points);
    }
    return fitted;
}

void fitButtonCaptions(Button &button, const QStringList &captions)
{
    QPushButton *b = button.button();
    const QStyle *style = b->style();
    const int margins = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) +
                             style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, b));
    button.setFont(fontToFit(b->font(), captions, b->width() - margins));
}

void fitLabelCaption(Label &label, const QFont &font, const QString &caption, FitTo fit)
{
    const QRect room = label.label()->contentsRect();
    // A pixel at each side for the overhang of the first and last letter.
    const double width = room.width() - 2;
    const double height =
        fit == FitTo::WidthAndHeight ? room.height() : std::numeric_limits<double>::infinity();
    label.setFont(fontToFit(font, {caption}, width, height));
}

void fitLabelCaption(Label &label, FitTo fit)
{
    fitLabelCaption(label, label.label()->font(), label.caption(), fit);
}

} // namespace toolkit
