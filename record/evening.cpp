// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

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
// as the list's fingerprint hashes them.
void forEachEntry(const values::PackedTexts &names, qsizetype count,
                  const std::function<void(qsizetype, QByteArrayView)> &take)
{
    // The count is brought into 0..names.count() here, so a caller may ask for more entries than
    // the list has, or for a negative number, and gets the whole list or nothing.
    names.forEachText(0, std::clamp<qsizetype>(count, 0, names.count()), take);
}

// Looked up without a copy of the entry's bytes.
bool holds(const QSet<QByteArray> &texts, QByteArrayView utf8)
{
    // fromRawData wraps the entry's bytes without owning them. That is enough because the wrapper
    // lives only for this lookup; it must not be stored in a set.
    return texts.contains(QByteArray::fromRawData(utf8.data(), utf8.size()));
}

// The record keeps a field's text as the writer stores it: with an
// apostrophe in front where a spreadsheet would take it for a formula.
bool storedWithApostrophe(QByteArrayView utf8)
{
    // The test for an empty text has to come first, as front() needs at least one byte.
    return !utf8.isEmpty() && QByteArrayView("=+-@\t\r'").contains(utf8.front());
}

// A text that the record keeps only the beginning of, and the hash of all
// of its bytes as stored, by which it is known there.
bool cutInTheRecord(QByteArrayView utf8)
{
    // The apostrophe counts as a stored byte: a text of exactly FieldKeepBytes bytes is kept whole
    // when it starts with a letter, but is cut when it starts with "=".
    return utf8.size() + (storedWithApostrophe(utf8) ? 1 : 0) > RecordReader::FieldKeepBytes;
}

// Hashes the bytes as the record stores them, not as the list has them, so that the result can be
// compared with the hash the reader gives for a cut field.
QByteArray storedSha256(QByteArrayView utf8)
{
    values::Sha256 hash;
    if (storedWithApostrophe(utf8)) {
        hash.add("'");
    }
    hash.add(utf8);
    return hash.result();
}

// What one pass over the first entries finds: how many it looked at, the
// empty ones, and those with one of the texts.
struct Survey
{
    qsizetype count = 0;
    // The two lists count from different bases, and no entry is in both, so their sizes can be
    // subtracted from count without counting an entry twice.
    QList<qsizetype> empty;    // indexes from 0, ascending
    QList<qsizetype> withText; // positions from 1, ascending
};

// texts: as UTF-8; cutTexts: by the hash of texts that the record keeps cut.
Survey survey(const values::PackedTexts &names, qsizetype count, const QSet<QByteArray> &texts,
              const QSet<QByteArray> &cutTexts = {})
{
    Survey found;
    found.count = std::clamp<qsizetype>(count, 0, names.count());
    forEachEntry(names, count, [&](qsizetype index, QByteArrayView utf8) {
        // Empty is asked first, so an empty entry never lands in withText, whatever the sets hold.
        // The length test stands before the hash so that only entries long enough to be cut are
        // hashed.
        if (utf8.isEmpty()) {
            found.empty.append(index);
        } else if ((!texts.isEmpty() && holds(texts, utf8)) ||
                   (!cutTexts.isEmpty() && cutInTheRecord(utf8) &&
                    cutTexts.contains(storedSha256(utf8)))) {
            found.withText.append(index + 1);
        }
    });
    return found;
}

// Goes over the indexes (from 0, below count) that are empty or at an out
// position, in order, each once.
template <typename Take>
void forEachLeftOut(const QList<qsizetype> &empty, const QList<qsizetype> &out, qsizetype count,
                    Take take)
{
    // A merge of two lists that must each be ascending without repeats. With empty {1, 4}, out {3}
    // and count 6, take gets 1, 2 and 4: position 3 is index 2.
    auto e = empty.cbegin();
    auto o = out.cbegin();
    for (;;) {
        const qsizetype nextEmpty = e != empty.cend() ? *e : count;
        // An out position becomes an index by taking 1 off. Anything at or past count is treated
        // as count, which ends the walk, since whatever follows in an ascending list is larger
        // still.
        const qsizetype nextOut = o != out.cend() ? std::min(*o - 1, count) : count;
        const qsizetype next = std::min(nextEmpty, nextOut);
        if (next >= count || !take(next)) {
            return;
        }
        // Both iterators move when both lists name the same index; that is what hands it over once
        // instead of twice.
        if (nextEmpty == next) {
            ++e;
        }
        if (nextOut == next) {
            ++o;
        }
    }
}

