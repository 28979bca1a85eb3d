// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/focus_mark.h"

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleHintReturnMask>
#include <QStyleOption>

#include <algorithm>

namespace toolkit {

namespace {

// The toolkit's focus frame laid on the control and masked to the ring.
class FocusMarkStyle final : public QProxyStyle
{
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option,
                    const QWidget *widget) const override
    {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) {
            return 0;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_FocusFrame_AboveWidget) {
            return 1;
        }
        if (hint == SH_FocusFrame_Mask && option) {
            // Asked by the mark itself, this style's only user.
            auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData);
            if (mask && widget) {
                mask->region = static_cast<const FocusMark *>(widget)->ring();
            }
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// What a push button's caption would be drawn from: its text, font and size.
QString captionKey(const QPushButton *button)
{
    return button->text() + u'\n' + button->font().key() + u'\n' +
           QString::number(button->width()) + u'x' + QString::number(button->height());
}

// The pixels that a picture's letters cover, each widened by `by` pixels in
// every direction.
QRegion widenedInk(const QImage &letters, int by)
{
    QRegion rows;
    for (int y = 0; y < letters.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(letters.constScanLine(y));
        for (int x = 0; x < letters.width(); ++x) {
            if (qAlpha(line[x]) == 0) {
                continue;
            }
            const int from = x;
            while (x + 1 < letters.width() && qAlpha(line[x + 1]) > 0) {
                ++x;
            }
            rows += QRect(from - by, y, x - from + 1 + 2 * by, 1);
        }
    }
    QRegion widened;
    for (int dy = -by; dy <= by; ++dy) {
        widened += rows.translated(0, dy);
    }
    return widened;
}

} // namespace

// Where the letters of a push button's caption lie, in its own coordinates,
// drawn as its style draws them: what the ring keeps clear of, and the rim
// round that, where it draws its inner line. A pressed button shows them
// shifted by the style's shift, so that is counted in.
FocusMark::Letters FocusMark::captionLetters(const QPushButton *button)
{
    if (button->text().isEmpty() || button->size().isEmpty()) {
        return {};
    }
    const QStyle *style = button->style();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    option.rect = style->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    const int shiftX = style->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, button);
    const int shiftY = style->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, button);
    QImage letters(button->size(), QImage::Format_ARGB32_Premultiplied);
    letters.fill(Qt::transparent);
    QPainter painter(&letters);
    painter.setFont(button->font());
    painter.setLayoutDirection(button->layoutDirection());
    for (const QPoint shift : {QPoint(0, 0), QPoint(shiftX, shiftY)}) {
        painter.translate(shift);
        style->drawControl(QStyle::CE_PushButtonLabel, &option, &painter, button);
        painter.resetTransform();
    }
    painter.end();
    return {widenedInk(letters, Clearance), widenedInk(letters, Clearance + 1)};
}

FocusMark::FocusMark(QWidget *window) : QFocusFrame(window), m_window(window)
{
    auto *style = new FocusMarkStyle;
    style->setParent(this);
    setStyle(style);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Nothing to mark until a control takes the focus.
    hide();
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { follow(now); });
}

void FocusMark::follow(QWidget *focused)
{
    // Only the controls of its own window, and never the window itself.
    if (focused && focused != m_window && focused->window() == m_window) {
        m_lettersFrom.clear();
        m_letters = {};
        setWidget(focused);
        keepClearOfCaption();
    } else if (focused && focused->window() == m_window) {
        setWidget(nullptr);
    }
}

bool FocusMark::eventFilter(QObject *watched, QEvent *event)
{
    const bool handled = QFocusFrame::eventFilter(watched, event);
    // A caption that changes while the control has the focus ("إدخال الأسماء"
    // becomes "إنهاء الإدخال") is drawn anew; so is one in another size.
    if (watched == widget() && event->type() == QEvent::Paint) {
        keepClearOfCaption();
    }
    return handled;
}

void FocusMark::keepClearOfCaption()
{
    const auto *button = qobject_cast<const QPushButton *>(widget());
    const QString key = button ? captionKey(button) : QString();
    if (key == m_lettersFrom) {
        return;
    }
    m_lettersFrom = key;
    m_letters = button ? captionLetters(button) : Letters();
    setMask(ring());
    update();
}

QRegion FocusMark::ring() const
{
    const QRect edge = rect();
    return QRegion(edge) - QRegion(edge.adjusted(Width, Width, -Width, -Width)) - m_letters.clear;
}

void FocusMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect outer = rect();
    painter.fillRect(outer, Qt::black);
    painter.fillRect(outer.adjusted(1, 1, -1, -1), QColor(0xFF, 0xE0, 0x00));
    // The inner black lines, along the middle and round the letters; the
    // mask keeps both clear.
    painter.fillRect(outer.adjusted(Width - 1, Width - 1, 1 - Width, 1 - Width), Qt::black);
    painter.setClipRegion(m_letters.rim);
    painter.fillRect(outer, Qt::black);
}

} // namespace toolkit
