// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_JOB_THREAD_H
#define VALUES_JOB_THREAD_H

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace values {

// Jobs run one after another, in the order given, on a thread of their own
// that starts with the first job. Going away, it runs the jobs still given
// and then ends its thread. A job that fails is told (runReportingFailure)
// and the next one runs.
class JobThread
{
public:
    explicit JobThread(const char *what);
    ~JobThread();
    JobThread(const JobThread &) = delete;
    JobThread &operator=(const JobThread &) = delete;

    // Returns at once.
    void add(std::function<void()> job);
    // Waits until every job given so far has run.
    void finish();
    // No job waits or runs: until the next add, nothing runs on the thread.
    bool isIdle();

private:
    void run();

    const char *m_what;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<std::function<void()>> m_jobs;
    bool m_busy = false;
    bool m_stopping = false;
    std::optional<std::thread> m_thread;
};

} // namespace values

#endif
