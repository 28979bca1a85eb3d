#ifndef COMMON_COLOURS_H
#define COMMON_COLOURS_H

#include <QColor>
#include <QPalette>
#include <QtGlobal>

class QWidget;

namespace common {

// Colours come as &H00BBGGRR& values, blue in the high byte. A value with the
// top bit set names a system colour by its low byte.
QColor vbColour(quint32 value);

// Sets one colour role of a widget's own palette.
void setWidgetColour(QWidget *widget, QPalette::ColorRole role, quint32 value);

inline constexpr quint32 SystemColourFlag = 0x80000000u;
inline constexpr quint32 SystemWindowBackground = SystemColourFlag | 5u;
inline constexpr quint32 SystemActiveBorder = SystemColourFlag | 10u;
inline constexpr quint32 SystemHighlight = SystemColourFlag | 13u;
inline constexpr quint32 SystemTooltipBackground = SystemColourFlag | 24u;

} // namespace common

#endif
