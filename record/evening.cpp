#include "record/evening.h"

#include "record/record_append.h"
#include "record/record_reader.h"
#include "values/sha256.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

// Hands over the UTF-8 of each of the first count entries with its index,
// as the list's fingerprint hashes them: the bytes of a UTF-8 file go over
// as they lie, many lines at once, so that ten million names are looked at
// without being decoded one by one.
void forEachEntry(const values::PackedTexts &names, qsizetype count,
                  const std::function<void(qsizetype, QByteArrayView)> &take)
{
    const qsizetype upTo = std::clamp<qsizetype>(count, 0, names.count());
    qsizetype index = 0;
    QByteArray partial;
    names.forEachUtf8(0, upTo, [&](QByteArrayView piece) {
        while (!piece.isEmpty()) {
            const qsizetype end = piece.indexOf('\n');
            if (end < 0) {
                partial += piece;
                return;
            }
            if (partial.isEmpty()) {
                take(index, piece.first(end));
            } else {
                partial += piece.first(end);
                take(index, partial);
                partial.clear();
            }
            ++index;
            piece = piece.sliced(end + 1);
        }
    });
}

// The entries that are still in: neither empty nor at one of the out
// positions (ascending, from 1). Calls take(index) for each, in order,
// until it returns false.
void forEachRemaining(const values::PackedTexts &names, qsizetype count,
                      const QList<qsizetype> &out, const std::function<bool(qsizetype)> &take)
{
    qsizetype nextOut = 0;
    bool going = true;
    forEachEntry(names, count, [&](qsizetype index, QByteArrayView utf8) {
        while (nextOut < out.size() && out.at(nextOut) < index + 1) {
            ++nextOut;
        }
        const bool isOut = nextOut < out.size() && out.at(nextOut) == index + 1;
        if (going && !utf8.isEmpty() && !isOut) {
            going = take(index);
        }
    });
}

// Looked up without a copy of the entry's bytes.
bool holds(const QSet<QByteArray> &texts, QByteArrayView utf8)
{
    return texts.contains(QByteArray::fromRawData(utf8.data(), utf8.size()));
}

QList<qsizetype> outOf(const values::PackedTexts &names, qsizetype count,
                       const QSet<QByteArray> &winners)
{
    QList<qsizetype> out;
    if (winners.isEmpty()) {
        return out;
    }
    forEachEntry(names, count, [&](qsizetype index, QByteArrayView utf8) {
        if (!utf8.isEmpty() && holds(winners, utf8)) {
            out.append(index + 1);
        }
    });
    return out;
}

// A prize is one line of the record's row.
QString oneLine(QString text)
{
    for (QChar &c : text) {
        if (c == u'\r' || c == u'\n') {
            c = u' ';
        }
    }
    return text;
}

} // namespace

quint64 placeDecidingValue(QByteArrayView seed, int place)
{
    if (place <= 1) {
        return decidingValue(seed);
    }
    values::Sha256 hash;
    hash.add(seed);
    const auto j = quint32(place);
    const char bytes[4] = {char(j >> 24), char(j >> 16), char(j >> 8), char(j)};
    hash.add(QByteArrayView(bytes, 4));
    const QByteArray digest = hash.result();
    quint64 head = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        head = (head << 8) | quint8(digest.at(i));
    }
    return head >> 11;
}

QList<qsizetype> Evening::outPositions(const values::PackedTexts &names, qsizetype count) const
{
    return outOf(names, count, m_out);
}

qsizetype Evening::remaining(const values::PackedTexts &names, qsizetype count) const
{
    qsizetype left = 0;
    forEachEntry(names, count, [&](qsizetype, QByteArrayView utf8) {
        if (!utf8.isEmpty() && !holds(m_out, utf8)) {
            ++left;
        }
    });
    return left;
}

bool Evening::isOut(const QString &text) const
{
    return m_out.contains(text.toUtf8());
}

void Evening::add(const EveningWinner &winner)
{
    m_winners.append(winner);
    m_out.insert(winner.name.toUtf8());
}

bool Evening::markAbsent()
{
    if (m_winners.isEmpty() || m_winners.last().absent) {
        return false;
    }
    m_winners.last().absent = true;
    return true;
}

void Evening::numberLastDraw(quint64 draw)
{
    for (qsizetype i = m_winners.size() - 1; i >= 0 && m_winners.at(i).draw == 0; --i) {
        m_winners[i].draw = draw;
    }
}

