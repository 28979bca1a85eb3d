// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_COLOURS_H
#define TOOLKIT_COLOURS_H

#include <QColor>
#include <QPalette>
#include <QtGlobal>

class QWidget;

namespace toolkit {

// The windows give colours as 0x00BBGGRR values, blue in the high byte. A
// value with the top bit set names a system colour by its low byte.
QColor toQColor(quint32 value);

// The same colour as the pixel value of an image.
QRgb toRgb(quint32 value);

// Sets one colour role of a widget's own palette.
void setWidgetColour(QWidget *widget, QPalette::ColorRole role, quint32 value);

inline constexpr quint32 SystemColourFlag = 0x80000000u;
inline constexpr quint32 SystemWindowBackground = SystemColourFlag | 5u;
inline constexpr quint32 SystemButtonFace = SystemColourFlag | 15u;
inline constexpr quint32 SystemActiveBorder = SystemColourFlag | 10u;
inline constexpr quint32 SystemHighlight = SystemColourFlag | 13u;
inline constexpr quint32 SystemTooltipBackground = SystemColourFlag | 24u;

// The 16 colours of the pixel noise, as 0x00BBGGRR values: black, the eight
// dark and light primaries and their mixes, the two greys and white. Throws
// std::out_of_range outside 0..15.
quint32 paletteColour(int index);

} // namespace toolkit

#endif
