// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/draw_recorder.h"

#include "values/failure_report.h"

#include <algorithm>
#include <utility>

namespace record {

namespace {

// A winner's name goes into its row from the list it was drawn from, in
// pieces: a name of hundreds of megabytes is never copied whole on its way.
// A row that marks a winner absent, or whose position the list does not
// hold, keeps its own text.
PiecedField winnerFromList(const values::PackedTexts &names, const DrawRow &row)
{
    const qsizetype index = row.position.toLongLong() - 1;
    if (row.program != QLatin1String("names") || !row.kind.isEmpty() || row.entries.isEmpty() ||
        index < 0 || index >= names.count()) {
        return {};
    }
    return piecedField(ResultField,
                       [&names, index](const ByteSink &take) { names.forEachUtf8Of(index, take); });
}

} // namespace

DrawRecorder::DrawRecorder(QString path, DiskCalls calls)
    : m_path(std::move(path)), m_appender(m_path, std::move(calls))
{
}

DrawRecorder::~DrawRecorder() = default;

void DrawRecorder::add(PendingDraw draw)
{
    m_writer.add([this, draw = std::move(draw)]() mutable { write(draw); });
}

void DrawRecorder::add(PendingRows rows)
{
    m_writer.add([this, rows = std::move(rows)]() mutable { write(rows); });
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
            if (draw.row.listSha256.isEmpty()) {
                draw.row.listSha256 = listFingerprint(draw.names, draw.row.entries.toLongLong());
            }
            winner = winnerFromList(draw.names, draw.row);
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

namespace record {

void DrawRecorder::write(PendingRows &pending)
{
    AppendedRows appended;
    values::runReportingFailure("draw record", [&] {
        // One draw's rows share its list: one fingerprint for all of them.
        QString fingerprint;
        for (DrawRow &row : pending.rows) {
            if (row.program == QLatin1String("names") && !row.entries.isEmpty() &&
                row.listSha256.isEmpty()) {
                if (fingerprint.isEmpty()) {
                    fingerprint = listFingerprint(pending.names, row.entries.toLongLong());
                }
                row.listSha256 = fingerprint;
            }
        }
        QList<PiecedField> winners;
        winners.reserve(pending.rows.size());
        for (const DrawRow &row : pending.rows) {
            winners.append(winnerFromList(pending.names, row));
        }
        appended.written = m_appender.append(pending.rows, winners);
        winners.clear();
        pending.names = {};
        appended.rows = pending.rows;
        if (const std::optional<RecordTail> head = m_appender.head(); appended.written && head) {
            appended.headDraw = head->lastDraw;
            appended.headSha256 = head->lastLineSha256;
        }
    });
    // A draw's results count one each; an evening opened alone counts too.
    // A commitment or its withdrawal is no result: the line tells its fate.
    const auto isResult = [](const DrawRow &row) {
        return row.kind != QLatin1String(OpeningKind) &&
               row.kind != QLatin1String(CommitmentKind) &&
               row.kind != QLatin1String(WithdrawnKind);
    };
    const auto results = std::count_if(pending.rows.cbegin(), pending.rows.cend(), isResult);
    const bool opening =
        std::any_of(pending.rows.cbegin(), pending.rows.cend(),
                    [](const DrawRow &row) { return row.kind == QLatin1String(OpeningKind); });
    const int rows = int(results > 0 ? results : opening ? 1 : 0);
    if (appended.written) {
        m_written += rows;
    } else {
        m_lost += rows;
    }
    if (pending.done) {
        pending.done(appended);
    }
}

} // namespace record
