// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/evening_check.h"

#include "record/evening.h"
#include "values/readable_text.h"
#include "values/sha256.h"
#include "values/shown_name.h"

#include <QDateTime>
#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <iterator>

namespace record {

namespace {

// A text of the record as the report shows it: cut to a readable length,
// its hidden marks and its control characters (a tab, a line end) shown,
// in an isolate of its own.
QString shownField(const QString &text)
{
    QString shown = values::shownName(values::readableText(text));
    // Runs last and swaps one character for one, so a tab or line end in a recorded name cannot
    // break the report's line or its columns.
    for (QChar &c : shown) {
        if (c.category() == QChar::Other_Control) {
            c = values::HiddenMarkShown;
        }
    }
    return shown;
}

// How many columns a text takes in plain text: marks that sit on a letter
// and the invisible controls take none.
qsizetype columnsOf(QStringView text)
{
    qsizetype columns = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A surrogate pair is one character: its high half is counted and its low half skipped.
        // Likewise an "e" followed by a combining accent takes one column, not two.
        if (c.isLowSurrogate()) {
            continue;
        }
        const QChar::Category category = c.category();
        if (category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing ||
            category == QChar::Other_Format) {
            continue;
        }
        ++columns;
    }
    return columns;
}

QString padded(const QString &text, qsizetype columns)
{
    // A text already as wide as the column gets no spaces; the lower bound of 0 keeps the count
    // from going negative.
    return text + QString(std::max<qsizetype>(0, columns - columnsOf(text)), u' ');
}

int placeOf(const DrawRow &row)
{
    // An unreadable place becomes 0, which winner() refuses and which matches no stored winner in
    // absent(). The cap keeps large numbers within int.
    return int(std::min<quint64>(plainWholeNumber(row.place).value_or(0), 1u << 30));
}

// Both kinds of key are SHA-256 values, so they can share one set. Being cut depends on the name's
// length, so the same name gets the same kind of key each time.
QByteArray nameKey(const DrawRow &row, const RecordLine &line)
{
    // A name too long to be kept whole is known by the hash of its bytes.
    return line.isCut(ResultField) ? line.cutFieldSha256.at(ResultField)
                                   : values::Sha256::of(row.result.toUtf8());
}

} // namespace

// The list may be null; the rows are then checked without working out who is out. A given list is
// read again with each winner's row, so it has to outlive the checks.
EveningCheck::EveningCheck(const values::PackedTexts *names) : m_names(names) {}

// Gives null both for an unreadable number and for an evening that was not opened. The pointer
// leads into m_evenings, so it must not be kept past the next opening, whose append may move the
// elements.
EveningCheck::State *EveningCheck::stateOf(const DrawRow &row)
{
    const std::optional<quint64> id = plainWholeNumber(row.evening);
    const auto found = id ? m_byId.constFind(*id) : m_byId.constEnd();
    return found == m_byId.constEnd() ? nullptr : &m_evenings[*found];
}

