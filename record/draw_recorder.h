#ifndef RECORD_DRAW_RECORDER_H
#define RECORD_DRAW_RECORDER_H

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/record_append.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace record {

// A row waiting for its write, with the list it was drawn from when it is a
// names row: its fingerprint is taken on the writer's thread.
struct PendingDraw
{
    DrawRow row;
    values::PackedTexts names;
};

// Writes the record on a thread of its own, so that the show never waits on
// the disk, and remembers a failure until the program's end can tell it
// without covering a result.
class DrawRecorder
{
public:
    explicit DrawRecorder(QString path, DiskCalls calls = {});
    ~DrawRecorder();
    DrawRecorder(const DrawRecorder &) = delete;
    DrawRecorder &operator=(const DrawRecorder &) = delete;

    QString path() const { return m_path; }

    // Returns at once; the row is on the disk soon after.
    void add(PendingDraw draw);
    // Waits until every row added so far is written or has failed.
    void flush();
    int written() const { return m_written; }
    // How many rows could not be written.
    int lost() const { return m_lost; }
    bool hasFailed() const { return m_lost > 0; }

private:
    void run();

    QString m_path;
    RecordAppender m_appender;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<PendingDraw> m_queue;
    bool m_busy = false;
    bool m_stopping = false;
    std::atomic<int> m_written{0};
    std::atomic<int> m_lost{0};
    std::optional<std::thread> m_thread;
};

} // namespace record

#endif
