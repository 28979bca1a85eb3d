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
    if (!line.problem.isEmpty() ||
        (line.fields.size() != DrawRecordColumns && line.fields.size() != ChainedColumns)) {
        return std::nullopt;
    }
    const std::optional<quint64> number = plainWholeNumber(line.fields.at(12));
    return number && *number > 0 ? number : std::nullopt;
}

RecordTail RecordTail::ofNewRecord()
{
    RecordTail tail;
    tail.lastLineSha256 = values::Sha256::of(recordHeaderLine());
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
    lastDraw = statedDrawNumber(line).value_or(lastDraw + 1);
    lastLineSha256 = line.sha256;
    endsWithLineEnd = line.ended;
}

QByteArray RecordTail::chain(DrawRow &row, quint64 lowestDraw)
{
    QByteArray bytes;
    chain(row, lowestDraw, {}, [&bytes](QByteArrayView piece) { bytes += piece; });
    return bytes;
}

void RecordTail::chain(DrawRow &row, quint64 lowestDraw, const PiecedField &pieced,
                       const ByteSink &take)
{
    // A witnessed draw was bound to its number before it was drawn: it keeps
    // it, unless the record has gone past it.
    const quint64 bound = plainWholeNumber(row.draw).value_or(0);
    const quint64 number = std::max(std::max(lastDraw, lowestDraw) + 1, bound);
    row.draw = QString::number(number);
    row.previous = QString::fromLatin1(lastLineSha256.toHex());
    if (!endsWithLineEnd) {
        take("\r\n");
    }
    values::Sha256 line;
    writeCsvLine(
        row.fields(),
        [&line, &take](QByteArrayView piece) {
            line.add(piece);
            take(piece);
        },
        pieced);
    take("\r\n");
    lastDraw = number;
    lastLineSha256 = line.result();
    endsWithLineEnd = true;
}

RecordAppender::RecordAppender(QString path, DiskCalls calls)
    : m_path(std::move(path)), m_calls(std::move(calls))
{
}

bool RecordAppender::append(DrawRow row, const PiecedField &pieced)
{
    const QByteArray name = QFile::encodeName(m_path);
    // Not blocking: a FIFO in the file's place is refused at once rather
    // than holding the record's writer until a reader comes.
    Descriptor file(
        ::open(name.constData(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666));
    struct stat opened = {};
    const bool ready = file.fd() >= 0 && ::fstat(file.fd(), &opened) == 0 &&
                       S_ISREG(opened.st_mode) && lockExclusively(file.fd(), RecordLockWaitMs) &&
                       ::fstat(file.fd(), &opened) == 0;
    if (!ready) {
        // The draw was decided all the same: its number is taken, after the
        // last one that the record holds, if it can be read.
        m_lastNumber = std::max(m_lastNumber, lastDrawOf(name)) + 1;
        m_known.reset();
        return false;
    }
    const bool isNew = opened.st_size == 0;
    RecordTail tail;
    if (isNew) {
        tail = RecordTail::ofNewRecord();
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
        out.add(recordStart());
    }
    tail.chain(row, m_lastNumber, pieced, [&out](QByteArrayView piece) { out.add(piece); });
    m_lastNumber = tail.lastDraw;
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

quint64 nextDrawNumber(const QString &path)
{
    return lastDrawOf(QFile::encodeName(path)) + 1;
}

bool appendDrawRow(const QString &path, const DrawRow &row)
{
    return RecordAppender(path).append(row);
}

} // namespace record
