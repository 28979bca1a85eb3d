// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_TWIPS_H
#define TOOLKIT_TWIPS_H

class QWidget;

namespace toolkit {

// Positions and sizes are held in twips (1/1440 inch) and mapped to pixels
// only for display, at the screen's logical resolution: 15 twips per pixel at
// 96 DPI, fewer on a high-DPI screen, so that large type stays large.
double twipsPerPixel(const QWidget *widget);
int twipsToPixels(double twips, const QWidget *widget);
double pixelsToTwips(int pixels, const QWidget *widget);

} // namespace toolkit

#endif
