// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_END_TO_END_MAIN_WINDOW_SPOTS_H
#define TESTS_END_TO_END_MAIN_WINDOW_SPOTS_H

#include "tests/end_to_end/desktop.h"

#include <QPoint>
#include <QRect>

#include <optional>

namespace end_to_end {

// The main window's back.
inline const QColor DarkBlue(0x00, 0x00, 0xC0);

// Where a person finds the controls of the main window, which places them
// from its outer size in twips: the three big buttons stacked at the bottom
// right, the entry box left of the middle one, the winner in the middle and
// the exit picture at the bottom left.
class MainWindowSpots
{
public:
    explicit MainWindowSpots(const QRect &window)
        : m_window(window), m_tpp(twipsPerPixel()), m_w(window.width() * m_tpp),
          m_h(window.height() * m_tpp)
    {
    }

    QPoint drawButton() const { return at(m_w - 200 - 3225 / 2.0, m_h - 300 - 325); }
    QPoint entryButton() const { return at(m_w - 200 - 3225 / 2.0, m_h - 300 - 650 - 325); }
    QPoint entryBox() const
    {
        return at(m_w - 200 - 3225 - 25 - 3855 - 10 - 3825 / 2.0, m_h - 300 - 650 - 325);
    }
    QPoint exitPicture() const { return at(10 + 1050 / 2.0, m_h - 200 - 2010 / 2.0); }
    QRect exitPictureBox() const { return box(10, m_h - 200 - 2010, 1050, 2010); }
    QRect editNamesButton() const { return box(10 + 1050 + 100, m_h - 200 - 525, 2235, 525); }
    QRect winner() const { return box(m_w / 2 - 6405 / 2.0, m_h / 2 - 1185 / 2.0, 6405, 1185); }
    QRect congratulation() const
    {
        return box(m_w / 2 - 6405 / 2.0, m_h / 2 - 1185 / 2.0 - 765, 6405, 765);
    }
    // A patch of the window's own back, clear of every control.
    QRect openPatch() const { return box(m_w * 0.1, m_h * 0.2, m_w * 0.15, m_h * 0.1); }
    // The same in an evening of prizes, whose winners so far stand on the
    // left: below the winners of a draw of three, left of the entry box.
    QRect openPatchInAnEvening() const { return box(m_w / 2 - 2500, m_h / 2 + 3000, 3500, 1200); }

private:
    QPoint at(double x, double y) const
    {
        return m_window.topLeft() + QPoint(int(x / m_tpp), int(y / m_tpp));
    }
    // Inset by a few pixels, so that borders and rounding stay outside.
    QRect box(double x, double y, double w, double h) const
    {
        return QRect(at(x, y), QSize(int(w / m_tpp), int(h / m_tpp))).adjusted(4, 4, -4, -4);
    }

    QRect m_window;
    double m_tpp;
    double m_w;
    double m_h;
};

// Starts the names program in the run's folder and waits for its main window
// to fill the screen and for at least `openShare` of its back to show, clear
// of any other window; the window's spots then, or none, with the reason told.
std::optional<MainWindowSpots> openMainWindow(ProgramRun &run, double openShare = 0.95,
                                              int windowTimeoutMs = 30000,
                                              int openTimeoutMs = 20000);

} // namespace end_to_end

#endif
