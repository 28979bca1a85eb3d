// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

#include <array>
#include <stdexcept>

namespace toolkit {

namespace {

// Turns the 32-bit colour values that the windows use into Qt colours. toQColor and toRgb make the
// same test: a set top bit sends the low byte to systemColour, which reads the application's
// palette afresh at each call; otherwise the bytes are red, green and blue from the low end.
QColor systemColour(quint32 index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5:
        return palette.color(QPalette::Base);
    case 10:
        // A light grey for the active border: the platform has no such role.
        return QColor(0xB4, 0xB4, 0xB4);
    case 13:
        return palette.color(QPalette::Highlight);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        // SystemButtonFace, index 15, lands here, as does an index with no case above.
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor toQColor(quint32 value)
{
    if (value & SystemColourFlag) {
        return systemColour(value & 0xFFu);
    }
    return QColor(toRgb(value));
}

QRgb toRgb(quint32 value)
{
    if (value & SystemColourFlag) {
        return systemColour(value & 0xFFu).rgb();
    }
    // The high byte is dropped and qRgb makes the colour opaque: 0x000080FF gives red 255, green
    // 128, blue 0.
    return qRgb(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

quint32 paletteColour(int index)
{
    static constexpr std::array<quint32, 16> palette = {
        0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
        0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
    };
    if (index < 0 || index >= static_cast<int>(palette.size()))
        throw std::out_of_range("palette index out of range");
    return palette[static_cast<std::size_t>(index)];
}

void setWidgetColour(QWidget *widget, QPalette::ColorRole role, quint32 value)
{
    // Starts from the widget's present palette, so that its other roles keep their colours.
    QPalette palette = widget->palette();
    palette.setColor(role, toQColor(value));
    widget->setPalette(palette);
}

} // namespace toolkit