// The index of the entry of the given rank (from 0) among those still in.
qsizetype indexOfRank(qsizetype rank, const QList<qsizetype> &empty, const QList<qsizetype> &out,
                      qsizetype count)
{
    // Starts at the rank and moves one further for each left-out index at or before the current
    // one. Rank 2 with empty {1} and out {3}: index 2 passes 1 and becomes 3, passes 2 and becomes
    // 4; the entries still in are 0, 3, 4. The rank must be below stillIn() for the same lists, or
    // the result runs past the list.
    qsizetype index = rank;
    forEachLeftOut(empty, out, count, [&index](qsizetype left) {
        // The left-out indexes ascend, so the first one beyond the index ends the search.
        if (left > index) {
            return false;
        }
        ++index;
        return true;
    });
    return index;
}

qsizetype stillIn(const QList<qsizetype> &empty, const QList<qsizetype> &out, qsizetype count)
{
    // Taking the entries off through the same walk as indexOfRank keeps the two in step: the ranks
    // 0 to left - 1 are exactly those that have an entry.
    qsizetype left = count;
    forEachLeftOut(empty, out, count, [&left](qsizetype) {
        --left;
        return true;
    });
    return left;
}

QList<qsizetype> joined(const QList<qsizetype> &a, const QList<qsizetype> &b)
{
    QList<qsizetype> both;
    both.reserve(a.size() + b.size());
    // set_union needs both inputs ascending and keeps one copy of a position found in both, so the
    // result can go back into forEachLeftOut.
    std::set_union(a.cbegin(), a.cend(), b.cbegin(), b.cend(), std::back_inserter(both));
    return both;
}

// A prize is one line of the record's row.
QString oneLine(QString text)
{
    // Replaces character for character, so the length stays and a CR LF pair becomes two spaces.
    // Applying it a second time changes nothing.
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
    // The first place uses the seed's plain value, so a draw with one winner is decided just as by
    // decidingValue alone. Zero and negative places end here too.
    if (place <= 1) {
        return decidingValue(seed);
    }
    values::Sha256 hash;
    hash.add(seed);
    const auto j = quint32(place);
    // The shifts fix the byte order whatever the machine's own is: place 2 is hashed as 00 00 00
    // 02.
    const char bytes[4] = {char(j >> 24), char(j >> 16), char(j >> 8), char(j)};
    hash.add(QByteArrayView(bytes, 4));
    const QByteArray digest = hash.result();
    quint64 head = 0;
    for (qsizetype i = 0; i < 8; ++i) {
        // Without the cast to quint8 a digest byte from 0x80 up could be sign-extended where char
        // is signed, and would overwrite the bytes gathered before it.
        head = (head << 8) | quint8(digest.at(i));
    }
    // Of the 64 bits gathered, dropping the low 11 leaves 53, so the value is below 2^53, the
    // divisor in the winner's formula.
    return head >> 11;
}

QList<qsizetype> Evening::outPositions(const values::PackedTexts &names, qsizetype count) const
{
    // With nobody out there is nothing to look for, and the pass over the list is saved.
    return m_out.isEmpty() && m_outCut.isEmpty() ? QList<qsizetype>()
                                                 : survey(names, count, m_out, m_outCut).withText;
}

qsizetype Evening::remaining(const values::PackedTexts &names, qsizetype count) const
{
    // The pass is needed even when nobody is out, for the empty entries. Five entries, one of them
    // empty and a winner's name on two, leave 5 - 1 - 2 = 2.
    const Survey found = survey(names, count, m_out, m_outCut);
    return found.count - found.empty.size() - found.withText.size();
}

bool Evening::isOut(const QString &text) const
{
    const QByteArray utf8 = text.toUtf8();
    // A winner added whole is found by its text, one read from a cut field only by its hash, so
    // both sets are asked. The hash is computed only when such winners exist and the text is long
    // enough to be cut.
    return m_out.contains(utf8) ||
           (!m_outCut.isEmpty() && cutInTheRecord(utf8) && m_outCut.contains(storedSha256(utf8)));
}

void Evening::add(const EveningWinner &winner)
{
    // The list keeps each win in order, while the set keeps a text once. A winner with draw 0
    // waits here for numberLastDraw().
    m_winners.append(winner);
    m_out.insert(winner.name.toUtf8());
}

bool Evening::markAbsent()
{
    if (m_winners.isEmpty() || m_winners.last().absent) {
        return false;
    }
    // Only the flag changes: the name stays in m_out, so an absent winner does not return to the
    // later draws.
    m_winners.last().absent = true;
    return true;
}