RowCheck EveningCheck::opening(const DrawRow &row, quint64 draw, qsizetype)
{
    // An opening row ends the draw before it: a place 2 after it no longer has a place 1 to
    // follow.
    m_last.reset();
    // An opening row decides nothing, so anything that belongs to a draw, a list or a winner makes
    // it malformed. Only its time has to be filled in and readable.
    const bool bare = row.entries.isEmpty() && row.listSha256.isEmpty() &&
                      row.maximumText.isEmpty() && row.maximum.isEmpty() &&
                      row.publicSeed.isEmpty() && row.sequence.isEmpty() && row.seed.isEmpty() &&
                      row.k.isEmpty() && row.position.isEmpty() && row.result.isEmpty() &&
                      row.commitment.isEmpty() && row.secret.isEmpty() && row.witness.isEmpty() &&
                      row.out.isEmpty() && row.prize.isEmpty() && row.place.isEmpty();
    if (!bare || !QDateTime::fromString(row.time, Qt::ISODateWithMs).isValid()) {
        return malformed(QStringLiteral("حقول افتتاح الأمسية غير مقروءة"),
                         QStringLiteral("the fields of an evening's opening row cannot be read"));
    }
    // An unreadable number is an empty optional, which equals no draw, so it is reported here as
    // well.
    if (plainWholeNumber(row.evening) != draw) {
        return wrong(
            QStringLiteral("رقم الأمسية %1 ليس رقم سحب افتتاحها %2").arg(row.evening).arg(draw),
            QStringLiteral("the evening's number %1 is not the number %2 of the row that "
                           "opens it")
                .arg(row.evening)
                .arg(draw));
    }
    // Without this test the second opening would take over the number in m_byId, and later rows
    // would be checked against an evening with no winners.
    if (m_byId.contains(draw)) {
        return wrong(QStringLiteral("الأمسية %1 مفتتحة من قبل").arg(draw),
                     QStringLiteral("evening %1 was opened before").arg(draw));
    }
    // The size before the append is the index the new evening gets. In the other order the map
    // would point one past it.
    m_byId.insert(draw, m_evenings.size());
    m_evenings.append(State{draw, {}, {}, {}});
    return holds(QStringLiteral("تُفتتح أمسية جديدة (الأمسية %1)، لا أحد خارج السحب").arg(draw),
                 QStringLiteral("a new evening opens (evening %1), nobody is out").arg(draw));
}

