// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/record_append.h"

#include "values/sha256.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

constexpr qsizetype CommitmentField = 14;

RecordReader::Source readFrom(int fd)
{
    return [fd, at = off_t(0)](char *room, qint64 size) mutable -> qint64 {
        for (;;) {
            const ssize_t got = ::pread(fd, room, size_t(size), at);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got > 0) {
                at += got;
            }
            return qint64(got);
        }
    };
}

// The last draw's number in the record at path, read without writing; 0
// when it cannot be read.
quint64 lastDrawOf(const QByteArray &path)
{
    Descriptor file(::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat opened = {};
    if (file.fd() < 0 || ::fstat(file.fd(), &opened) != 0 || !S_ISREG(opened.st_mode)) {
        return 0;
    }
    RecordReader reader(readFrom(file.fd()));
    return RecordTail::of(reader).lastDraw;
}

} // namespace

std::optional<quint64> statedDrawNumber(const RecordLine &line)
{
    const qsizetype count = line.fields.size();
    if (!line.problem.isEmpty() ||
        (count != EveningColumns && count != DrawRecordColumns && count != ChainedColumns)) {
        return std::nullopt;
    }
    const std::optional<quint64> number = plainWholeNumber(line.fields.at(12));
    return number && *number > 0 ? number : std::nullopt;
}

bool repeatsDrawNumber(const RecordLine &line)
{
    if (!line.problem.isEmpty() || line.fields.size() != EveningColumns) {
        return false;
    }
    const QString &kind = line.fields.at(EveningKindField);
    if (kind == QLatin1String(AbsentKind) || kind == QLatin1String(WithdrawnKind)) {
        return true;
    }
    return kind.isEmpty() && (!line.fields.at(CommitmentField).isEmpty() ||
                              plainWholeNumber(line.fields.at(EveningPlaceField)).value_or(0) >= 2);
}

RecordTail RecordTail::ofNewRecord(bool wide)
{
    RecordTail tail;
    tail.lastLineSha256 = values::Sha256::of(recordHeaderLine(wide));
    return tail;
}

RecordTail RecordTail::of(RecordReader &reader)
{
    RecordTail tail;
    RecordLine line;
    if (!reader.next(line)) {
        return ofNewRecord();
    }
    tail.lastLineSha256 = line.sha256;
    tail.endsWithLineEnd = line.ended;
    while (reader.next(line)) {
        tail.follow(line);
    }
    return tail;
}

void RecordTail::follow(const RecordLine &line)
{
    if (!repeatsDrawNumber(line)) {
        lastDraw = statedDrawNumber(line).value_or(drawAfter(lastDraw));
    }
    lastLineSha256 = line.sha256;
    endsWithLineEnd = line.ended;
}

