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
    if (kind == QLatin1String(AbsentKind)) {
        return true;
    }
    return kind.isEmpty() && plainWholeNumber(line.fields.at(EveningPlaceField)).value_or(0) >= 2;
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
        lastDraw = statedDrawNumber(line).value_or(lastDraw + 1);
    }
    lastLineSha256 = line.sha256;
    endsWithLineEnd = line.ended;
}

QByteArray RecordTail::chain(DrawRow &row, quint64 lowestDraw)
{
    // A witnessed draw was bound to its number before it was drawn: it keeps
    // it, unless the record has gone past it.
    const quint64 bound = plainWholeNumber(row.draw).value_or(0);
    const quint64 number = std::max(std::max(lastDraw, lowestDraw) + 1, bound);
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

QByteArray RecordAppender::chainAll(RecordTail &tail, QList<DrawRow> &rows)
{
    QByteArray bytes;
    std::optional<quint64> drawn;
    for (DrawRow &row : rows) {
        if (row.kind == QLatin1String(OpeningKind)) {
            bytes += tail.chain(row, m_lastNumber);
            m_evening = plainWholeNumber(row.draw).value_or(0);
            continue;
        }
        if (row.isWide() && row.evening.isEmpty() && m_evening > 0) {
            row.evening = QString::number(m_evening);
        }
        if (row.kind == QLatin1String(AbsentKind)) {
            // Marks a winner of this writer's last draw when it names no draw.
            if (row.draw.isEmpty() && m_lastDrawn > 0) {
                row.draw = QString::number(m_lastDrawn);
            }
            bytes += tail.chainRepeat(row);
        } else if (drawn) {
            row.draw = QString::number(*drawn);
            bytes += tail.chainRepeat(row);
        } else {
            bytes += tail.chain(row, m_lastNumber);
            drawn = tail.lastDraw;
            m_lastDrawn = tail.lastDraw;
        }
        m_lastNumber = std::max(m_lastNumber, tail.lastDraw);
    }
    m_lastNumber = std::max(m_lastNumber, tail.lastDraw);
    return bytes;
}

bool RecordAppender::append(QList<DrawRow> &rows)
{
    const QByteArray name = QFile::encodeName(m_path);
    // Not blocking: a FIFO in the file's place is refused at once rather
    // than holding the record's writer until a reader comes. A row that
    // cannot be one line is never written, and no record is begun for it.
    const bool oneLine = std::all_of(rows.cbegin(), rows.cend(), [](const DrawRow &row) {
        return fitsOnOneLine(row.fields());
    });
    Descriptor file(
        oneLine
            ? ::open(name.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666)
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
    QByteArray bytes = isNew ? recordStart(wide) : QByteArray();
    bytes += chainAll(tail, rows);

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

quint64 nextDrawNumber(const QString &path)
{
    return lastDrawOf(QFile::encodeName(path)) + 1;
}

bool appendDrawRow(const QString &path, const DrawRow &row)
{
    return RecordAppender(path).append(row);
}

} // namespace record
