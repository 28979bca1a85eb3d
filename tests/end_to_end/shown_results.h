// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_END_TO_END_SHOWN_RESULTS_H
#define TESTS_END_TO_END_SHOWN_RESULTS_H

#include "tests/end_to_end/main_window_spots.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

namespace end_to_end {

// What the audience reads off the screen: the winner of a names draw and the
// number of a number draw, told from screenshots.

inline const QColor LightGreen(0xC0, 0xFF, 0xC0);
inline const QColor BrightGreen(0x00, 0xFF, 0x00);
inline const QColor White(0xFF, 0xFF, 0xFF);

// The letters' width in the picture differs from the type's advance by the
// outer bearings, a few pixels; the names of a fixture must lie further apart.
constexpr double WidthTolerance = 8;

// The width of a name in the winner's type.
double winnerWidth(const QString &name);
// The width of the winner's letters in the picture: its green ink on the
// white label.
int inkWidth(const QImage &shot, const QRect &label);

// The draw window covers the screen in light green for about four seconds;
// the main window then comes back. Gives how long the green was seen, or -1.
qint64 watchTheDrawWindow(const MainWindowSpots &spots, const QString &screenshot);

// Where a person finds the controls in the window's inner area; the window
// places them in twips, unmirrored.
class NumberWindowSpots
{
public:
    explicit NumberWindowSpots(const QRect &inner) : m_inner(inner), m_tpp(twipsPerPixel()) {}

    QPoint chooseButton() const { return centreOf(5280, 3120, 1095, 495); }
    QPoint maximumBox() const { return maximumBoxArea().center(); }
    QRect maximumBoxArea() const { return box(2760, 1560, 1215, 495); }
    // Where the number stands: around the label, which centres itself on
    // its place as its caption changes.
    QRect number() const { return box(1900, 2400, 3300, 1900); }
    QRect window() const { return m_inner; }

private:
    QRect box(double x, double y, double w, double h) const
    {
        return QRect(m_inner.topLeft() + QPoint(int(x / m_tpp), int(y / m_tpp)),
                     QSize(int(w / m_tpp), int(h / m_tpp)));
    }
    QPoint centreOf(double x, double y, double w, double h) const
    {
        return box(x, y, w, h).center();
    }

    QRect m_inner;
    double m_tpp;
};

// Waits until the area stands still (the same in two shots a quarter of a
// second apart) and gives its last shot; a null image when it never does.
QImage waitForRest(const QRect &area, int timeoutMs);

// The digit that the ink shows in a shot of the number's place, against a
// shot of it before the draw, or 0 when it matches none of 1 to 9 well.
int readDigit(const QImage &shot, const QImage &before);

// In the number window on show: types the maximum, presses the choose button
// and reads the number once the window has come to rest after the draw,
// leaving a screenshot of the window under the name; -1, with the reason
// told, when the window is not drawn or the draw does not show, else as
// readDigit.
int drawNumberOnScreen(const WindowInfo &window, const QString &maximum, const QString &screenshot);

} // namespace end_to_end

#endif
