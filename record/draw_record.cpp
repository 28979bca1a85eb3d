#include "record/draw_record.h"

#include "record/durable_append.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringDecoder>
#include <QTimeZone>

#include <array>
#include <charconv>
#include <cmath>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

// The record opens with UTF-8's byte order mark, and every line ends with CR LF.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char LineEnd[] = "\r\n";

bool needsQuotes(const QString &field)
{
    for (const QChar c : field) {
        if (c == u',' || c == u'"' || c == u'\r' || c == u'\n') {
            return true;
        }
    }
    return false;
}

std::optional<QString> decodeUtf8(QByteArrayView bytes)
{
    // A field of its own is no start of a text: a U+FEFF at its front is part of it.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless |
                                                     QStringDecoder::Flag::ConvertInitialBom);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

// Reads one row of fields from at, which it leaves after the row's line end.
// Fields are split on the raw bytes: commas, quotes and line ends are single
// bytes that never occur inside a UTF-8 sequence.
struct RowReader
{
    QByteArrayView bytes;
    qsizetype at = 0;
    qsizetype line = 1;

    RecordLine next()
    {
        RecordLine row;
        row.line = line;
        QByteArray field;
        QList<QByteArray> raw;
        bool rowEnded = false;
        while (!rowEnded) {
            field.clear();
            if (at < bytes.size() && bytes[at] == '"') {
                const qsizetype opened = line;
                ++at;
                bool closed = false;
                while (at < bytes.size()) {
                    const char c = bytes[at];
                    if (c == '"') {
                        if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
                            field += '"';
                            at += 2;
                            continue;
                        }
                        ++at;
                        closed = true;
                        break;
                    }
                    if (c == '\n') {
                        ++line;
                    }
                    field += c;
                    ++at;
                }
                if (!closed) {
                    row.problem =
                        QStringLiteral("a quoted field opened on line %1 never closes").arg(opened);
                    return row;
                }
            } else {
                while (at < bytes.size() && bytes[at] != ',' && bytes[at] != '\n' &&
                       bytes[at] != '\r') {
                    if (bytes[at] == '"') {
                        row.problem = QStringLiteral("a quote inside a field without quotes");
                        skipLine();
                        return row;
                    }
                    field += bytes[at];
                    ++at;
                }
            }
            raw.append(field);
            if (at >= bytes.size()) {
                rowEnded = true;
            } else if (bytes[at] == ',') {
                ++at;
            } else if (bytes[at] == '\n' ||
                       (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n')) {
                at += bytes[at] == '\r' ? 2 : 1;
                ++line;
                rowEnded = true;
            } else {
                row.problem = QStringLiteral("a field goes on after its closing quote");
                skipLine();
                return row;
            }
        }
        for (const QByteArray &f : raw) {
            const std::optional<QString> text = decodeUtf8(f);
            if (!text) {
                row.problem = QStringLiteral("text that is not UTF-8");
                row.fields.clear();
                return row;
            }
            row.fields.append(*text);
        }
        return row;
    }

    void skipLine()
    {
        while (at < bytes.size() && bytes[at] != '\n') {
            ++at;
        }
        if (at < bytes.size()) {
            ++at;
            ++line;
        }
    }
};

} // namespace

QString drawRecordPath(const QString &folder)
{
    return folder + QStringLiteral("/draws.csv");
}

QStringList DrawRow::fields() const
{
    return {time,       program,  entries, listSha256, maximumText, maximum,
            publicSeed, sequence, seed,    k,          position,    result};
}

DrawRow DrawRow::fromFields(const QStringList &f)
{
    if (f.size() != DrawRecordColumns) {
        return {};
    }
    return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], f[10], f[11]};
}

