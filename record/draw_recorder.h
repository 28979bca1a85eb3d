// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_DRAW_RECORDER_H
#define RECORD_DRAW_RECORDER_H

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/record_append.h"
#include "values/job_thread.h"

#include <QList>
#include <QString>

#include <atomic>
#include <functional>

namespace record {

// A row waiting for its write, with the list it was drawn from when it is a
// names row: its fingerprint is taken on the writer's thread, and the name at
// the row's position is written from it in pieces (whatever the row's result
// holds), so that a winner of hundreds of megabytes is never copied whole.
struct PendingDraw
{
    DrawRow row;
    values::PackedTexts names;
};

// What became of the rows written together.
struct AppendedRows
{
    bool written = false;
    // As numbered and chained for the record: a commitment row's draw is
    // the number the record gave it.
    QList<DrawRow> rows;
    // The record's head once they are written, as --verify ends with it:
    // its last draw number and the SHA-256 of its last line (the last of
    // these rows). 0 and empty when they were not written.
    quint64 headDraw = 0;
    QByteArray headSha256;
};

// The rows of one draw of an evening, or a witnessed draw's rows (its
// commitment, a withdrawal, the draw itself), written together, with the
// list they were drawn from (the names rows' fingerprint is taken on the
// writer's thread where the row has none, and each winner's name is written
// from the list in pieces, as for a single draw). done, when given, is called
// on the writer's thread once they are written or have failed.
struct PendingRows
{
    QList<DrawRow> rows;
    values::PackedTexts names;
    std::function<void(const AppendedRows &)> done;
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
    // The same for several rows at once; written, or lost, counts each
    // result (or an evening opened alone), never a commitment or withdrawal.
    void add(PendingRows rows);
    // Waits until every row added so far is written or has failed.
    void flush();
    int written() const { return m_written; }
    // How many rows could not be written.
    int lost() const { return m_lost; }
    bool hasFailed() const { return m_lost > 0; }

private:
    void write(PendingDraw &draw);
    void write(PendingRows &rows);

    QString m_path;
    RecordAppender m_appender;
    std::atomic<int> m_written{0};
    std::atomic<int> m_lost{0};
    // Last, so that it ends (with the rows still pending) before the rest goes.
    values::JobThread m_writer{"draw record"};
};

} // namespace record

#endif
