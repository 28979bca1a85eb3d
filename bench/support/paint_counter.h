// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef BENCH_SUPPORT_PAINT_COUNTER_H
#define BENCH_SUPPORT_PAINT_COUNTER_H

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace benchsupport {

// Counts the paints of a window, from outside it.
class PaintCounter final : public QObject
{
public:
    explicit PaintCounter(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // The base filter returns false, so the paint still reaches the window.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace benchsupport

#endif
