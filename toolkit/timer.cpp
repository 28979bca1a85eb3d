// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/timer.h"

#include "toolkit/handler_call.h"

namespace toolkit {

Timer::Timer(QObject *parent, int intervalMs, bool enabled) : QObject(parent)
{
    // The coarse timer may fire early and drifts; the draws count ticks.
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &Timer::tick);
    setEnabled(enabled);
}

void Timer::setInterval(int intervalMs)
{
    m_timer.setInterval(intervalMs);
    if (m_enabled) {
        m_timer.start();
    }
}

void Timer::setEnabled(bool enabled)
{
    if (enabled == m_enabled) {
        return;
    }
    m_enabled = enabled;
    if (enabled && m_timer.interval() > 0) {
        m_timer.start();
    } else {
        m_timer.stop();
    }
}

void Timer::onTimer(std::function<void()> handler)
{
    m_handler = std::move(handler);
}

void Timer::fire()
{
    tick();
}

void Timer::tick()
{
    if (m_inHandler || !m_handler) {
        return;
    }
    m_inHandler = true;
    // The handler may unload the window that owns this timer, which clears
    // m_handler: the call runs on its own copy, so the closure lives until it
    // returns. The window's deletion is deferred, so this object lives too.
    const std::function<void()> handler = m_handler;
    callHandler("Timer", handler);
    m_inHandler = false;
}

} // namespace toolkit