// Takes the verdict already reached on the row and adds the evening's rules to it: the evening is
// open, the places follow each other, the name is new and the out field fits. The row enters the
// state before most of these tests, so that one wrong row does not make the rows after it look
// wrong too.
RowCheck EveningCheck::winner(const DrawRow &row, const RecordLine &line, quint64 draw,
                              qsizetype ordinal, RowCheck check)
{
    // Takes the row before and clears it in one step, so each early return below leaves nothing
    // for the next row to follow.
    const std::optional<LastWinner> last = std::exchange(m_last, std::nullopt);
    State *const state = stateOf(row);
    const int place = placeOf(row);
    if (check.verdict == Verdict::Malformed) {
        return check;
    }
    if (!state) {
        return wrong(QStringLiteral("الأمسية %1 لم تُفتتح قبل هذا الصف").arg(row.evening),
                     QStringLiteral("evening %1 was not opened before this row").arg(row.evening));
    }
    if (place < 1) {
        return malformed(QStringLiteral("مرتبة الفائز غير مقروءة"),
                         QStringLiteral("the winner's place cannot be read"));
    }
    // Set before the tests further down, so the next place is compared with this row even when
    // this row is found wrong.
    m_last = LastWinner{ordinal,  state->id,   draw,           place,
                        row.seed, row.entries, row.listSha256, row.prize};
    const QByteArray key = nameKey(row, line);
    // Has to be asked before the insert below, after which the answer would be yes for every row.
    const bool again = state->names.contains(key);
    // The row stands as recorded for the rows after it, whatever it is found.
    state->names.insert(key);
    state->winners.append({draw, place, qsizetype(plainWholeNumber(row.position).value_or(0)),
                           row.prize.isEmpty() ? QString() : shownField(row.prize),
                           shownField(row.result), key, false});
    // The copy is taken before putOut() adds this winner: the row's own out field names only those
    // who won earlier.
    const QList<qsizetype> out = state->out;
    putOut(*state, row, line);

    // Place 1 may stand anywhere; a later place needs the one before it in the row directly above.
    // Place 3 in row 12 asks for place 2 in row 11, with the same evening, draw, seed, list and
    // prize.
    if (place >= 2 && (!last || last->ordinal != ordinal - 1 || last->evening != state->id ||
                       last->draw != draw || last->place != place - 1 || last->seed != row.seed ||
                       last->entries != row.entries || last->listSha256 != row.listSha256 ||
                       last->prize != row.prize)) {
        return wrong(
            QStringLiteral("المرتبة %1 لا تلي المرتبة %2 من السحب نفسه (بالبذرة والقائمة والجائزة "
                           "نفسها)")
                .arg(place)
                .arg(place - 1),
            QStringLiteral("place %1 does not follow place %2 of the same draw (with the same "
                           "seed, list and prize)")
                .arg(place)
                .arg(place - 1));
    }
    // A fault found earlier is passed on only now, after the state is updated and the order of
    // places is checked.
    if (check.verdict != Verdict::Holds) {
        return check;
    }
    if (again) {
        return wrong(QStringLiteral("فاز هذا الاسم من قبل في الأمسية %1").arg(state->id),
                     QStringLiteral("this name has won before in evening %1").arg(state->id));
    }
    // The positions in state->out come from the list at hand, so they can be compared with the row
    // only when that list is the one the row was drawn from.
    if (check.list == ListState::Unchanged) {
        const auto entries = qsizetype(plainWholeNumber(row.entries).value_or(0));
        // The state holds positions of the whole list, but the row knows only its first entries.
        // With out at {2, 7} and 5 entries, "2" is expected. upper_bound relies on the ascending
        // order that putOut() keeps.
        const QList<qsizetype> wanted(out.cbegin(),
                                      std::upper_bound(out.cbegin(), out.cend(), entries));
        const QString expected = outText(wanted);
        if (expected != row.out) {
            return wrong(QStringLiteral("الخارجون من السحب ليسوا فائزي الأمسية من قبل: في الصف "
                                        "\"%1\"، وفائزوها يعطون \"%2\"")
                             .arg(values::readableText(row.out), values::readableText(expected)),
                         QStringLiteral("the names out of the draw are not the evening's earlier "
                                        "winners: the row says \"%1\", they give \"%2\"")
                             .arg(values::readableText(row.out), values::readableText(expected)));
        }
    }
    // The positions are one space apart, so "2 5 9" has two spaces and three names; an empty field
    // would wrongly count as one.
    const qsizetype outCount = row.out.isEmpty() ? 0 : row.out.count(u' ') + 1;
    check.arabic += QStringLiteral("؛ الأمسية %1، المرتبة %2، خارج السحب %3")
                        .arg(state->id)
                        .arg(place)
                        .arg(outCount);
    check.english +=
        QStringLiteral("; evening %1, place %2, %3 out").arg(state->id).arg(place).arg(outCount);
    return check;
}

void EveningCheck::putOut(State &state, const DrawRow &row, const RecordLine &line)
{
    // Without a list no positions can be found, and state.out stays empty.
    if (!m_names) {
        return;
    }
    // Searches the whole list and not just the row's entries, as a later row may draw from more of
    // it.
    const QList<qsizetype> found = entriesWithRecordedResult(*m_names, m_names->count(), row, line);
    QList<qsizetype> merged;
    merged.reserve(state.out.size() + found.size());
    // A name on several lines brings several positions, and some may be there already. The union
    // keeps each once and in order, as outText() and the search in winner() need.
    std::set_union(state.out.cbegin(), state.out.cend(), found.cbegin(), found.cend(),
                   std::back_inserter(merged));
    state.out = std::move(merged);
}

