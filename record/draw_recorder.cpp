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
    bool written = false;
    values::runReportingFailure("draw record", [&] {
        PiecedField winner;
        if (draw.row.program == QLatin1String("names")) {
            draw.row.listSha256 = listFingerprint(draw.names, draw.row.entries.toLongLong());
            const qsizetype index = draw.row.position.toLongLong() - 1;
            if (index >= 0 && index < draw.names.count()) {
                winner = {ResultField, [&draw, index](const ByteSink &take) {
                              draw.names.forEachUtf8Of(index, take);
                          }};
            }
        }
        written = m_appender.append(std::move(draw.row), winner);
        draw.names = {};
    });
    if (written) {
        ++m_written;
    } else {
        ++m_lost;
    }
}

} // namespace record
