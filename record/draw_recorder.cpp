/*
 * Hands each finished draw to a single writer thread, where a names row first gets its list
 * fingerprint and the row is then appended. The outcome goes into two atomic counters, which other
 * threads can read meanwhile.
 */
#include "record/draw_recorder.h"

#include "values/failure_report.h"

#include <utility>

namespace record {

DrawRecorder::DrawRecorder(QString path, DiskCalls calls)
    : m_path(std::move(path)), m_appender(m_path, std::move(calls))
{
}

DrawRecorder::~DrawRecorder() = default;

void DrawRecorder::add(PendingDraw draw)
{
    m_writer.add([this, draw = std::move(draw)]() mutable { write(draw); });
}

void DrawRecorder::flush()
{
    m_writer.finish();
}

void DrawRecorder::write(PendingDraw &draw)
{
    // Starts false, so that only a true return from append counts the row as written.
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
}

} // namespace record