QByteArray RecordTail::chain(DrawRow &row, quint64 lowestDraw)
{
    QByteArray bytes;
    chain(row, lowestDraw, {}, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

bool RecordTail::chain(DrawRow &row, quint64 lowestDraw, const PiecedField &pieced,
                       const ByteSink &take)
{
    // A witnessed draw was bound to its number before it was drawn: it keeps
    // it, unless the record has gone past it.
    const quint64 after = std::max(lastDraw, lowestDraw);
    if (after == LastDrawNumber) {
        return false;
    }
    const quint64 bound = plainWholeNumber(row.draw).value_or(0);
    const quint64 number = std::max(after + 1, bound);
    row.draw = QString::number(number);
    if (row.kind == QLatin1String(OpeningKind) && row.evening.isEmpty()) {
        // An evening is known by the number of the row that opens it.
        row.evening = row.draw;
    }
    lastDraw = number;
    return chainRepeat(row, pieced, take);
}

QByteArray RecordTail::chainRepeat(DrawRow &row)
{
    QByteArray bytes;
    chainRepeat(row, {}, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

bool RecordTail::chainRepeat(DrawRow &row, const PiecedField &pieced, const ByteSink &take)
{
    row.previous = QString::fromLatin1(lastLineSha256.toHex());
    const QStringList fields = row.fields();
    if (!fitsOnOneLine(fields, pieced)) {
        return false;
    }
    if (!endsWithLineEnd) {
        take("\r\n");
    }
    // The chain's hash is taken as the line goes out, so that a row of
    // hundreds of megabytes is never made whole for it.
    values::Sha256 line;
    writeCsvLine(
        fields,
        [&line, &take](QByteArrayView piece) {
            line.add(piece);
            take(piece);
        },
        pieced);
    take("\r\n");
    lastLineSha256 = line.result();
    endsWithLineEnd = true;
    return true;
}

RecordAppender::RecordAppender(QString path, DiskCalls calls)
    : m_path(std::move(path)), m_calls(std::move(calls))
{
}

bool RecordAppender::append(DrawRow row, const PiecedField &pieced)
{
    QList<DrawRow> rows{std::move(row)};
    return append(rows, {pieced});
}

bool RecordAppender::chainAll(RecordTail &tail, QList<DrawRow> &rows,
                              const QList<PiecedField> &pieced, const ByteSink &take)
{
    bool whole = true;
    // Once a row is not written, neither is any after it: they are only
    // numbered and chained.
    const ByteSink out = [&whole, &take](QByteArrayView piece) {
        if (whole) {
            take(piece);
        }
    };
    std::optional<quint64> drawn;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        DrawRow &row = rows[i];
        const PiecedField field = i < pieced.size() ? pieced.at(i) : PiecedField();
        bool chained = false;
        const bool witnessedRepeat = row.kind.isEmpty() && row.wide && !row.commitment.isEmpty() &&
                                     plainWholeNumber(row.draw).value_or(0) > 0;
        if (row.kind == QLatin1String(OpeningKind)) {
            chained = tail.chain(row, m_lastNumber, field, out);
            m_evening = chained ? plainWholeNumber(row.draw).value_or(0) : m_evening;
        } else {
            const bool ofAnEvening = row.inEvening() || row.kind == QLatin1String(AbsentKind) ||
                                     row.kind == QLatin1String(CommitmentKind);
            if (ofAnEvening && row.evening.isEmpty() && m_evening > 0) {
                row.evening = QString::number(m_evening);
            }
            if (row.kind == QLatin1String(CommitmentKind)) {
                const quint64 before = std::max(tail.lastDraw, m_lastNumber);
                chained = tail.chain(row, m_lastNumber, field, out);
                if (tail.lastDraw <= before) {
                    whole = false;
                    break;
                }
                m_lastCommitment = tail.lastDraw;
            } else if (row.kind == QLatin1String(WithdrawnKind)) {
                if (row.draw.isEmpty() && m_lastCommitment > 0) {
                    row.draw = QString::number(m_lastCommitment);
                }
                chained = tail.chainRepeat(row, field, out);
            } else if (witnessedRepeat && !drawn) {
                // The number was the record's when the commitment went up:
                // other programs' rows may stand between.
                drawn = plainWholeNumber(row.draw);
                m_lastDrawn = *drawn;
                chained = tail.chainRepeat(row, field, out);
            } else if (row.kind == QLatin1String(AbsentKind)) {
                // Marks a winner of this writer's last draw when it names no draw.
                if (row.draw.isEmpty() && m_lastDrawn > 0) {
                    row.draw = QString::number(m_lastDrawn);
                }
                chained = tail.chainRepeat(row, field, out);
            } else if (drawn) {
                row.draw = QString::number(*drawn);
                chained = tail.chainRepeat(row, field, out);
            } else {
                const quint64 before = std::max(tail.lastDraw, m_lastNumber);
                chained = tail.chain(row, m_lastNumber, field, out);
                if (tail.lastDraw <= before) {
                    // No number followed: the draw has none, and no later
                    // place may take the last one's.
                    whole = false;
                    break;
                }
                drawn = tail.lastDraw;
                m_lastDrawn = tail.lastDraw;
            }
        }
        m_lastNumber = std::max(m_lastNumber, tail.lastDraw);
        whole = whole && chained;
    }
    m_lastNumber = std::max(m_lastNumber, tail.lastDraw);
    return whole;
}

bool RecordAppender::append(QList<DrawRow> &rows, const QList<PiecedField> &pieced)
{
    const QByteArray name = QFile::encodeName(m_path);
    // Not blocking: a FIFO in the file's place is refused at once rather
    // than holding the record's writer until a reader comes. A row that
    // cannot be one line is never written, nor the other rows of its draw,
    // and no record is begun for them.
    bool oneLineEach = true;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        oneLineEach =
            oneLineEach &&
            fitsOnOneLine(rows.at(i).fields(), i < pieced.size() ? pieced.at(i) : PiecedField());
    }
    Descriptor file(oneLineEach ? ::open(name.constData(),
                                         O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666)
                                : -1);
    struct stat opened = {};
    const bool ready = file.fd() >= 0 && ::fstat(file.fd(), &opened) == 0 &&
                       S_ISREG(opened.st_mode) && lockExclusively(file.fd(), RecordLockWaitMs) &&
                       ::fstat(file.fd(), &opened) == 0;
    if (!ready) {
        // The draw was decided all the same: its numbers are taken, after
        // the last one that the record holds, if it can be read. The rows
        // are chained as they would have been, their bytes let go.
        RecordTail tail;
        tail.lastDraw = std::max(m_lastNumber, lastDrawOf(name));
        chainAll(tail, rows, {}, [](QByteArrayView) {});
        m_known.reset();
        return false;
    }
    const bool isNew = opened.st_size == 0;
    const bool wide =
        std::any_of(rows.cbegin(), rows.cend(), [](const DrawRow &row) { return row.isWide(); });
    RecordTail tail;
    if (isNew) {
        tail = RecordTail::ofNewRecord(wide);
    } else if (m_known && m_known->device == quint64(opened.st_dev) &&
               m_known->inode == quint64(opened.st_ino) && m_known->size == opened.st_size) {
        tail = m_known->tail;
    } else {
        RecordReader reader(readFrom(file.fd()));
        tail = RecordTail::of(reader);
    }

    // A failed row is cut off again, under the lock: the next row starts
    // where the last whole one ended, whoever writes it.
    DurableAppend out(file.fd(), opened.st_size, m_calls);
    if (isNew) {
        out.add(recordStart(wide));
    }
    if (!chainAll(tail, rows, pieced, [&out](QByteArrayView piece) { out.add(piece); })) {
        // A record that has used up its numbers: the draw is not written,
        // none of its rows, as any row that cannot be, rather than numbered
        // from the start again. What went out of a long row is cut off.
        out.abandon();
        return false;
    }
    bool saved = out.finish();
    if (saved) {
        m_known = KnownEnd{quint64(opened.st_dev), quint64(opened.st_ino),
                           opened.st_size + out.added(), tail};
    } else {
        m_known.reset();
    }
    if (!file.close()) {
        saved = false;
    }
    if (saved && isNew) {
        // The new file's name lives in its folder: flushed too, so that a power
        // cut keeps the file and not only its blocks.
        flushFolderOf(m_path);
    }
    return saved;
}

std::optional<RecordTail> RecordAppender::head() const
{
    return m_known ? std::optional<RecordTail>(m_known->tail) : std::nullopt;
}

quint64 nextDrawNumber(const QString &path)
{
    const quint64 last = lastDrawOf(QFile::encodeName(path));
    return last < LastDrawNumber ? last + 1 : 0;
}

bool appendDrawRow(const QString &path, const DrawRow &row)
{
    return RecordAppender(path).append(row);
}

} // namespace record
