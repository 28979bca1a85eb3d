// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace toolkit {

// Converts between twips and pixels, both ways through one factor, taken from the widget's
// resolution or, without a widget, the primary screen's.
double twipsPerPixel(const QWidget *widget)
{
    double dpi = 96.0;
    if (widget) {
        dpi = widget->logicalDpiX();
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        dpi = screen->logicalDotsPerInchX();
    }
    return dpi > 0 ? 1440.0 / dpi : 15.0;
}

int twipsToPixels(double twips, const QWidget *widget)
{
    // Rounds to the nearest pixel: at 96 DPI, 100 twips are 6.67 pixels and become 7.
    return static_cast<int>(std::lround(twips / twipsPerPixel(widget)));
}

double pixelsToTwips(int pixels, const QWidget *widget)
{
    return pixels * twipsPerPixel(widget);
}

} // namespace toolkit