RowCheck EveningCheck::absent(const DrawRow &row, quint64 draw, qsizetype)
{
    // An absent row also breaks the run of places: the next winner's row has to begin with place
    // 1.
    m_last.reset();
    State *const state = stateOf(row);
    if (!state) {
        return wrong(QStringLiteral("الأمسية %1 لم تُفتتح قبل هذا الصف").arg(row.evening),
                     QStringLiteral("evening %1 was not opened before this row").arg(row.evening));
    }
    const int place = placeOf(row);
    const QByteArray key = values::Sha256::of(row.result.toUtf8());
    const auto position = plainWholeNumber(row.position);
    for (Winner &winner : state->winners) {
        // Draw and place find the winner; position and name must then agree too.
        if (winner.draw != draw || winner.place != place) {
            continue;
        }
        // A mismatch leaves the loop for the verdict at the end, which says that no winner fits
        // all four.
        if (!position || qsizetype(*position) != winner.position || winner.nameSha256 != key) {
            break;
        }
        if (winner.absent) {
            return wrong(QStringLiteral("الفائز مسجَّل غائبًا من قبل"),
                         QStringLiteral("the winner was marked absent before"));
        }
        // Only the flag is set. The winner stays among the names and positions that are out, so
        // winning again is still reported.
        winner.absent = true;
        // The name goes in last, so a percent sign and digit inside it cannot be filled by a later
        // arg.
        return holds(QStringLiteral("الفائز في السحب %1، المرتبة %2 (%3) غائب")
                         .arg(draw)
                         .arg(place)
                         .arg(winner.name),
                     QStringLiteral("the winner of draw %1, place %2 (%3) is absent")
                         .arg(draw)
                         .arg(place)
                         .arg(winner.name));
    }
    return wrong(
        QStringLiteral("لا فائز في الأمسية %1 بهذا السحب والمرتبة والترتيب والاسم").arg(state->id),
        QStringLiteral("no winner of evening %1 has this draw, place, position and name")
            .arg(state->id));
}

void EveningCheck::tellResults(const std::function<void(const QString &)> &tell) const
{
    // The evenings come in the order they were opened. The number told counts the absent winners
    // as well.
    for (const State &state : m_evenings) {
        tell(QStringLiteral("نتيجة الأمسية %1: %2 فائزًا").arg(state.id).arg(state.winners.size()));
        tell(QStringLiteral("the result of evening %1: %2 winner(s)")
                 .arg(state.id)
                 .arg(state.winners.size()));
        // An evening without winners gets its two lines but no table, which would be headings
        // alone.
        if (state.winners.isEmpty()) {
            continue;
        }
        using Cells = std::array<QString, 5>;
        QList<Cells> table;
        // The two rows of headings are ordinary rows of the table, so they count towards the
        // widths and are padded like the rest.
        table.append({QStringLiteral("السحب"), QStringLiteral("الجائزة"), QStringLiteral("المرتبة"),
                      QStringLiteral("الاسم"), QStringLiteral("غائب")});
        table.append({QStringLiteral("draw"), QStringLiteral("prize"), QStringLiteral("place"),
                      QStringLiteral("name"), QStringLiteral("absent")});
        for (const Winner &winner : state.winners) {
            // Prize and name were made fit to show when winner() stored them, so they are not
            // converted again here.
            table.append({QString::number(winner.draw),
                          winner.prize.isEmpty() ? QStringLiteral("—") : winner.prize,
                          QString::number(winner.place), winner.name,
                          winner.absent ? QStringLiteral("غائب absent") : QString()});
        }
        // Widths are in columns and not in string length, so names with combining marks line up.
        // They start at 0 and grow to the widest cell.
        std::array<qsizetype, 5> widths{};
        for (const Cells &cells : table) {
            for (std::size_t i = 0; i < cells.size(); ++i) {
                widths[i] = std::max(widths[i], columnsOf(cells[i]));
            }
        }
        for (const Cells &cells : table) {
            QString text;
            for (std::size_t i = 0; i < cells.size(); ++i) {
                // With a first column 5 wide, draw 12 gets three spaces to fill it and two more as
                // the gap. The last cell has nothing to its right and is not padded.
                text += i + 1 < cells.size() ? padded(cells[i], widths[i]) + QStringLiteral("  ")
                                             : cells[i];
            }
            // A winner who is not absent has an empty last cell, so the line would end in the
            // padding of the name.
            while (text.endsWith(u' ')) {
                text.chop(1);
            }
            tell(text);
        }
    }
}

} // namespace record
