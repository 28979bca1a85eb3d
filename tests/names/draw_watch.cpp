// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/names/draw_watch.h"

#include "names/draw_window.h"
#include "names/main_window.h"
#include "tests/names/main_window_fixture.h"
#include "toolkit/form_ref.h"
#include "toolkit/program_end.h"

#include <QEvent>
#include <QFile>
#include <QPushButton>
#include <QTest>

namespace testsupport {

// Runs one draw in a real main window and judges its timing. runDraw clicks the draw button and
// spins the event loop, while eventFilter notes on the same clock when the window is shown again
// with a winner and when it first paints after that. The two stamps, m_shownAt and m_paintedAt,
// become the DrawTimes that lateness turns into the first complaint that applies, or an empty
// string.
QString lateness(const DrawTimes &times)
{
    if (!times.ended) {
        return QStringLiteral("the draw window did not close");
    }
    // The draw window is up for about four seconds; the winner shows as it closes.
    if (times.drawMs < 3500 || times.drawMs > 5000) {
        // A draw whose winner was never painted keeps drawMs at -1, so it is reported here too.
        return QStringLiteral("the draw took %1 ms").arg(times.drawMs);
    }
    if (times.winnerMs > 250) {
        return QStringLiteral("the winner showed %1 ms after the draw window closed")
            .arg(times.winnerMs);
    }
    if (times.stalledMs > 250) {
        return QStringLiteral("the window stood still for %1 ms").arg(times.stalledMs);
    }
    if (!times.listAnswered) {
        return QStringLiteral("the list button did not answer");
    }
    return {};
}

DrawWatch::DrawWatch()
{
    toolkit::setEndSequence([](int) {});
    QFile names(m_parts.dir.filePath("names.txt"));
    if (names.open(QIODevice::WriteOnly)) {
        names.write(windows1256Lines({"أحمد", "سارة", "علي"}));
    }
    // Closing flushes the names to disk; services() below already begins to read them.
    names.close();
    QFile::copy(DRAW_PROGRAM_DIR "/choose.wav", m_parts.dir.filePath("choose.wav"));
    m_form = std::make_unique<names::MainWindow>(m_parts.services());
    m_form->installEventFilter(this);
    m_form->load();
    if (!QTest::qWaitForWindowExposed(m_form.get())) {
        qWarning("the main window was not shown");
    }
}

DrawWatch::~DrawWatch()
{
    // reset() empties the pointer before it deletes the window, so eventFilter no longer matches
    // events sent during destruction.
    m_form.reset();
    toolkit::setEndSequence({});
}

bool DrawWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_form.get()) {
        // The draw window's close shows the main window again, from inside closeTimer's tick.
        if (event->type() == QEvent::Show && m_form->winnerLabel.isVisible()) {
            // Only a show with the winner visible counts, and a paint is ignored until such a show
            // has been stamped.
            m_shownAt = m_clock.elapsed();
        } else if (event->type() == QEvent::Paint && m_shownAt >= 0 && m_paintedAt < 0) {
            m_paintedAt = m_clock.elapsed();
            if (m_atWinner) {
                m_atWinner();
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

DrawTimes DrawWatch::runDraw(int timeoutMs, std::function<void()> atWinner)
{
    DrawTimes times;
    m_atWinner = std::move(atWinner);
    m_shownAt = -1;
    m_paintedAt = -1;
    qint64 lastTick = 0;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(10);
    connect(&ticks, &QTimer::timeout, this, [&] {
        const qint64 now = m_clock.elapsed();
        // The gap between two ticks includes the 10 ms interval itself: ticks at 40 and 350 give
        // 310, over lateness's limit of 250.
        times.stalledMs = std::max(times.stalledMs, now - lastTick);
        lastTick = now;
    });

    // Started just before the click, so that every stamp reads as milliseconds since it.
    m_clock.start();
    ticks.start();
    QTest::mouseClick(m_form->drawButton.button(), Qt::LeftButton);
    QElapsedTimer waited;
    waited.start();
    while (m_paintedAt < 0 && waited.elapsed() < timeoutMs) {
        QTest::qWait(10);
    }
    times.ended = toolkit::loadedForm<names::DrawWindow>() == nullptr;
    if (m_paintedAt >= 0) {
        times.drawMs = m_paintedAt;
        times.winnerMs = m_paintedAt - m_shownAt;
        // The ticks still run through this second, so a stall after the winner counts as well.
        QTest::qWait(1000);
        const bool listShown = m_form->namesList.isVisible();
        QTest::mouseClick(m_form->listToggle.button(), Qt::LeftButton);
        times.listAnswered = m_form->namesList.isVisible() != listShown;
        // The second click puts the list back as it was, ready for another draw.
        QTest::mouseClick(m_form->listToggle.button(), Qt::LeftButton);
    }
    ticks.stop();
    m_atWinner = {};
    qInfo("draw: %lld ms from the click to the winner, %lld ms from closeTimer to the winner on "
          "screen, the event loop stalled for at most %lld ms",
          times.drawMs, times.winnerMs, times.stalledMs);
    return times;
}

} // namespace testsupport
