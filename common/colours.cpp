/*
 * Converts numeric colour values to QColor, either from packed channels or by looking up a system
 * colour in the application's palette, and applies them to one role of a widget's palette.
 */
#include "common/colours.h"

#include <QGuiApplication>
#include <QPalette>
#include <QWidget>

namespace common {

namespace {

QColor systemColour(quint32 index)
{
    const QPalette palette = QGuiApplication::palette();
    switch (index) {
    case 5:
        return palette.color(QPalette::Base);
    case 10:
        // The classic desktop's active border grey: the platform has no such role.
        return QColor(0xB4, 0xB4, 0xB4);
    case 13:
        return palette.color(QPalette::Highlight);
    case 24:
        return palette.color(QPalette::ToolTipBase);
    default:
        return palette.color(QPalette::Window);
    }
}

} // namespace

QColor vbColour(quint32 value)
{
    if (value & SystemColourFlag) {
        return systemColour(value & 0xFFu);
    }
    // Red is in the lowest byte, the reverse of the usual RRGGBB: 0xFF8000 gives red 0, green 128,
    // blue 255.
    return QColor(int(value & 0xFFu), int((value >> 8) & 0xFFu), int((value >> 16) & 0xFFu));
}

void setWidgetColour(QWidget *widget, QPalette::ColorRole role, quint32 value)
{
    QPalette palette = widget->palette();
    palette.setColor(role, vbColour(value));
    widget->setPalette(palette);
}

} // namespace common
