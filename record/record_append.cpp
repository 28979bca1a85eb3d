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
    // A witnessed draw was bound to its number before it was drawn: it keeps
    // it, unless the record has gone past it.
    const quint64 after = std::max(lastDraw, lowestDraw);
    if (after == LastDrawNumber) {
        return {};
    }
    const quint64 bound = plainWholeNumber(row.draw).value_or(0);
    const quint64 number = std::max(after + 1, bound);
    row.draw = QString::number(number);
    if (row.kind == QLatin1String(OpeningKind) && row.evening.isEmpty()) {
        // An evening is known by the number of the row that opens it.
        row.evening = row.draw;
    }
    lastDraw = number;
    return chainRepeat(row);
}

QByteArray RecordTail::chainRepeat(DrawRow &row)
{
    row.previous = QString::fromLatin1(lastLineSha256.toHex());
    const std::optional<QByteArray> line = csvLine(row.fields());
    if (!line) {
        return {};
    }
    QByteArray bytes = endsWithLineEnd ? QByteArray() : QByteArray("\r\n");
    bytes += *line;
    lastLineSha256 = values::Sha256::of(QByteArrayView(*line).chopped(2));
    endsWithLineEnd = true;
    return bytes;
}

RecordAppender::RecordAppender(QString path, DiskCalls calls)
    : m_path(std::move(path)), m_calls(std::move(calls))
{
}

bool RecordAppender::append(DrawRow row)
{
    QList<DrawRow> rows{std::move(row)};
    return append(rows);
}

std::optional<QByteArray> RecordAppender::chainAll(RecordTail &tail, QList<DrawRow> &rows)
{
    QByteArray bytes;
    bool whole = true;
    std::optional<quint64> drawn;
    for (DrawRow &row : rows) {
        QByteArray line;
        const bool witnessedRepeat = row.kind.isEmpty() && row.wide && !row.commitment.isEmpty() &&
                                     plainWholeNumber(row.draw).value_or(0) > 0;
        if (row.kind == QLatin1String(OpeningKind)) {
            line = tail.chain(row, m_lastNumber);
            m_evening = line.isEmpty() ? m_evening : plainWholeNumber(row.draw).value_or(0);
        } else {
            const bool ofAnEvening = row.inEvening() || row.kind == QLatin1String(AbsentKind) ||
                                     row.kind == QLatin1String(CommitmentKind);
            if (ofAnEvening && row.evening.isEmpty() && m_evening > 0) {
                row.evening = QString::number(m_evening);
            }
            if (row.kind == QLatin1String(CommitmentKind)) {
                const quint64 before = std::max(tail.lastDraw, m_lastNumber);
                line = tail.chain(row, m_lastNumber);
                if (tail.lastDraw <= before) {
                    whole = false;
                    break;
                }
                m_lastCommitment = tail.lastDraw;
            } else if (row.kind == QLatin1String(WithdrawnKind)) {
                if (row.draw.isEmpty() && m_lastCommitment > 0) {
                    row.draw = QString::number(m_lastCommitment);
                }
                line = tail.chainRepeat(row);
            } else if (witnessedRepeat && !drawn) {
                // The number was the record's when the commitment went up:
                // other programs' rows may stand between.
                drawn = plainWholeNumber(row.draw);
                m_lastDrawn = *drawn;
                line = tail.chainRepeat(row);
            } else if (row.kind == QLatin1String(AbsentKind)) {
                // Marks a winner of this writer's last draw when it names no draw.
                if (row.draw.isEmpty() && m_lastDrawn > 0) {
                    row.draw = QString::number(m_lastDrawn);
                }
                line = tail.chainRepeat(row);
            } else if (drawn) {
                row.draw = QString::number(*drawn);
                line = tail.chainRepeat(row);
            } else {
                const quint64 before = std::max(tail.lastDraw, m_lastNumber);
                line = tail.chain(row, m_lastNumber);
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
        if (line.isEmpty()) {
            whole = false;
        }
        bytes += line;
    }
    m_lastNumber = std::max(m_lastNumber, tail.lastDraw);
    if (!whole) {
        return std::nullopt;
    }
    return bytes;
}

bool RecordAppender::append(QList<DrawRow> &rows)
{
    const QByteArray name = QFile::encodeName(m_path);
    // Not blocking: a FIFO in the file's place is refused at once rather
    // than holding the record's writer until a reader comes. A row that
    // cannot be one line is never written, nor the other rows of its draw,
    // and no record is begun for them.
    const bool oneLineEach = std::all_of(
        rows.cbegin(), rows.cend(), [](const DrawRow &row) { return fitsOnOneLine(row.fields()); });
    Descriptor file(oneLineEach ? ::open(name.constData(),
                                         O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666)
                                : -1);
    struct stat opened = {};
    const bool ready = file.fd() >= 0 && ::fstat(file.fd(), &opened) == 0 &&
                       S_ISREG(opened.st_mode) && lockExclusively(file.fd(), RecordLockWaitMs) &&
                       ::fstat(file.fd(), &opened) == 0;
    if (!ready) {
        // The draw was decided all the same: its numbers are taken, after
        // the last one that the record holds, if it can be read.
        RecordTail tail;
        tail.lastDraw = std::max(m_lastNumber, lastDrawOf(name));
        chainAll(tail, rows);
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
    const std::optional<QByteArray> rowBytes = chainAll(tail, rows);
    if (!rowBytes) {
        // A row that cannot be one line, or a record that has used up its
        // numbers: the draw is not written, none of its rows, as any row
        // that cannot be, rather than numbered from the start again.
        return false;
    }
    const QByteArray bytes = isNew ? recordStart(wide) + *rowBytes : *rowBytes;

    // A failed row is cut off again, under the lock: the next row starts
    // where the last whole one ended, whoever writes it.
    bool saved = appendDurably(file.fd(), bytes, opened.st_size, m_calls);
    if (saved) {
        m_known = KnownEnd{quint64(opened.st_dev), quint64(opened.st_ino),
                           opened.st_size + bytes.size(), tail};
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
