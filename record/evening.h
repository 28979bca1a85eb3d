// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_EVENING_H
#define RECORD_EVENING_H

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/record_reader.h"
#include "values/packed_texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace record {

// An evening of prizes: every winner leaves the later draws of the evening,
// and a draw may give several winners, each decided by a value of its own
// from the draw's one seed.

// k of the winner in place j of a draw: place 1 takes decidingValue(seed);
// place j >= 2 the top 53 bits of SHA-256(seed bytes, then j as 4 bytes
// big-endian).
quint64 placeDecidingValue(QByteArrayView seed, int place);

struct EveningPick;

struct EveningWinner
{
    // The draw's number in the record; 0 while the record has not given it.
    quint64 draw = 0;
    QString prize;
    int place = 1;
    // In the whole list, from 1: the line of names.txt.
    qsizetype position = 0;
    QString name;
    bool absent = false;
};

// The evening as the record holds it: its opening row's number and its
// winners in order. A name is out once a winner had its text, so a name
// listed twice leaves with both of its entries; an empty entry never takes
// part.
class Evening
{
public:
    Evening() = default;
    explicit Evening(quint64 id) : m_id(id) {}

    // The draw number of the evening's opening row; 0 for an evening that
    // the record has not opened yet.
    quint64 id() const { return m_id; }
    void setId(quint64 id) { m_id = id; }
    const QList<EveningWinner> &winners() const { return m_winners; }

    bool isOut(const QString &text) const;
    // The entries among the first count that are out, from 1, ascending:
    // those that are not empty and have a winner's text.
    QList<qsizetype> outPositions(const values::PackedTexts &names, qsizetype count) const;
    // How many of the first count entries are still in the draw.
    qsizetype remaining(const values::PackedTexts &names, qsizetype count) const;

    void add(const EveningWinner &winner);
    // Marks the last winner absent; false when there is none or it is
    // marked already.
    bool markAbsent();
    // Gives the winners without a number the number the record gave their draw.
    void numberLastDraw(quint64 draw);

    // The last evening that a names row opened in the record as the reader
    // gives it, from its start; none when the record opened none.
    static std::optional<Evening> fromRecord(RecordReader &reader);
    // The same for the record at path (a plain file only); none also when
    // it cannot be read.
    static std::optional<Evening> lastEvening(const QString &path);

private:
    friend EveningPick pickEveningWinners(const values::PackedTexts &names, qsizetype count,
                                          const Evening &evening, const DrawSeed &seed, int howMany,
                                          const QString &prize, const QDateTime &moment);

    quint64 m_id = 0;
    QList<EveningWinner> m_winners;
    // The winners' texts as UTF-8, as the list's entries are compared; and
    // the SHA-256 of those that the record keeps only the beginning of.
    QSet<QByteArray> m_out;
    QSet<QByteArray> m_outCut;
};

// The out field's text: positions one space apart.
QString outText(const QList<qsizetype> &positions);
// The positions of an out field; none when it is not ascending whole
// numbers from 1, one space apart (an empty field is an empty list).
std::optional<QList<qsizetype>> readOutText(QStringView text);

// The entries among the first count (from 1, ascending) whose text is text.
QList<qsizetype> entriesWithText(const values::PackedTexts &names, qsizetype count,
                                 const QString &text);

// The same for the result that a row of the record gives, also where the
// record keeps only the beginning of a very long one.
QList<qsizetype> entriesWithRecordedResult(const values::PackedTexts &names, qsizetype count,
                                           const DrawRow &row, const RecordLine &line);

// The empty entries of a list, found in one pass, for many picks from its
// first entries (as --verify makes them, one for each row).
class EmptyEntries
{
public:
    EmptyEntries(const values::PackedTexts &names, qsizetype count);
    // As eveningWinnerIndex, for the first count entries of the list.
    std::optional<qsizetype> winnerIndex(qsizetype count, const QList<qsizetype> &out,
                                         quint64 k) const;

private:
    qsizetype m_count = 0;
    QList<qsizetype> m_empty;
};

// The index (from 0, in the whole list) of the winner among the first count
// entries without the empty ones and those at the given positions (from 1,
// ascending): floor(M x k / 2^53) among the M that remain. None when none
// remains.
std::optional<qsizetype> eveningWinnerIndex(const values::PackedTexts &names, qsizetype count,
                                            const QList<qsizetype> &out, quint64 k);

struct EveningPick
{
    // One row per winner, in place order, all with the draw's seed; the
    // record gives them their one number. Their list fingerprint is taken
    // with the write, as for any names row.
    QList<DrawRow> rows;
    QList<EveningWinner> winners;
};

// The draw of howMany winners from the first count entries, after the
// evening's winners so far. Fewer winners than asked when fewer remain
// (the caller says how many are left before it draws).
EveningPick pickEveningWinners(const values::PackedTexts &names, qsizetype count,
                               const Evening &evening, const DrawSeed &seed, int howMany,
                               const QString &prize, const QDateTime &moment);

// The row that opens an evening; the record gives it its number, which is
// the evening's id.
DrawRow eveningOpeningRow(const QDateTime &moment);
// A winner's row: a names row with the evening's fields. evening 0: the
// evening opened in the same write.
DrawRow eveningWinnerRow(const QDateTime &moment, const DrawSeed &seed, int place,
                         qsizetype entries, qsizetype index, const QString &winner, quint64 evening,
                         const QList<qsizetype> &out, const QString &prize);
// The row that marks a winner absent: the winner's draw number, place,
// position, name and prize. A draw or evening of 0: the last that this
// run's record writer wrote.
DrawRow absentRow(const QDateTime &moment, quint64 evening, const EveningWinner &winner);

} // namespace record

#endif