std::optional<Evening> Evening::fromRecord(RecordReader &reader)
{
    std::optional<Evening> evening;
    RecordLine line;
    if (!reader.next(line)) {
        return evening;
    }
    while (reader.next(line)) {
        if (!line.problem.isEmpty() || line.fields.size() != EveningColumns) {
            continue;
        }
        const DrawRow row = DrawRow::fromFields(line.fields);
        if (row.program != QLatin1String("names")) {
            continue;
        }
        const std::optional<quint64> draw = plainWholeNumber(row.draw);
        if (row.kind == QLatin1String(OpeningKind)) {
            // A later evening starts from nobody out: the one before is
            // over, and only the last is kept.
            if (draw && *draw > 0) {
                evening.emplace(*draw);
            }
            continue;
        }
        if (!evening || !draw || plainWholeNumber(row.evening) != evening->id()) {
            continue;
        }
        const int place = int(std::min<quint64>(plainWholeNumber(row.place).value_or(1), 1 << 30));
        const auto position = qsizetype(plainWholeNumber(row.position).value_or(0));
        if (row.kind.isEmpty()) {
            evening->add({*draw, row.prize, place, position, row.result, false});
        } else if (row.kind == QLatin1String(AbsentKind)) {
            for (EveningWinner &winner : evening->m_winners) {
                if (winner.draw == *draw && winner.place == place) {
                    winner.absent = true;
                }
            }
        }
    }
    return evening;
}

std::optional<Evening> Evening::lastEvening(const QString &path)
{
    // Only a plain file, as for any read of the record: a FIFO would hold
    // the start until a writer came.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    RecordReader reader([fd](char *room, qint64 size) -> qint64 {
        for (;;) {
            const ssize_t got = ::read(fd, room, size_t(size));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return qint64(got);
        }
    });
    std::optional<Evening> evening = fromRecord(reader);
    ::close(fd);
    return evening;
}

QString outText(const QList<qsizetype> &positions)
{
    QString text;
    for (const qsizetype position : positions) {
        if (!text.isEmpty()) {
            text += u' ';
        }
        text += QString::number(position);
    }
    return text;
}

std::optional<QList<qsizetype>> readOutText(QStringView text)
{
    QList<qsizetype> positions;
    if (text.isEmpty()) {
        return positions;
    }
    for (const QStringView part : text.split(u' ')) {
        const std::optional<quint64> position = plainWholeNumber(part.toString());
        if (!position || *position == 0 || part.startsWith(u'0') ||
            *position > quint64(std::numeric_limits<qsizetype>::max()) ||
            (!positions.isEmpty() && qsizetype(*position) <= positions.last())) {
            return std::nullopt;
        }
        positions.append(qsizetype(*position));
    }
    return positions;
}

std::optional<qsizetype> eveningWinnerIndex(const values::PackedTexts &names, qsizetype count,
                                            const QList<qsizetype> &out, quint64 k)
{
    qsizetype left = 0;
    forEachRemaining(names, count, out, [&left](qsizetype) {
        ++left;
        return true;
    });
    if (left == 0) {
        return std::nullopt;
    }
    const auto wanted = qsizetype(winnerIndex(quint64(left), k));
    std::optional<qsizetype> found;
    qsizetype seen = 0;
    forEachRemaining(names, count, out, [&](qsizetype index) {
        if (seen++ == wanted) {
            found = index;
            return false;
        }
        return true;
    });
    return found;
}

EveningPick pickEveningWinners(const values::PackedTexts &names, qsizetype count,
                               const Evening &evening, const DrawSeed &seed, int howMany,
                               const QString &prize, const QDateTime &moment)
{
    EveningPick pick;
    const QString prizeLine = oneLine(prize);
    Evening after = evening;
    for (int place = 1; place <= howMany; ++place) {
        const QList<qsizetype> out = after.outPositions(names, count);
        const quint64 k = placeDecidingValue(seed.bytes, place);
        const std::optional<qsizetype> index = eveningWinnerIndex(names, count, out, k);
        if (!index) {
            break;
        }
        const QString name = names.at(*index);
        pick.rows.append(eveningWinnerRow(moment, seed, place, count, *index, name, evening.id(),
                                          out, prizeLine));
        const EveningWinner winner{0, prizeLine, place, *index + 1, name, false};
        pick.winners.append(winner);
        after.add(winner);
    }
    return pick;
}

DrawRow eveningOpeningRow(const QDateTime &moment)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("names");
    row.kind = QLatin1String(OpeningKind);
    return row;
}

DrawRow eveningWinnerRow(const QDateTime &moment, const DrawSeed &seed, int place,
                         qsizetype entries, qsizetype index, const QString &winner, quint64 evening,
                         const QList<qsizetype> &out, const QString &prize)
{
    DrawRow row =
        namesRow(moment, seed, placeDecidingValue(seed.bytes, place), entries, index, winner);
    row.evening = evening > 0 ? QString::number(evening) : QString();
    row.out = outText(out);
    row.prize = oneLine(prize);
    row.place = QString::number(place);
    return row;
}

DrawRow absentRow(const QDateTime &moment, quint64 evening, const EveningWinner &winner)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("names");
    row.position = QString::number(winner.position);
    row.result = winner.name;
    row.draw = winner.draw > 0 ? QString::number(winner.draw) : QString();
    row.kind = QLatin1String(AbsentKind);
    row.evening = evening > 0 ? QString::number(evening) : QString();
    row.prize = oneLine(winner.prize);
    row.place = QString::number(winner.place);
    return row;
}

} // namespace record
