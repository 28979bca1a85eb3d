// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_NAMES_DRAW_WATCH_H
#define TESTS_NAMES_DRAW_WATCH_H

#include "tests/names/main_window_fixture.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

namespace names {
class MainWindow;
}

namespace testsupport {

// What one draw looked like in real time, clicked on the draw button.
struct DrawTimes
{
    bool ended = false;        // the draw window closed
    qint64 drawMs = -1;        // from the click to the main window's first paint after the draw
    qint64 winnerMs = -1;      // from the draw window's close (closeTimer) to that paint
    qint64 stalledMs = 0;      // the longest time the event loop did not run, during the draw and
                               // the second after it
    bool listAnswered = false; // a click on the list button, a second after, changed the list
};

// Empty when the draw closed on time, the winner showed at once and the window
// answered all along; otherwise what went wrong.
QString lateness(const DrawTimes &times);

// A main window of the names program, as the program makes it (with its own
// sound player), in a folder of its own with a few names and choose.wav, on
// the display; and a watch on its draws.
class DrawWatch : public QObject
{
    Q_OBJECT

public:
    DrawWatch();
    ~DrawWatch() override;

    names::MainWindow &form() { return *m_form; }

    // Clicks the draw button and waits for the draw window to close (at
    // most `timeoutMs`) and for a second after the winner is shown. `atWinner`
    // runs at the moment the winner is painted.
    DrawTimes runDraw(int timeoutMs = 20000, std::function<void()> atWinner = {});

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    testsupport::MainWindowParts m_parts;
    std::unique_ptr<names::MainWindow> m_form;
    QElapsedTimer m_clock;
    qint64 m_shownAt = -1;
    qint64 m_paintedAt = -1;
    std::function<void()> m_atWinner;
};

} // namespace testsupport

#endif