QString recordTime(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc();
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString shortestDecimal(double value)
{
    // The fewest digits that read back as the same double, written out in
    // full where that stays readable (a hundred million, not 1e+08), with an
    // exponent only for the very large and the very small.
    const double size = std::fabs(value);
    const auto format = size == 0 || (size >= 1e-7 && size < 1e21) ? std::chars_format::fixed
                                                                   : std::chars_format::scientific;
    std::array<char, 400> text{};
    const std::to_chars_result end =
        std::to_chars(text.data(), text.data() + text.size(), value, format);
    return QString::fromLatin1(text.data(), qsizetype(end.ptr - text.data()));
}

QString listFingerprint(const values::PackedTexts &names, qsizetype count)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    QByteArray chunk;
    for (qsizetype i = 0; i < count && i < names.count(); ++i) {
        chunk += names.at(i).toUtf8();
        chunk += '\n';
        // Hashed in pieces: a million names need not be copied whole.
        if (chunk.size() > 65536) {
            hash.addData(chunk);
            chunk.clear();
        }
    }
    hash.addData(chunk);
    return QString::fromLatin1(hash.result().toHex());
}

DrawRow namesRow(const QDateTime &moment, const DrawSeed &seed, quint64 k, qsizetype entries,
                 qsizetype index, const QString &winner)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("names");
    row.entries = QString::number(entries);
    row.publicSeed = seed.publicSeed;
    row.sequence = seed.sequence > 0 ? QString::number(seed.sequence) : QString();
    row.seed = QString::fromLatin1(seed.bytes.toHex());
    row.k = QString::number(k);
    row.position = QString::number(index + 1);
    row.result = winner;
    return row;
}

DrawRow numberRow(const QDateTime &moment, const DrawSeed &seed, quint64 k,
                  const QString &maximumText, double maximum, const QString &result)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("number");
    row.maximumText = maximumText;
    row.maximum = shortestDecimal(maximum);
    row.publicSeed = seed.publicSeed;
    row.sequence = seed.sequence > 0 ? QString::number(seed.sequence) : QString();
    row.seed = QString::fromLatin1(seed.bytes.toHex());
    row.k = QString::number(k);
    row.result = result;
    return row;
}

QByteArray csvLine(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        const QString &field = fields.at(i);
        if (needsQuotes(field)) {
            line += '"';
            line += QString(field).replace(u'"', QStringLiteral("\"\"")).toUtf8();
            line += '"';
        } else {
            line += field.toUtf8();
        }
    }
    line += LineEnd;
    return line;
}

QByteArray recordStart()
{
    return QByteArray(ByteOrderMark) + DrawRecordHeader + LineEnd;
}

bool appendDrawRow(const QString &path, const DrawRow &row)
{
    const QByteArray name = QFile::encodeName(path);
    // Not blocking: a FIFO in the file's place fails at once rather than
    // holding the record's writer until a reader comes.
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        return false;
    }
    struct stat before = {};
    if (::fstat(fd, &before) != 0) {
        ::close(fd);
        return false;
    }
    const off_t oldLength = before.st_size;
    QByteArray bytes = oldLength == 0 ? recordStart() : QByteArray();
    bytes += csvLine(row.fields());

    // A failed row is cut off again: the next row starts where the last whole one ended.
    bool saved = appendDurably(fd, bytes, oldLength);
    if (::close(fd) != 0) {
        saved = false;
    }
    if (saved && oldLength == 0) {
        // The new file's name lives in its folder: flushed too, so that a power
        // cut keeps the file and not only its blocks.
        flushFolderOf(path);
    }
    return saved;
}

ParsedRecord parseDrawRecord(QByteArrayView bytes)
{
    ParsedRecord record;
    RowReader reader{bytes};
    if (bytes.startsWith(QByteArrayView(ByteOrderMark))) {
        reader.at = 3;
    }
    if (reader.at >= bytes.size()) {
        return record;
    }
    const RecordLine header = reader.next();
    record.headerOk = reader.at == 3 + qsizetype(sizeof(DrawRecordHeader) - 1) + 2 &&
                      header.problem.isEmpty() &&
                      header.fields.join(u',') == QLatin1String(DrawRecordHeader);
    while (reader.at < bytes.size()) {
        record.rows.append(reader.next());
    }
    return record;
}

} // namespace record
