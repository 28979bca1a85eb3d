// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/focus_mark.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleHintReturnMask>
#include <QStyleOption>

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
            if (auto *mask = qstyleoption_cast<QStyleHintReturnMask *>(returnData)) {
                const int ring = FocusMark::Width;
                mask->region = QRegion(option->rect) -
                               QRegion(option->rect.adjusted(ring, ring, -ring, -ring));
            }
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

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
        setWidget(focused);
    } else if (focused && focused->window() == m_window) {
        setWidget(nullptr);
    }
}

void FocusMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int ring = Width;
    const QRect outer = rect();
    painter.fillRect(outer, Qt::black);
    painter.fillRect(outer.adjusted(1, 1, -1, -1), QColor(0xFF, 0xE0, 0x00));
    // The inner black line; the mask keeps the middle clear.
    const QRect inner = outer.adjusted(ring - 1, ring - 1, 1 - ring, 1 - ring);
    painter.fillRect(inner, Qt::black);
}

} // namespace toolkit
