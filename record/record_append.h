// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_RECORD_APPEND_H
#define RECORD_RECORD_APPEND_H

#include "record/draw_record.h"
#include "record/durable_append.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace record {

// Where a record stands at its end: what its next row continues. Every line
// after the header is a draw; a line that states no number (a row of the
// unnumbered format, or one cut short by a crash) counts one more than the
// line before it.
struct RecordTail
{
    quint64 lastDraw = 0;
    QByteArray lastLineSha256;
    bool endsWithLineEnd = true;

    // The tail of a record that holds only its start (the evening's header
    // when wide).
    static RecordTail ofNewRecord(bool wide = false);
    // Reads a whole record from its start.
    static RecordTail of(RecordReader &reader);

    // Numbers the row one after the last draw (or after lowestDraw, where a
    // draw that could not be written has taken that number; or with the
    // number the row holds already, where that is higher), chains it to
    // the last line and gives the bytes to append: the row with its CR LF,
    // after a CR LF that first closes a line cut short. The tail then
    // stands after the row. A row that cannot be one line (csvLine) gives
    // nothing to append: its draw takes its number all the same, and the
    // tail stays at the line before. Nothing either, and the tail as it was,
    // when no number follows (the last draw is LastDrawNumber): numbers never
    // start again.
    QByteArray chain(DrawRow &row, quint64 lowestDraw = 0);
    // The same, the bytes handed over as they are made, with the pieced
    // field in place of the row's text at its index; false when none were
    // (the row cannot be one line, or no number follows).
    bool chain(DrawRow &row, quint64 lowestDraw, const PiecedField &pieced, const ByteSink &take);
    // Chains a row that repeats the number of a draw already in the record
    // (a later place of the same draw, a winner marked absent): the number
    // stays the row's own, and the next draw still follows the last. A row
    // that cannot be one line gives nothing, the tail left at the line before.
    QByteArray chainRepeat(DrawRow &row);
    bool chainRepeat(DrawRow &row, const PiecedField &pieced, const ByteSink &take);
    void follow(const RecordLine &line);
};

// The largest draw number a row can state; no draw follows it.
inline constexpr quint64 LastDrawNumber = std::numeric_limits<quint64>::max();

// The number after a draw's; LastDrawNumber stays itself, so that a count
// never comes round to the start.
inline quint64 drawAfter(quint64 draw)
{
    return draw < LastDrawNumber ? draw + 1 : LastDrawNumber;
}

// The draw number that a numbered row states, if it is one.
std::optional<quint64> statedDrawNumber(const RecordLine &line);
// Whether a row repeats an earlier row's draw number: a winner after the
// first of an evening's draw, a winner marked absent, a withdrawn
// commitment, and a witnessed draw's row in 22 columns, which repeats its
// commitment's.
bool repeatsDrawNumber(const RecordLine &line);

// Appends the rows of one writer to a record that other programs may write
// too. Each append takes the record's lock, reads where the record stands
// (from memory when nobody else wrote since), writes and flushes the row and
// cuts back a failed write, all before it lets the lock go: numbers and chain
// stay whole, and a cut-back never removes another writer's row.
class RecordAppender
{
public:
    explicit RecordAppender(QString path, DiskCalls calls = {});

    // True when the row is on the disk. A draw whose row could not be
    // written keeps its number: the next row skips it, so the gap shows.
    // A pieced field is written from its pieces, however long it is.
    bool append(DrawRow row, const PiecedField &pieced = {});
    // The rows of one draw of an evening, under one lock, in one write: an
    // opening row takes a number of its own and is the evening of the rows
    // after it that name none; the winners take one number for the draw,
    // the same in each; an absent row keeps the number of the winner it
    // marks. A row of an evening that names no evening belongs to the one
    // this writer opened last; an absent row that names no draw marks a
    // winner of its last draw. A commitment row takes a number of its own;
    // a withdrawn row and a witnessed draw's wide rows repeat the number of
    // the commitment they state (a withdrawn row that states none: this
    // writer's last commitment). The rows come back numbered and chained as
    // written (numbered also when the write failed: the numbers are taken all
    // the same). Nothing is written when one of the rows cannot be one line,
    // or when no number follows for a row that needs one of its own.
    // pieced, where it has an entry for a row (by its place in rows), gives
    // that row's field in pieces.
    bool append(QList<DrawRow> &rows, const QList<PiecedField> &pieced = {});
    // Where the record stood after this writer's last append that was
    // written: its last draw number and the hash of its last line, as
    // --verify ends with them. None before the first, or after one that
    // failed.
    std::optional<RecordTail> head() const;

private:
    struct KnownEnd
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        RecordTail tail;
    };

    // Numbers and chains the rows of one write after the tail, handing
    // their bytes over as they are made; false when they are not all to be
    // written (what was handed over is then to be let go).
    bool chainAll(RecordTail &tail, QList<DrawRow> &rows, const QList<PiecedField> &pieced,
                  const ByteSink &take);

    QString m_path;
    DiskCalls m_calls;
    quint64 m_lastNumber = 0;
    // The evening this writer opened last, and its last draw of winners:
    // what an evening's rows that name neither belong to.
    quint64 m_evening = 0;
    quint64 m_lastDrawn = 0;
    quint64 m_lastCommitment = 0;
    std::optional<KnownEnd> m_known;
};

// The number that the next draw will have in the record at path: one after
// its last line's; 0, which no draw has, when none can follow it.
quint64 nextDrawNumber(const QString &path);

// One row by a writer of its own, for a single draw.
bool appendDrawRow(const QString &path, const DrawRow &row);

// How long an append waits for another writer's lock before it gives up.
inline constexpr int RecordLockWaitMs = 10000;

} // namespace record

#endif
