// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/sound/sound_thread.h"

#include "values/failure_report.h"

#include <QDeadlineTimer>
#include <QMetaObject>
#include <QObject>
#include <QThread>

#include <mutex>

namespace names::sound_thread {

namespace {

class SoundThread
{
public:
    SoundThread()
    {
        m_thread.setObjectName(QStringLiteral("sound"));
        m_jobs.moveToThread(&m_thread);
        m_thread.start();
    }

    void post(std::function<void()> job)
    {
        QMetaObject::invokeMethod(
            &m_jobs,
            // A sound that fails is told on standard error, and the thread
            // goes on with the next.
            [job = std::move(job)] { values::runReportingFailure("sound", job); },
            Qt::QueuedConnection);
    }

    bool finish(int timeoutMs)
    {
        post([this] { m_thread.quit(); });
        return m_thread.wait(QDeadlineTimer(timeoutMs));
    }

    bool isRunning() const { return m_thread.isRunning(); }

private:
    QThread m_thread;
    QObject m_jobs;
};

struct State
{
    std::mutex mutex;
    // Never deleted: a thread held up by the sound server cannot be destroyed,
    // and the process ends without waiting for it.
    SoundThread *thread = nullptr;
    bool finished = false;
};

State &state()
{
    static State s;
    return s;
}

} // namespace

void post(std::function<void()> job)
{
    State &s = state();
    const std::lock_guard lock(s.mutex);
    if (s.finished) {
        // The program is ending; the job would only touch the sound server.
        return;
    }
    if (!s.thread) {
        // Ended by the program's end sequence, with the jobs that release
        // the sounds run first.
        s.thread = new SoundThread;
    }
    s.thread->post(std::move(job));
}

bool finish(int timeoutMs)
{
    SoundThread *thread = nullptr;
    {
        State &s = state();
        const std::lock_guard lock(s.mutex);
        if (s.finished || !s.thread) {
            s.finished = true;
            return !s.thread || !s.thread->isRunning();
        }
        s.finished = true;
        thread = s.thread;
    }
    return thread->finish(timeoutMs);
}

} // namespace names::sound_thread
