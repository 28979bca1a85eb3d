// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/evening_run.h"

#include "values/readable_text.h"
#include "values/shown_name.h"

#include <QChar>

#include <algorithm>
#include <iterator>

namespace names {

namespace {

// Keeps an evening of prizes going without any window. Refusals, draws and outIndexes first pass
// through follow, which brings the out and empty tallies up to the list's present length, so a
// later call looks only at entries added since. A draw then adds its winners to the evening and
// rebuilds the out indexes, while the acts of the operator change the evening and hand back the
// row to record. Indexes are from 0 here, and positions in the record's functions from 1. The free
// functions at the end read the count box and list the winners.
const QString AskForACount = QStringLiteral("اكتب في «عدد الفائزين» عددًا من 1 إلى %1، ثم اسحب.");
const QString TooManyAtOnce =
    QStringLiteral("لا يتسع وسط الشاشة لأكثر من %1 فائزين في سحب واحد، فلا يبدأ السحب. اكتب في "
                   "«عدد الفائزين» عددًا من 1 إلى %1.");
const QString NoNameLeft =
    QStringLiteral("لم يبقَ في السحب أي اسم: فاز في هذه الأمسية كل من في القائمة، فلا يبدأ "
                   "السحب. أضف أسماء، أو ابدأ أمسية جديدة.");
// Both places marked %1 take the names left, since arg fills each occurrence of the lowest marker;
// the second arg then fills %2 with the number asked for.
const QString TooFewLeft =
    QStringLiteral("بقي في السحب %1 من الأسماء فقط، وطُلب %2 فائزين، فلا يبدأ السحب. اكتب في "
                   "«عدد الفائزين» عددًا من 1 إلى %1.");
const QString AbsentMark = QStringLiteral(" (غائب)");

} // namespace

EveningRun::EveningRun(std::optional<record::Evening> fromRecord)
    : m_evening(fromRecord.value_or(record::Evening())), m_opened(fromRecord.has_value())
{
}

void EveningRun::follow(const values::PackedTexts &names, qsizetype count)
{
    // A negative count becomes 0 and one past the list's end becomes its length. A count no higher
    // than before changes nothing, as the tallies only go forward.
    const qsizetype upTo = std::clamp<qsizetype>(count, 0, names.count());
    if (upTo <= m_followed) {
        return;
    }
    if (m_followed == 0) {
        // The whole list at once, as the record reads it.
        for (const qsizetype position : m_evening.outPositions(names, upTo)) {
            m_out.append(position - 1);
        }
        names.forEachText(0, upTo, [this](qsizetype, QByteArrayView utf8) {
            if (utf8.isEmpty()) {
                ++m_empty;
            }
        });
    } else {
        // Names added since: a few, each looked at alone.
        for (qsizetype i = m_followed; i < upTo; ++i) {
            const QString name = names.at(i);
            if (name.isEmpty()) {
                ++m_empty;
            } else if (m_evening.isOut(name)) {
                // Appending keeps m_out ascending, because i is beyond every index looked at
                // before. Empty entries never get here, so refusal can subtract both tallies
                // without taking an entry off twice.
                m_out.append(i);
            }
        }
    }
    m_followed = upTo;
}

const QList<qsizetype> &EveningRun::outIndexes(const values::PackedTexts &names, qsizetype count)
{
    follow(names, count);
    return m_out;
}

std::optional<QString> EveningRun::refusal(const values::PackedTexts &names, qsizetype count,
                                           std::optional<int> howMany, int mostAtOnce)
{
    const int most = std::clamp(mostAtOnce, 1, MostWinnersInOneDraw);
    if (!howMany) {
        return AskForACount.arg(most);
    }
    follow(names, count);
    // With 12 entries followed, 2 empty and 7 out, 3 are left: asking for 5 gives TooFewLeft with
    // 3 and 5.
    const qsizetype left = m_followed - m_empty - m_out.size();
    if (left == 0) {
        return NoNameLeft;
    }
    if (*howMany > left) {
        return TooFewLeft.arg(left).arg(*howMany);
    }
    if (*howMany > most) {
        return TooManyAtOnce.arg(most);
    }
    return std::nullopt;
}

record::EveningPick EveningRun::draw(const values::PackedTexts &names, qsizetype count,
                                     const record::DrawSeed &seed, int howMany,
                                     const QString &prize, const QDateTime &moment)
{
    // Must precede the pick: m_followed bounds the search for the last winner's entries below.
    follow(names, count);
    record::EveningPick pick =
        record::pickEveningWinners(names, count, m_evening, seed, howMany, prize, moment);
    // Added only after the pick, which reads the evening as it stood before this draw.
    for (const record::EveningWinner &winner : pick.winners) {
        m_evening.add(winner);
    }
    if (!pick.rows.isEmpty()) {
        // The last place's row says who was out of it: every earlier winner
        // of the evening and of this draw. Its own winner's entries join them.
        QList<qsizetype> out;
        for (const qsizetype position :
             record::readOutText(pick.rows.last().out).value_or(QList<qsizetype>())) {
            out.append(position - 1);
        }
        QList<qsizetype> won;
        for (const qsizetype position :
             record::entriesWithText(names, m_followed, pick.winners.last().name)) {
            won.append(position - 1);
        }
        m_out.clear();
        // Both lists must be ascending for the union, which keeps an index found in both once. Out
        // 1, 4 and won 2 give 1, 2, 4.
        std::set_union(out.cbegin(), out.cend(), won.cbegin(), won.cend(),
                       std::back_inserter(m_out));
    }
    if (!m_opened) {
        // In the same write as the draw's rows, just before them: the record
        // never holds an evening without its first draw, nor a draw outside one.
        pick.rows.prepend(record::eveningOpeningRow(moment));
        m_opened = true;
    }
    return pick;
}

bool EveningRun::canMarkAbsent() const
{
    // The emptiness test comes first, as last() needs a winner to exist.
    return !m_evening.winners().isEmpty() && !m_evening.winners().last().absent;
}

std::optional<record::DrawRow> EveningRun::markAbsent(const QDateTime &moment)
{
    if (!m_evening.markAbsent()) {
        return std::nullopt;
    }
    return record::absentRow(moment, m_evening.id(), m_evening.winners().last());
}

record::DrawRow EveningRun::openNew(const QDateTime &moment)
{
    // The record gives the opening row its number, which names the evening
    // in the rows after it.
    m_evening = record::Evening();
    // m_followed and m_empty stay, since the list itself is unchanged; only who is out starts
    // over.
    m_out.clear();
    m_opened = true;
    return record::eveningOpeningRow(moment);
}

std::optional<int> winnersAsked(const QString &text)
{
    const QString digits = text.trimmed();
    // Four digits at most keep the value within 9999, so the sum below cannot overflow; "0007"
    // still reads as 7.
    if (digits.isEmpty() || digits.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    for (const QChar c : digits) {
        // digitValue gives -1 for a character that is no digit, and reads Arabic-Indic digits like
        // Western ones: "١٠" goes 1, then 1 * 10 + 0 = 10.
        const int digit = c.digitValue();
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 10 + digit;
    }
    if (value < 1 || value > MostWinnersInOneDraw) {
        return std::nullopt;
    }
    return value;
}

QStringList winnersSoFarLines(const record::Evening &evening, TextForm form)
{
    const auto text = [form](const QString &t) {
        return form == TextForm::Shown ? values::shownText(t) : values::readableText(t);
    };
    QStringList lines;
    const QList<record::EveningWinner> &winners = evening.winners();
    for (qsizetype i = 0; i < winners.size(); ++i) {
        const record::EveningWinner &winner = winners.at(i);
        // A draw's prize heads its winners, once.
        const bool drawBegins =
            i == 0 || winner.place == 1 || winner.draw != winners.at(i - 1).draw;
        if (drawBegins && !winner.prize.isEmpty()) {
            lines.append(text(winner.prize) + u':');
        }
        // The number runs on across draws: after a draw of three, the next winner is 4. Name and
        // mark go in through one arg call, so a "%3" inside a name is not taken for a marker.
        lines.append(QStringLiteral("%1. %2%3")
                         .arg(i + 1)
                         .arg(text(winner.name), winner.absent ? AbsentMark : QString()));
    }
    return lines;
}

} // namespace names
