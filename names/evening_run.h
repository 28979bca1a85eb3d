// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_EVENING_RUN_H
#define NAMES_EVENING_RUN_H

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/evening.h"
#include "values/packed_texts.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <utility>

namespace names {

// The most winners one draw gives: each takes a row of its own in the middle
// of the window, in type that the back of a hall still reads.
inline constexpr int MostWinnersInOneDraw = 10;

// The evening of prizes that the main window holds, without the window: who
// is out, whether a draw may start, the rows of each draw and of each act of
// the operator, in the order the record takes them.
class EveningRun
{
public:
    // The evening the record holds (its last one), or none: then the first
    // draw opens one.
    explicit EveningRun(std::optional<record::Evening> fromRecord);

    const record::Evening &evening() const { return m_evening; }

    // The list's first count entries that are out, from 0, ascending. The
    // list is gone over once; after that only the entries added since and
    // each draw's last winner are looked for, so that a click does not hold
    // the window over a long list again.
    const QList<qsizetype> &outIndexes(const values::PackedTexts &names, qsizetype count);

    // Why a draw of the winners asked for (none: the count box holds no
    // number of them) cannot start from the first count names, when the
    // window shows at most mostAtOnce of them at once; none when it can.
    std::optional<QString> refusal(const values::PackedTexts &names, qsizetype count,
                                   std::optional<int> howMany,
                                   int mostAtOnce = MostWinnersInOneDraw);

    // The draw: its rows in the order they go into the record (the
    // evening's opening row first, when the record has none yet) and its
    // winners, who are out of every later draw of the evening from now on.
    record::EveningPick draw(const values::PackedTexts &names, qsizetype count,
                             const record::DrawSeed &seed, int howMany, const QString &prize,
                             const QDateTime &moment);
    // Whether the next draw's rows take a number for the evening's opening
    // row before their own.
    bool opensWithNextDraw() const { return !m_opened; }
    // The evening's opening row goes into the record with something other
    // than the next draw's rows (a witnessed draw's commitment, which binds
    // the draw to the evening): true when it was still to be written.
    bool takeOpening() { return !std::exchange(m_opened, true); }

    // The last winner, marked absent: the row that says so; none when there
    // is no winner yet or the last is marked already.
    bool canMarkAbsent() const;
    std::optional<record::DrawRow> markAbsent(const QDateTime &moment);

    // A new evening, opened at once by the row given: nobody is out of it.
    record::DrawRow openNew(const QDateTime &moment);

private:
    void follow(const values::PackedTexts &names, qsizetype count);

    record::Evening m_evening;
    bool m_opened = false;
    // How many of the list's entries have been looked at, how many of them
    // are empty, and those that are out (from 0, ascending).
    qsizetype m_followed = 0;
    qsizetype m_empty = 0;
    QList<qsizetype> m_out;
};

// What the count box holds, as a number of winners: a whole number from 1 to
// MostWinnersInOneDraw, in either script's digits; none otherwise.
std::optional<int> winnersAsked(const QString &text);

// How a text goes into the list of winners: as read out (cut to a readable
// length), or as shown (its hidden marks made visible too).
enum class TextForm { Read, Shown };

// The winners so far, as the window lists them: each draw's prize on a line
// of its own (when it had one), then its winners, numbered through the
// evening, an absent one marked so.
QStringList winnersSoFarLines(const record::Evening &evening, TextForm form);

} // namespace names

#endif