void Evening::numberLastDraw(quint64 draw)
{
    // Walks back from the end and stops at the first winner that has a number. Draws 4, 0, 0
    // become 4, 5, 5 when given 5. Number a draw before adding the winners of the next one, or
    // both get the same number.
    for (qsizetype i = m_winners.size() - 1; i >= 0 && m_winners.at(i).draw == 0; --i) {
        m_winners[i].draw = draw;
    }
}

std::optional<Evening> Evening::fromRecord(RecordReader &reader)
{
    std::optional<Evening> evening;
    RecordLine line;
    // The first line is read off and not taken as a row; a reader without even that gives no
    // evening.
    if (!reader.next(line)) {
        return evening;
    }
    while (reader.next(line)) {
        // A line that cannot be used is passed over, so it costs its own row and not the whole
        // evening.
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
                // emplace replaces the whole object, so the winners and out texts of the evening
                // before go with it. An opening row without a usable number leaves the current
                // evening as it is.
                evening.emplace(*draw);
            }
            continue;
        }
        // The order matters: evening is tested before id() is read from it. An unreadable evening
        // field is an empty optional, which equals no id, so such a row is skipped.
        if (!evening || !draw || plainWholeNumber(row.evening) != evening->id()) {
            continue;
        }
        // An unreadable place counts as the first. The cap at 2^30 keeps the number within int.
        const int place = int(std::min<quint64>(plainWholeNumber(row.place).value_or(1), 1 << 30));
        const auto position = qsizetype(plainWholeNumber(row.position).value_or(0));
        if (row.kind.isEmpty()) {
            const EveningWinner winner{*draw, row.prize, place, position, row.result, false};
            // A cut name must not go through add(): its beginning would enter m_out as a whole
            // name and put out an entry that has just that text.
            if (line.isCut(ResultField)) {
                // Only its beginning is kept: the name is known by its hash.
                evening->m_winners.append(winner);
                evening->m_outCut.insert(line.cutFieldSha256.at(ResultField));
            } else {
                evening->add(winner);
            }
        } else if (row.kind == QLatin1String(AbsentKind)) {
            // Looks only at the winners read so far, so the absent row has to stand after the
            // winner's row. Draw and place together pick the winner; the name is not compared.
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
    // The check is made on the opened descriptor and not on the path, so it is about the very file
    // that is read afterwards.
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    RecordReader reader([fd](char *room, qint64 size) -> qint64 {
        for (;;) {
            const ssize_t got = ::read(fd, room, size_t(size));
            // A read broken off by a signal is tried again, as its -1 would otherwise pass for a
            // failure. Other results go to the reader as they are: 0 at the end, -1 on an error.
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return qint64(got);
        }
    });
    // The reader reads through fd, so the descriptor is closed only once fromRecord is done.
    std::optional<Evening> evening = fromRecord(reader);
    ::close(fd);
    return evening;
}

