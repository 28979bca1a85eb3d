#include "record/draw_recorder.h"

#include "values/failure_report.h"

#include <utility>

namespace record {

DrawRecorder::DrawRecorder(QString path, DiskCalls calls)
    : m_path(std::move(path)), m_appender(m_path, std::move(calls))
{
}

DrawRecorder::~DrawRecorder()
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

void DrawRecorder::add(PendingDraw draw)
{
    {
        const std::lock_guard lock(m_mutex);
        m_queue.push_back(std::move(draw));
        if (!m_thread) {
            m_thread.emplace([this] { run(); });
        }
    }
    m_wake.notify_one();
}

void DrawRecorder::flush()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_queue.empty() && !m_busy; });
}

void DrawRecorder::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
        if (m_queue.empty()) {
            return;
        }
        PendingDraw draw = std::move(m_queue.front());
        m_queue.pop_front();
        m_busy = true;
        lock.unlock();

        bool written = false;
        values::runReportingFailure("draw record", [&] {
            if (draw.row.program == QLatin1String("names")) {
                draw.row.listSha256 = listFingerprint(draw.names, draw.row.entries.toLongLong());
            }
            draw.names = {};
            written = m_appender.append(std::move(draw.row));
        });
        if (written) {
            ++m_written;
        } else {
            ++m_lost;
        }

        lock.lock();
        m_busy = false;
        if (m_queue.empty()) {
            m_idle.notify_all();
        }
    }
}

} // namespace record
