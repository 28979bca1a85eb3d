// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_EVENING_CHECK_H
#define RECORD_EVENING_CHECK_H

#include "record/draw_record.h"
#include "record/row_check.h"
#include "values/packed_texts.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace record {

// The rules of an evening, over the rows of a record in order: who was out
// of each draw, nobody won twice, the places of a draw, the absent winners;
// and the evenings' results for the end of the report. Keeps, for each
// evening, its winners (their names cut to the length a report shows) and
// the list positions they put out, not the rows.
class EveningCheck
{
public:
    // names: today's entries of the names file, or null when there is none.
    explicit EveningCheck(const values::PackedTexts *names);

    // Each takes a names row of an evening in the record's order; ordinal
    // counts the record's lines, so that the places of one draw are known
    // to stand together.
    RowCheck opening(const DrawRow &row, quint64 draw, qsizetype ordinal);
    // check: what the row's own check found (its seed, k, list and name).
    RowCheck winner(const DrawRow &row, const RecordLine &line, quint64 draw, qsizetype ordinal,
                    RowCheck check);
    RowCheck absent(const DrawRow &row, quint64 draw, qsizetype ordinal);
    // Whether a row earlier in the record opened the evening of this id.
    bool isOpened(quint64 id) const { return m_byId.contains(id); }

    // The result of every evening, in the order they were opened: a title
    // and a table of its winners, each line given in turn.
    void tellResults(const std::function<void(const QString &)> &tell) const;

private:
    struct Winner
    {
        quint64 draw = 0;
        int place = 1;
        qsizetype position = 0;
        // As the report shows them: cut, their hidden marks shown.
        QString prize;
        QString name;
        QByteArray nameSha256;
        bool absent = false;
    };
    struct State
    {
        quint64 id = 0;
        QList<Winner> winners;
        QSet<QByteArray> names;
        // The entries of today's names file (from 1, ascending) whose text
        // is a winner's.
        QList<qsizetype> out;
    };
    struct LastWinner
    {
        qsizetype ordinal = 0;
        quint64 evening = 0;
        quint64 draw = 0;
        int place = 0;
        QString seed;
        QString entries;
        QString listSha256;
        QString prize;
    };

    State *stateOf(const DrawRow &row);
    void putOut(State &state, const DrawRow &row, const RecordLine &line);

    const values::PackedTexts *m_names;
    QList<State> m_evenings;
    QHash<quint64, qsizetype> m_byId;
    std::optional<LastWinner> m_last;
};

} // namespace record

#endif