QString outText(const QList<qsizetype> &positions)
{
    QString text;
    for (const qsizetype position : positions) {
        // The space goes before each position but the first, so {2, 5, 9} gives "2 5 9" and an
        // empty list an empty text.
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
    // Splitting an empty text gives one empty part, not none, so the empty list is answered before
    // the split.
    if (text.isEmpty()) {
        return positions;
    }
    for (const QStringView part : text.split(u' ')) {
        const std::optional<quint64> position = plainWholeNumber(part.toString());
        // Refuses 0, leading zeros, numbers too large for the cast below, and a position not above
        // the one before. "2 5 9" is read; "2 5 5", "5 2" and "02" are not. The callers' merges
        // depend on this strict order.
        if (!position || *position == 0 || part.startsWith(u'0') ||
            *position > quint64(std::numeric_limits<qsizetype>::max()) ||
            (!positions.isEmpty() && qsizetype(*position) <= positions.last())) {
            return std::nullopt;
        }
        positions.append(qsizetype(*position));
    }
    return positions;
}

QList<qsizetype> entriesWithText(const values::PackedTexts &names, qsizetype count,
                                 const QString &text)
{
    QList<qsizetype> found;
    const QByteArray wanted = text.toUtf8();
    // An empty text finds nothing, although the list may have empty entries: they take no part in
    // a draw.
    if (wanted.isEmpty()) {
        return found;
    }
    forEachEntry(names, count, [&](qsizetype index, QByteArrayView utf8) {
        // The comparison is by bytes, so case and different encodings of the same letter count as
        // different names.
        if (utf8.size() == wanted.size() && utf8 == QByteArrayView(wanted)) {
            found.append(index + 1);
        }
    });
    return found;
}

QList<qsizetype> entriesWithRecordedResult(const values::PackedTexts &names, qsizetype count,
                                           const DrawRow &row, const RecordLine &line)
{
    // The kept beginning of a cut result would not equal the full entry, so such a row is matched
    // by hash instead.
    if (!line.isCut(ResultField)) {
        return entriesWithText(names, count, row.result);
    }
    return survey(names, count, {}, {line.cutFieldSha256.at(ResultField)}).withText;
}

EmptyEntries::EmptyEntries(const values::PackedTexts &names, qsizetype count)
{
    // Without texts to look for, the pass only gathers the empty entries and hashes nothing.
    const Survey found = survey(names, count, {});
    m_count = found.count;
    m_empty = found.empty;
}

std::optional<qsizetype> EmptyEntries::winnerIndex(qsizetype count, const QList<qsizetype> &out,
                                                   quint64 k) const
{
    // Only the entries gone over by the constructor are known, so a larger count is cut to them. A
    // smaller one is fine: the walk ignores empty entries at or beyond it.
    const qsizetype upTo = std::clamp<qsizetype>(count, 0, m_count);
    const qsizetype left = stillIn(m_empty, out, upTo);
    // With nobody left there is no rank to compute, so this has to come before the call below.
    if (left == 0) {
        return std::nullopt;
    }
    // The value gives a rank among those left, which is then turned into an index of the whole
    // list. With 3 left and k = 2^52 the rank is floor(1.5) = 1, the second of them. The qualifier
    // is needed because the member function hides the free one of the same name.
    return indexOfRank(qsizetype(record::winnerIndex(quint64(left), k)), m_empty, out, upTo);
}

std::optional<qsizetype> eveningWinnerIndex(const values::PackedTexts &names, qsizetype count,
                                            const QList<qsizetype> &out, quint64 k)
{
    return EmptyEntries(names, count).winnerIndex(count, out, k);
}

EveningPick pickEveningWinners(const values::PackedTexts &names, qsizetype count,
                               const Evening &evening, const DrawSeed &seed, int howMany,
                               const QString &prize, const QDateTime &moment)
{
    EveningPick pick;
    const QString prizeLine = oneLine(prize);
    // One pass for the list's empty entries and the evening's winners; then
    // one for each winner's text, which may stand on other lines too.
    const Survey found = survey(names, count, evening.m_out, evening.m_outCut);
    // This copy grows from place to place, while the evening itself is not changed: the caller
    // adds the winners to it.
    QList<qsizetype> out = found.withText;
    for (int place = 1; place <= howMany; ++place) {
        const qsizetype left = stillIn(found.empty, out, found.count);
        if (left == 0) {
            break;
        }
        const quint64 k = placeDecidingValue(seed.bytes, place);
        const qsizetype index =
            indexOfRank(qsizetype(winnerIndex(quint64(left), k)), found.empty, out, found.count);
        const QString name = names.at(index);
        // The row is built before this winner's entries join out, so its out field names those who
        // were out when this place was drawn.
        pick.rows.append(eveningWinnerRow(moment, seed, place, count, index, name, evening.id(),
                                          out, prizeLine));
        // Draw 0 marks the winner as not yet numbered, which numberLastDraw() looks for later.
        pick.winners.append({0, prizeLine, place, index + 1, name, false});
        if (place < howMany) {
            // A name leaves with each of its lines. For A, empty, B, A, C, four are in at first;
            // once A wins, positions 1 and 4 are out and B and C remain. After the last place the
            // pass would serve nothing.
            out = joined(out, entriesWithText(names, count, name));
        }
    }
    return pick;
}

DrawRow eveningOpeningRow(const QDateTime &moment)
{
    // Every field not set here stays as DrawRow has it; EveningCheck::opening() refuses an opening
    // row that carries a seed, a list or a result.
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
    // The base row gets the value of this place, not of the seed alone, so that each row of a draw
    // can be recomputed by itself.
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
    // A draw or evening still at 0 is written as an empty field, not as the digit 0.
    row.draw = winner.draw > 0 ? QString::number(winner.draw) : QString();
    row.kind = QLatin1String(AbsentKind);
    row.evening = evening > 0 ? QString::number(evening) : QString();
    row.prize = oneLine(winner.prize);
    row.place = QString::number(winner.place);
    return row;
}

} // namespace record
