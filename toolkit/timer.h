// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_TIMER_H
#define TOOLKIT_TIMER_H

#include <QObject>
#include <QTimer>

#include <functional>

namespace toolkit {

// A window's timer. While enabled it raises its Timer handler every interval,
// counting from the moment it was enabled. A tick that falls due while the
// same timer's handler is still running (inside an event pump) is dropped, so
// a handler never runs nested in itself.
class Timer final : public QObject
{
    Q_OBJECT

public:
    explicit Timer(QObject *parent, int intervalMs = 0, bool enabled = false);

    int interval() const { return m_timer.interval(); }
    void setInterval(int intervalMs);
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    void onTimer(std::function<void()> handler);
    // Runs one tick now, as the clock would: for tests that don't wait.
    void fire();
    // True while this timer's handler runs, an event pump inside it included:
    // what runs from that pump runs in the middle of the handler.
    bool isRunningHandler() const { return m_inHandler; }

private:
    void tick();

    QTimer m_timer;
    std::function<void()> m_handler;
    bool m_enabled = false;
    bool m_inHandler = false;
};

} // namespace toolkit

#endif
