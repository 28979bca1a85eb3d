#ifndef RECORD_RECORD_APPEND_H
#define RECORD_RECORD_APPEND_H

#include "record/draw_record.h"
#include "record/durable_append.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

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
    // tail stays at the line before.
    QByteArray chain(DrawRow &row, quint64 lowestDraw = 0);
    // Chains a row that repeats the number of a draw already in the record
    // (a later place of the same draw, a winner marked absent): the number
    // stays the row's own, and the next draw still follows the last.
    QByteArray chainRepeat(DrawRow &row);
    void follow(const RecordLine &line);
};

// The draw number that a numbered row states, if it is one.
std::optional<quint64> statedDrawNumber(const RecordLine &line);
// Whether a row of an evening repeats an earlier row's draw number: a
// winner after the first of a draw, or a winner marked absent.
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
    bool append(DrawRow row);
    // The rows of one draw of an evening, under one lock, in one write: an
    // opening row takes a number of its own and is the evening of the rows
    // after it that name none; the winners take one number for the draw,
    // the same in each; an absent row keeps the number of the winner it
    // marks. A row of an evening that names no evening belongs to the one
    // this writer opened last; an absent row that names no draw marks a
    // winner of its last draw. The rows come back numbered and chained as written (numbered
    // also when the write failed: the numbers are taken all the same).
    bool append(QList<DrawRow> &rows);

private:
    struct KnownEnd
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        RecordTail tail;
    };

    // Numbers and chains the rows of one write after the tail.
    QByteArray chainAll(RecordTail &tail, QList<DrawRow> &rows);

    QString m_path;
    DiskCalls m_calls;
    quint64 m_lastNumber = 0;
    // The evening this writer opened last, and its last draw of winners:
    // what an evening's rows that name neither belong to.
    quint64 m_evening = 0;
    quint64 m_lastDrawn = 0;
    std::optional<KnownEnd> m_known;
};

// The number that the next draw will have in the record at path: one after
// its last line's.
quint64 nextDrawNumber(const QString &path);

// One row by a writer of its own, for a single draw.
bool appendDrawRow(const QString &path, const DrawRow &row);

// How long an append waits for another writer's lock before it gives up.
inline constexpr int RecordLockWaitMs = 10000;

} // namespace record

#endif
