// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/caption_fit.h"

#include "toolkit/button.h"
#include "toolkit/label.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace toolkit {

namespace {

// Shrinks the font of a button or label until its captions fit the space inside. The widest
// caption decides, measured in the font being tried, and both kinds of control go through the same
// half-point search. A label not yet visible has its fit put off until its first show event.
double widest(const QFont &font, const QStringList &texts)
{
    const QFontMetricsF metrics(font);
    double width = 0;
    for (const QString &text : texts) {
        width = std::max(width, metrics.horizontalAdvance(text));
    }
    return width;
}

// Fits its label's caption at the label's first show, before it is painted,
// then goes.
class FitWhenShown final : public QObject
{
public:
    // The QLabel owns the filter, but the Label is held by reference and must still exist when the
    // show event comes.
    FitWhenShown(Label &label, FitTo fit) : QObject(label.label()), m_label(label), m_fit(fit)
    {
        label.label()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            fitLabelCaption(m_label, m_fit);
            // Deleted later because the filter is still running its own event handler.
            deleteLater();
        }
        return false;
    }

private:
    Label &m_label;
    FitTo m_fit;
};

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
    // Goes down in half points, 12 to 11.5 to 11, and stops before passing SmallestFittedPoints,
    // so the result may still be too large for the room.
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
    // The search starts from the button's present font, so a later call with shorter captions does
    // not enlarge it again.
    button.setFont(fontToFit(b->font(), captions, b->width() - margins));
}

void fitLabelCaption(Label &label, const QFont &font, const QString &caption, FitTo fit)
{
    const QRect room = label.label()->contentsRect();
    // A pixel at each side for the overhang of the first and last letter.
    const double width = room.width() - 2;
    // An infinite height always passes the height test, leaving the width alone to decide.
    const double height =
        fit == FitTo::WidthAndHeight ? room.height() : std::numeric_limits<double>::infinity();
    label.setFont(fontToFit(font, {caption}, width, height));
}

void fitLabelCaption(Label &label, FitTo fit)
{
    fitLabelCaption(label, label.label()->font(), label.caption(), fit);
}

void fitLabelCaptionWhenShown(Label &label, FitTo fit)
{
    if (label.label()->isVisible()) {
        fitLabelCaption(label, fit);
        return;
    }
    new FitWhenShown(label, fit);
}

} // namespace toolkit
