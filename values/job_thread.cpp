// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/job_thread.h"

#include "values/failure_report.h"

namespace values {

// Queues jobs under one mutex and runs them unlocked on a thread that add() starts. The name is
// kept as a pointer, so it must outlive the thread.
JobThread::JobThread(const char *what) : m_what(what) {}

JobThread::~JobThread()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread) {
        m_thread->join();
    }
}

void JobThread::add(std::function<void()> job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
        if (!m_thread) {
            m_thread.emplace([this] { run(); });
        }
    }
    m_wake.notify_one();
}

void JobThread::finish()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, as the last job may still be running. A job must not call
    // this: it would wait for itself.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_busy; });
}

bool JobThread::isIdle()
{
    const std::lock_guard lock(m_mutex);
    return m_jobs.empty() && !m_busy;
}

void JobThread::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Asked to stop, it still runs the jobs already given.
        m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
        if (m_jobs.empty()) {
            return;
        }
        std::function<void()> job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before the lock is let go, so that nobody sees an empty queue and takes the thread
        // for idle.
        m_busy = true;
        // Unlocked, the job may itself call add().
        lock.unlock();
        runReportingFailure(m_what, job);
        lock.lock();
        m_busy = false;
        if (m_jobs.empty()) {
            m_idle.notify_all();
        }
    }
}

} // namespace values
