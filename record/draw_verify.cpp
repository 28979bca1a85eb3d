// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/draw_verify.h"

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/evening.h"
#include "record/evening_check.h"
#include "record/record_append.h"
#include "record/record_reader.h"
#include "record/row_check.h"
#include "values/readable_text.h"
#include "values/sha256.h"
#include "values/shown_name.h"
#include "values/values.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStringBuilder>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace record {

namespace {

constexpr qsizetype ProgramField = 1;
// Positions in the header's order, counted from 0. The first is also the last field of the
// 14-column format; the other two exist in the 17-column format alone.
constexpr qsizetype PreviousField = 13;
constexpr qsizetype CommitmentField = 14;
constexpr qsizetype SecretField = 15;

// A row's time is when its draw began, and it is written once the result is
// on show, after a wait for the record's lock if another writer holds it: a
// row may stand after a later one by that much. A clock set back further is
// noted.
constexpr qint64 TimeBackToleranceMs = 30'000;

// An empty text passes as well, and isIncomplete relies on that: a line that stopped right after a
// comma ends in an empty field.
bool isLowerHexPrefix(const QString &text)
{
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'))) {
            return false;
        }
    }
    return true;
}

// 16 hex digits are the first 8 bytes of the hash; an empty hash gives an empty text.
QString headDigits(const QByteArray &sha256)
{
    return QString::fromLatin1(sha256.toHex().left(16));
}

// Walks the record's lines: the numbering and the chain of every row, and
// the result of every row of the program.
class RecordWalk
{
public:
    RecordWalk(const QString &program, const values::PackedTexts *names,
               const std::function<void(const QString &)> &tell)
        : m_program(program), m_names(names), m_checker(names), m_evenings(names), m_tell(tell)
    {
    }

    VerifyReport run(RecordReader &reader)
    {
        RecordLine line;
        if (!reader.next(line)) {
            headerIsWrong(1);
        } else {
            const QString header = line.fields.join(u',');
            m_unnumberedHeader = header == QLatin1String(UnnumberedRecordHeader);
            if (!reader.startsWithByteOrderMark() || !line.ended || !line.problem.isEmpty() ||
                !isRecordHeader(header)) {
                headerIsWrong(line.line);
            }
            m_previousSha256 = line.sha256;
            while (reader.next(line)) {
                walk(line);
            }
        }
        endCommittedPlaces();
        tellRepeatedSeeds();
        tellAbandoned();
        m_report.readFailed = reader.sourceFailed();
        m_report.headDraw = m_previousDraw;
        m_report.headSha256 = m_previousSha256;
        sumUp();
        return m_report;
    }

private:
    void walk(const RecordLine &line)
    {
        const qsizetype count = line.problem.isEmpty() ? line.fields.size() : 0;
        const bool numbered =
            count == EveningColumns || count == DrawRecordColumns || count == ChainedColumns;
        const bool unnumbered = count == UnnumberedColumns && !m_numberedSeen;
        const std::optional<quint64> stated = statedDrawNumber(line);
        m_bindingProblem.reset();
        followCommittedPlaces(line, stated);
        if (isIncomplete(line, count)) {
            ++m_report.incomplete;
            say(line.line, QStringLiteral("غير مكتمل"), QStringLiteral("INCOMPLETE"),
                QStringLiteral("لم يكتمل السطر (توقّف البرنامج أثناء كتابته)"),
                QStringLiteral("the line is incomplete (the program stopped while writing it)"));
        } else if (numbered || unnumbered) {
            if (numbered && stated) {
                checkPlace(line, *stated);
            }
            checkRow(line, !numbered || stated.has_value());
            noteTimeGoingBack(line);
        } else {
            malformedLine(line, count);
        }
        m_numberedSeen = m_numberedSeen || numbered;
        ++m_ordinal;
        if (!repeatsDrawNumber(line)) {
            m_previousDraw = stated.value_or(drawAfter(m_previousDraw));
        }
        m_lineDraw = stated.value_or(m_previousDraw);
        m_previousSha256 = line.sha256;
    }

    // What a writer leaves when it stops in the middle of a row: the line
    // stops inside a field, or before the row's last field is whole.
    bool isIncomplete(const RecordLine &line, qsizetype count) const
    {
        if (line.cutShort) {
            return true;
        }
        if (!line.problem.isEmpty() || (count == 1 && line.fields.first().isEmpty())) {
            return false;
        }
        if (count == EveningColumns || count == DrawRecordColumns || count == ChainedColumns) {
            const QString &previous = line.fields.at(PreviousField);
            if (previous.size() < 64 && isLowerHexPrefix(previous)) {
                return true;
            }
        }
        // A commitment, and its withdrawal, hold no secret.
        const bool secretKept =
            count == DrawRecordColumns ||
            (count == EveningColumns &&
             line.fields.at(EveningKindField) != QLatin1String(CommitmentKind) &&
             line.fields.at(EveningKindField) != QLatin1String(WithdrawnKind));
        if (secretKept && !line.fields.at(CommitmentField).isEmpty()) {
            const QString &secret = line.fields.at(SecretField);
            return secret.size() < 64 && isLowerHexPrefix(secret);
        }
        if (count == UnnumberedColumns && m_unnumberedHeader && !m_numberedSeen) {
            return false;
        }
        // An evening's row cut short before its last columns.
        return (count < DrawRecordColumns && count != ChainedColumns) ||
               (count > DrawRecordColumns && count < EveningColumns);
    }

    void malformedLine(const RecordLine &line, qsizetype count)
    {
        ++m_report.failed;
        QString arabic;
        QString english;
        // Tested first: such a line has count 0 and would otherwise be reported as having 0
        // fields.
        if (!line.problem.isEmpty()) {
            arabic = QStringLiteral("سطر غير مقروء");
            english = line.problem;
        } else if (count == 1 && line.fields.first().isEmpty()) {
            arabic = QStringLiteral("سطر فارغ");
            english = QStringLiteral("an empty line");
        } else if (count == UnnumberedColumns) {
            arabic = QStringLiteral("صف غير مرقّم بعد صفوف مرقّمة");
            english = QStringLiteral("a row without a number after numbered rows");
        } else {
            // Only rows of more than 17 fields come this far.
            arabic = QStringLiteral("فيه %1 حقلًا بدل 17").arg(count);
            english = QStringLiteral("%1 fields instead of 17").arg(count);
        }
        say(line.line, QStringLiteral("غير مقروء"), QStringLiteral("MALFORMED"), arabic, english);
    }

    // The row's number follows the line before it, and its previous field is
    // the hash of that line: anything removed, inserted, moved or changed
    // breaks one or the other.
    void checkPlace(const RecordLine &line, quint64 stated)
    {
        const bool chained = isHexOf(line.fields.at(PreviousField), m_previousSha256);
        if (repeatsDrawNumber(line)) {
            checkRepeat(line, stated, chained);
            return;
        }
        // After the last number there is none that follows: the row cannot
        // be one of the record's own, whatever it states.
        const bool follows = m_previousDraw < LastDrawNumber;
        const quint64 expected = m_previousDraw + 1;
        if (follows && chained && stated == expected) {
            return;
        }
        if (follows && chained && stated > expected) {
            // The chain is whole around the gap: the rows were never
            // written, or were removed and the chain made again after them.
            const quint64 missing = stated - expected;
            m_report.lost += missing;
            say(line.line, QStringLiteral("صفوف مفقودة"), QStringLiteral("MISSING"),
                QStringLiteral("صفوف مفقودة قبل هذا السطر (حُذفت، أو لم تُكتب قط): السحب %1")
                    .arg(range(expected, stated - 1)),
                QStringLiteral("rows are missing before this line (removed, or never written): "
                               "draw %1")
                    .arg(range(expected, stated - 1)));
            return;
        }
        ++m_report.breaks;
        QString arabic;
        QString english;
        if (!follows) {
            arabic = QStringLiteral("لا رقم يلي السحب %1، فهو آخر الأرقام (رقم هذا الصف %2)")
                         .arg(m_previousDraw)
                         .arg(stated);
            english = QStringLiteral("no draw number follows %1, the last there is (this row "
                                     "states %2)")
                          .arg(m_previousDraw)
                          .arg(stated);
        } else if (stated > expected) {
            arabic = QStringLiteral("حُذفت صفوف قبل هذا السطر (السحب %1)")
                         .arg(range(expected, stated - 1));
            english = QStringLiteral("rows were removed before this line (draw %1)")
                          .arg(range(expected, stated - 1));
        } else if (stated < expected) {
            arabic = QStringLiteral("صف أُدرج أو نُقل أو كُرّر هنا (رقمه %1 بعد %2)")
                         .arg(stated)
                         .arg(m_previousDraw);
            english = QStringLiteral("a row was inserted, moved or copied here (draw %1 after %2)")
                          .arg(stated)
                          .arg(m_previousDraw);
        } else {
            arabic = QStringLiteral("تغيّر السطر السابق أو هذا الصف");
            english = QStringLiteral("the line before it, or this row, was changed");
        }
        if (m_firstBreak == 0) {
            m_firstBreak = line.line;
        }
        say(line.line, QStringLiteral("السلسلة منقطعة"), QStringLiteral("CHAIN BROKEN"), arabic,
            english);
    }

    // A later place repeats its draw's number, which the row before it has;
    // an absent row repeats the number of a draw made before it (whether
    // that draw holds such a winner is the evening's check); a withdrawal
    // and a witnessed draw repeat the number of a commitment that stands
    // open before them, whatever other rows came between.
    void checkRepeat(const RecordLine &line, quint64 stated, bool chained)
    {
        const QString &kind = line.fields.at(EveningKindField);
        const bool laterPlace =
            kind.isEmpty() && plainWholeNumber(line.fields.at(EveningPlaceField)).value_or(0) >= 2;
        bool follows = false;
        QString arabic;
        QString english;
        if (kind == QLatin1String(AbsentKind)) {
            follows = stated <= m_previousDraw;
        } else if (laterPlace) {
            follows = stated == m_lineDraw;
        } else {
            follows = closeCommitment(line, stated, kind == QLatin1String(WithdrawnKind));
            if (!follows && kind == QLatin1String(WithdrawnKind)) {
                arabic = QStringLiteral("إلغاء التزام السحب %1، ولا التزام مفتوح بهذا الرقم وهذا "
                                        "الالتزام قبله")
                             .arg(stated);
                english =
                    QStringLiteral("a withdrawal of draw %1, but no commitment of that number "
                                   "and value stands open before it")
                        .arg(stated);
            } else if (!follows) {
                arabic = QStringLiteral("سحب بشاهد يكرّر رقم السحب %1، ولا صف التزام مفتوح بهذا "
                                        "الرقم وهذا الالتزام قبله (صف الالتزام مفقود)")
                             .arg(stated);
                english = QStringLiteral("a witnessed draw repeats draw number %1, but no "
                                         "commitment row of that number and value stands open "
                                         "before it (its commitment row is missing)")
                              .arg(stated);
            }
        }
        if (chained && follows) {
            return;
        }
        ++m_report.breaks;
        if (m_firstBreak == 0) {
            m_firstBreak = line.line;
        }
        if (!chained) {
            say(line.line, QStringLiteral("السلسلة منقطعة"), QStringLiteral("CHAIN BROKEN"),
                QStringLiteral("تغيّر السطر السابق أو هذا الصف"),
                QStringLiteral("the line before it, or this row, was changed"));
            return;
        }
        if (arabic.isEmpty()) {
            arabic = QStringLiteral("صف يكرّر رقم سحب لا يكرّره (السحب %1 بعد %2)")
                         .arg(stated)
                         .arg(m_previousDraw);
            english =
                QStringLiteral("a row repeats a draw number that it may not (draw %1 after %2)")
                    .arg(stated)
                    .arg(m_previousDraw);
        }
        say(line.line, QStringLiteral("السلسلة منقطعة"), QStringLiteral("CHAIN BROKEN"), arabic,
            english);
    }

    // The open commitment that a withdrawal or a witnessed draw repeats the
    // number of, by the same program and with the same value: closed by it.
    // A draw must also be bound to what its commitment bound.
    bool closeCommitment(const RecordLine &line, quint64 stated, bool withdrawal)
    {
        const auto open = m_open.find(stated);
        if (open == m_open.end() || open->program != line.fields.at(ProgramField) ||
            open->commitment != line.fields.at(CommitmentField)) {
            return false;
        }
        const OpenCommitment commitment = *open;
        m_open.erase(open);
        if (withdrawal) {
            return true;
        }
        const DrawRow row = DrawRow::fromFields(line.fields);
        const bool bound =
            row.program == QLatin1String("names")
                ? row.entries == commitment.entries && row.listSha256 == commitment.listSha256
                : row.maximumText == commitment.maximumText && row.maximum == commitment.maximum;
        if (commitment.winners > 0) {
            m_committedPlaces =
                CommittedPlaces{stated, commitment.winners, 1, commitment.line, line.line};
        }
        if (bound && row.evening != commitment.evening) {
            m_bindingProblem =
                RowCheck{Verdict::Wrong, ListState::NotNames,
                         QStringLiteral("السحب %1، والتزامه في السطر %2 %3")
                             .arg(eveningOf(row.evening, false))
                             .arg(commitment.line)
                             .arg(eveningOf(commitment.evening, false)),
                         QStringLiteral("the draw is %1, and its commitment on line %2 %3")
                             .arg(eveningOf(row.evening, true))
                             .arg(commitment.line)
                             .arg(eveningOf(commitment.evening, true))};
        } else if (bound && row.out != commitment.out) {
            m_bindingProblem = RowCheck{
                Verdict::Wrong, ListState::NotNames,
                QStringLiteral("الخارجون من المرتبة الأولى للسحب (\"%1\") ليسوا من ألزمهم التزامه "
                               "في السطر %2 (\"%3\")")
                    .arg(values::readableText(row.out))
                    .arg(commitment.line)
                    .arg(values::readableText(commitment.out)),
                QStringLiteral("the names out of the draw's first place (\"%1\") are not those its "
                               "commitment on line %2 bound (\"%3\")")
                    .arg(values::readableText(row.out))
                    .arg(commitment.line)
                    .arg(values::readableText(commitment.out))};
        }
        if (!bound) {
            m_bindingProblem = RowCheck{
                Verdict::Wrong, ListState::NotNames,
                QStringLiteral("السحب ليس على ما التزم به صف الالتزام في السطر %1 (%2)")
                    .arg(commitment.line)
                    .arg(row.program == QLatin1String("names") ? QStringLiteral("القائمة")
                                                               : QStringLiteral("الحد الأقصى")),
                QStringLiteral("the draw is not bound to what its commitment row on line %1 bound "
                               "(the %2)")
                    .arg(commitment.line)
                    .arg(row.program == QLatin1String("names") ? QStringLiteral("list")
                                                               : QStringLiteral("maximum"))};
        }
        return true;
    }

    static QString eveningOf(const QString &evening, bool english)
    {
        if (evening.isEmpty()) {
            return english ? QStringLiteral("outside an evening") : QStringLiteral("خارج الأمسيات");
        }
        const QString id = values::readableText(evening);
        return english ? QStringLiteral("in evening %1").arg(id)
                       : QStringLiteral("في الأمسية %1").arg(id);
    }

    // After the first place of a draw whose commitment said how many
    // winners it gives: its later places, up to that many, follow it, and
    // no other row comes before the last of them.
    void followCommittedPlaces(const RecordLine &line, std::optional<quint64> stated)
    {
        if (!m_committedPlaces) {
            return;
        }
        const bool laterPlace =
            line.problem.isEmpty() && line.fields.size() == EveningColumns &&
            line.fields.at(EveningKindField).isEmpty() && stated == m_committedPlaces->draw &&
            plainWholeNumber(line.fields.at(EveningPlaceField)).value_or(0) >= 2;
        if (!laterPlace) {
            endCommittedPlaces();
            return;
        }
        const quint64 place = *plainWholeNumber(line.fields.at(EveningPlaceField));
        m_committedPlaces->given = place;
        m_committedPlaces->lastLine = line.line;
        if (place <= m_committedPlaces->winners) {
            return;
        }
        m_bindingProblem = RowCheck{
            Verdict::Wrong, ListState::NotNames,
            QStringLiteral("المرتبة %1 بعد الفائزين الـ%2 الذين قال التزامه في السطر %3 إن "
                           "السحب يعطيهم")
                .arg(place)
                .arg(m_committedPlaces->winners)
                .arg(m_committedPlaces->commitmentLine),
            QStringLiteral("place %1 is beyond the %2 winner(s) that its commitment on line %3 "
                           "said the draw gives")
                .arg(place)
                .arg(m_committedPlaces->winners)
                .arg(m_committedPlaces->commitmentLine)};
        m_committedPlaces.reset();
    }

    // The draw's places end: told when they are fewer than committed.
    void endCommittedPlaces()
    {
        const std::optional<CommittedPlaces> ended = std::exchange(m_committedPlaces, std::nullopt);
        if (!ended || ended->given >= ended->winners) {
            return;
        }
        ++m_report.failed;
        say(ended->lastLine, QStringLiteral("لا يصح"), QStringLiteral("DOES NOT HOLD"),
            QStringLiteral("أعطى السحب %1 فائزًا، وقال التزامه في السطر %2 إنه يعطي %3")
                .arg(ended->given)
                .arg(ended->commitmentLine)
                .arg(ended->winners),
            QStringLiteral("the draw gives %1 winner(s), and its commitment on line %2 said %3")
                .arg(ended->given)
                .arg(ended->commitmentLine)
                .arg(ended->winners));
    }

    // A row of the evening's width: its kind says how it is checked.
    RowCheck checkWide(const DrawRow &row, const RecordLine &line)
    {
        const quint64 draw = plainWholeNumber(row.draw).value_or(0);
        if (row.kind == QLatin1String(CommitmentKind)) {
            return checkCommitment(row, draw, line.line);
        }
        if (row.kind == QLatin1String(WithdrawnKind)) {
            return checkWithdrawal(row, draw);
        }
        if (!row.kind.isEmpty() && row.kind != QLatin1String(OpeningKind) &&
            row.kind != QLatin1String(AbsentKind)) {
            return {Verdict::Unchecked, ListState::NotNames,
                    QStringLiteral("صف من نوع لا يعرفه هذا التحقق: %1")
                        .arg(values::shownName(row.kind)),
                    QStringLiteral("a row of a kind this check does not know: %1")
                        .arg(values::shownName(row.kind))};
        }
        if (row.kind.isEmpty() && !row.inEvening()) {
            // A witnessed draw's row after its commitment, or a names draw
            // whose public seed binds the list: a row like any other.
            return m_checker.check(row, line);
        }
        if (row.program != QLatin1String("names")) {
            return {Verdict::Malformed, ListState::NotNames, QStringLiteral("سحب رقم بحقول أمسية"),
                    QStringLiteral("a number draw with an evening's fields")};
        }
        if (row.kind == QLatin1String(OpeningKind)) {
            return m_evenings.opening(row, draw, m_ordinal);
        }
        if (row.kind == QLatin1String(AbsentKind)) {
            return m_evenings.absent(row, draw, m_ordinal);
        }
        return m_evenings.winner(row, line, draw, m_ordinal, m_checker.check(row, line));
    }

    // The row that a witnessed draw's line put into the record before the
    // hall's value was asked for: what it bound, and nothing of the draw.
    RowCheck checkCommitment(const DrawRow &row, quint64 draw, qsizetype line)
    {
        const bool names = row.program == QLatin1String("names");
        const bool bare = row.publicSeed.isEmpty() && row.sequence.isEmpty() &&
                          row.seed.isEmpty() && row.k.isEmpty() && row.position.isEmpty() &&
                          row.result.isEmpty() && row.secret.isEmpty() && row.witness.isEmpty() &&
                          row.prize.isEmpty();
        // In an evening: the evening, the names out of the first place and
        // how many winners the draw gives; outside one, none of them.
        const quint64 evening = plainWholeNumber(row.evening).value_or(0);
        const quint64 winners = plainWholeNumber(row.place).value_or(0);
        bool bound = false;
        if (names) {
            bound = plainWholeNumber(row.entries).has_value() && isLowerHex(row.listSha256, 64) &&
                    row.maximumText.isEmpty() && row.maximum.isEmpty() &&
                    (row.evening.isEmpty() ? row.out.isEmpty() && row.place.isEmpty()
                                           : evening > 0 && winners > 0) &&
                    readOutText(row.out).has_value();
        } else {
            bool ok = false;
            const double maximum = row.maximum.toDouble(&ok);
            bound = ok && std::isfinite(maximum) &&
                    values::leadingNumber(row.maximumText) == maximum && row.entries.isEmpty() &&
                    row.listSha256.isEmpty() && row.evening.isEmpty() && row.out.isEmpty() &&
                    row.place.isEmpty();
        }
        if (!bare || !bound || !isLowerHex(row.commitment, 64) || !readTimeMs(row.time)) {
            return malformed(QStringLiteral("حقول صف الالتزام ناقصة أو غير مقروءة"),
                             QStringLiteral("the fields of a commitment row are missing or "
                                            "unreadable"));
        }
        m_open.insert(draw, {line, row.program, row.commitment, row.entries, row.listSha256,
                             row.maximumText, row.maximum, row.evening, row.out, winners});
        if (evening > 0 && !m_evenings.isOpened(evening)) {
            return {Verdict::Wrong, ListState::NotNames,
                    QStringLiteral("الأمسية %1 لم تُفتتح قبل هذا الصف").arg(evening),
                    QStringLiteral("evening %1 was not opened before this row").arg(evening)};
        }
        const QString shown = shownCommitment(row.commitment);
        if (names) {
            RowCheck check =
                holds(QStringLiteral("التزام بالسحب %1: على الشاشة السحب %1، %2 اسمًا، القائمة "
                                     "%3، الالتزام %4")
                          .arg(row.draw, row.entries, row.listSha256.left(16), shown),
                      QStringLiteral("a commitment to draw %1: the screen showed draw %1, %2 "
                                     "name(s), list %3, commitment %4")
                          .arg(row.draw, row.entries, row.listSha256.left(16), shown));
            if (evening > 0) {
                const qsizetype out = row.out.isEmpty() ? 0 : row.out.count(u' ') + 1;
                check.arabic += QStringLiteral("؛ الأمسية %1، %2 فائزًا، خارج السحب %3")
                                    .arg(evening)
                                    .arg(winners)
                                    .arg(out);
                check.english += QStringLiteral("; evening %1, %2 winner(s), %3 out")
                                     .arg(evening)
                                     .arg(winners)
                                     .arg(out);
            }
            return check;
        }
        return holds(QStringLiteral("التزام بالسحب %1: على الشاشة السحب %1، الحد الأقصى %2، "
                                    "الالتزام %3")
                         .arg(row.draw, values::readableText(row.maximumText), shown),
                     QStringLiteral("a commitment to draw %1: the screen showed draw %1, maximum "
                                    "%2, commitment %3")
                         .arg(row.draw, values::readableText(row.maximumText), shown));
    }

    // A commitment given up before its draw: the numbering found the
    // commitment it withdraws.
    RowCheck checkWithdrawal(const DrawRow &row, quint64 draw)
    {
        const bool bare = row.entries.isEmpty() && row.listSha256.isEmpty() &&
                          row.maximumText.isEmpty() && row.maximum.isEmpty() &&
                          row.publicSeed.isEmpty() && row.sequence.isEmpty() &&
                          row.seed.isEmpty() && row.k.isEmpty() && row.position.isEmpty() &&
                          row.secret.isEmpty() && row.witness.isEmpty() && row.out.isEmpty() &&
                          row.prize.isEmpty() && row.place.isEmpty();
        if (!bare || row.result.isEmpty() || !isLowerHex(row.commitment, 64) ||
            !readTimeMs(row.time)) {
            return malformed(QStringLiteral("حقول صف إلغاء الالتزام ناقصة أو غير مقروءة"),
                             QStringLiteral("the fields of a withdrawal row are missing or "
                                            "unreadable"));
        }
        const QString reason = values::shownName(values::readableText(row.result));
        return holds(QStringLiteral("أُلغي الالتزام بالسحب %1 (%2) قبل سحبه: %3")
                         .arg(draw)
                         .arg(shownCommitment(row.commitment), reason),
                     QStringLiteral("the commitment to draw %1 (%2) is withdrawn before its "
                                    "draw: %3")
                         .arg(draw)
                         .arg(shownCommitment(row.commitment), reason));
    }

    void checkRow(const RecordLine &line, bool numberReadable)
    {
        const DrawRow row = DrawRow::fromFields(line.fields);
        if (row.program != QLatin1String("names") && row.program != QLatin1String("number")) {
            ++m_report.failed;
            say(line.line, QStringLiteral("غير مقروء"), QStringLiteral("MALFORMED"),
                QStringLiteral("برنامج غير معروف"), QStringLiteral("an unknown program"));
            return;
        }
        if (!numberReadable) {
            ++m_report.failed;
            say(line.line, QStringLiteral("غير مقروء"), QStringLiteral("MALFORMED"),
                QStringLiteral("رقم السحب غير مقروء"),
                QStringLiteral("the draw number cannot be read"));
            return;
        }
        // An evening's opening and absent rows, commitments and withdrawals
        // are not draws of their own.
        if (row.kind.isEmpty()) {
            ++m_report.checked;
            ++(row.program == QLatin1String("names") ? m_namesChecked : m_numberChecked);
        }
        // The later places of a draw share its seed.
        if (row.kind.isEmpty() && plainWholeNumber(row.place).value_or(1) == 1) {
            noteRepeatedSeed(line.line, row);
        }
        RowCheck check = row.isWide() ? checkWide(row, line) : m_checker.check(row, line);
        if (m_bindingProblem && check.verdict == Verdict::Holds) {
            check = *m_bindingProblem;
        }
        switch (check.verdict) {
        case Verdict::Holds:
            if (check.list == ListState::Changed || check.list == ListState::NoNamesFile) {
                ++(check.list == ListState::Changed ? m_report.listChanged
                                                    : m_report.listUnchecked);
                say(line.line, QStringLiteral("لم يُتحقَّق منه"), QStringLiteral("NOT CHECKED"),
                    check.arabic, check.english);
            } else {
                say(line.line, QStringLiteral("صحيح"), QStringLiteral("holds"), check.arabic,
                    check.english);
            }
            break;
        case Verdict::Wrong:
            ++m_report.failed;
            say(line.line, QStringLiteral("لا يصح"), QStringLiteral("DOES NOT HOLD"), check.arabic,
                check.english);
            break;
        case Verdict::Malformed:
            ++m_report.failed;
            say(line.line, QStringLiteral("غير مقروء"), QStringLiteral("MALFORMED"), check.arabic,
                check.english);
            break;
        case Verdict::Unchecked:
            ++m_report.unchecked;
            say(line.line, QStringLiteral("لم يُتحقَّق منه"), QStringLiteral("NOT CHECKED"),
                check.arabic, check.english);
            break;
        }
    }

    // A public seed gives the same draw again when a run starts over with
    // the same text (and list): told, so that a draw made twice does not
    // pass unseen. Any other seed never comes again: one that does is not
    // the system's, or its row was copied.
    void noteRepeatedSeed(qsizetype line, const DrawRow &row)
    {
        if (row.publicSeed.isEmpty()) {
            // A seed that is not hex is the row's own check's finding.
            if (row.seed.size() != 2 * DrawSeedBytes) {
                return;
            }
            // The seed's first 8 bytes: a seed is a hash, so they tell it.
            quint64 key = 0;
            for (const QChar c : QStringView(row.seed).first(16)) {
                key =
                    (key << 4) | quint64(c <= u'9' ? c.unicode() - u'0' : c.unicode() - u'a' + 10);
            }
            // Looked for once the whole record is read: a key and a line
            // for each row cost less than a table kept up at each row.
            m_seeds.append({key, line});
            return;
        }
        QString bound = row.publicSeed + u'\n' + row.sequence + u'\n' + row.program;
        if (row.wide && row.program == QLatin1String("names")) {
            bound += u'\n' + row.listSha256;
        }
        const QByteArray key = values::Sha256::of(bound.toUtf8());
        const auto earlier = m_publicSeeds.constFind(key.left(8));
        if (earlier == m_publicSeeds.constEnd()) {
            m_publicSeeds.insert(key.left(8), line);
            return;
        }
        note(line,
             QStringLiteral(
                 "البذرة العلنية ورقم التسلسل نفسهما كما في السطر %1: السحب نفسه مرة أخرى")
                 .arg(*earlier),
             QStringLiteral("the same public seed and sequence number as line %1: the same draw "
                            "made again")
                 .arg(*earlier));
    }

    // Rows stand in the order they were written, and their times go with
    // them, but for the wait between a draw and its row.
    void noteTimeGoingBack(const RecordLine &line)
    {
        if (line.fields.isEmpty() || line.fields.first().isEmpty()) {
            return;
        }
        const QString &time = line.fields.first();
        // Written in one form and at one offset, a later time is a larger
        // text: only a time that may be earlier is read.
        const bool later = m_previousTime && time.size() == m_previousTime->time.size() &&
                           QStringView(time).last(6) == QStringView(m_previousTime->time).last(6) &&
                           time >= m_previousTime->time;
        if (m_previousTime && !later) {
            const std::optional<qint64> now = readTimeMs(time);
            const std::optional<qint64> before = readTimeMs(m_previousTime->time);
            if (now && before && *now < *before - TimeBackToleranceMs) {
                const qint64 seconds = (*before - *now) / 1000;
                note(line.line,
                     QStringLiteral("وقت هذا الصف قبل وقت الصف في السطر %1 بـ %2 ثانية: رجعت "
                                    "الساعة، أو لم يُكتب الصف بترتيبه")
                         .arg(m_previousTime->line)
                         .arg(seconds),
                     QStringLiteral("this row's time is %2 s before the row's on line %1: the "
                                    "clock went back, or the row is not in its place")
                         .arg(m_previousTime->line)
                         .arg(seconds));
            }
        }
        m_previousTime = TimeSeen{line.line, time};
    }

    // Each seed that is not public and comes again, on the line of each
    // later row, after the rows.
    void tellRepeatedSeeds()
    {
        std::sort(m_seeds.begin(), m_seeds.end());
        // Each later line with the first of its seed.
        QList<std::pair<qsizetype, qsizetype>> again;
        qsizetype first = 0;
        for (qsizetype i = 1; i < m_seeds.size(); ++i) {
            if (m_seeds[i].first != m_seeds[first].first) {
                first = i;
            } else {
                again.append({m_seeds[i].second, m_seeds[first].second});
            }
        }
        std::sort(again.begin(), again.end());
        for (const auto &[line, earlier] : again) {
            note(line,
                 QStringLiteral("البذرة نفسها كما في السطر %1، في سحب آخر: بذرة غير علنية لا "
                                "تتكرر (صف منسوخ، أو بذرة ليست من النظام)")
                     .arg(earlier),
                 QStringLiteral("the same seed as line %1, in another draw: a seed that is not "
                                "public never comes again (a row copied, or a seed that is not "
                                "the system's)")
                     .arg(earlier));
        }
        m_seeds.clear();
    }

    void note(qsizetype line, const QString &arabic, const QString &english)
    {
        ++m_report.notes;
        say(line, QStringLiteral("ملاحظة"), QStringLiteral("note"), arabic, english);
    }

    // Each commitment that neither a draw nor a withdrawal followed: the
    // hall saw a line and never a result for it.
    void tellAbandoned()
    {
        for (auto open = m_open.cbegin(); open != m_open.cend(); ++open) {
            ++m_report.abandoned;
            const QString shown = shownCommitment(open->commitment);
            say(open->line, QStringLiteral("التزام متروك"), QStringLiteral("ABANDONED"),
                QStringLiteral("لم يتبع الالتزامَ بالسحب %1 (%2) سحبٌ ولا إلغاء: انتهى البرنامج "
                               "وسطره معروض، أو لم يُكتب صف سحبه، أو ما زال معروضًا")
                    .arg(open.key())
                    .arg(shown),
                QStringLiteral("no draw and no withdrawal followed the commitment to draw %1 "
                               "(%2): the program ended with its line up, or the draw's row was "
                               "not written, or the line is still up")
                    .arg(open.key())
                    .arg(shown));
        }
        m_open.clear();
    }

    void headerIsWrong(qsizetype line)
    {
        // Counted as failed, which is enough for status() to return RecordDoesNotHold.
        ++m_report.failed;
        say(line, QStringLiteral("غير مقروء"), QStringLiteral("MALFORMED"),
            QStringLiteral("ليس بداية سجل سحوبات (علامة ترتيب البايتات ثم سطر العناوين)"),
            QStringLiteral("not the start of a draw record (a byte order mark, then the header)"));
    }

    void sumUp()
    {
        const VerifyReport &r = m_report;
        const QString head = headDigits(r.headSha256);
        const int status = r.status();
        if (m_names) {
            // The whole names file's fingerprint: what is published before
            // a public seed's text is known.
            const QString list = QString::fromLatin1(m_checker.wholeListFingerprint().toHex());
            m_tell(QStringLiteral("names.txt بجانب السجل: %1 اسمًا، بصمة القائمة %2")
                       .arg(m_names->count())
                       .arg(list));
            m_tell(QStringLiteral("names.txt beside the record: %1 name(s), list fingerprint %2")
                       .arg(m_names->count())
                       .arg(list));
        }
        if (r.readFailed) {
            m_tell(QStringLiteral("تعذّرت قراءة السجل إلى آخره"));
            m_tell(QStringLiteral("the record could not be read to its end"));
        }
        if (status == RecordHolds) {
            m_tell(QStringLiteral("كل السحوبات في السجل صحيحة، وعددها %1 (names %2، number %3)؛ "
                                  "والترقيم والسلسلة سليمان")
                       .arg(r.checked)
                       .arg(m_namesChecked)
                       .arg(m_numberChecked));
            m_tell(QStringLiteral("every draw in the record holds: %1 (names %2, number %3); the "
                                  "numbering and the chain are whole")
                       .arg(r.checked)
                       .arg(m_namesChecked)
                       .arg(m_numberChecked));
        } else if (status == RecordDoesNotHold) {
            QString arabic = QStringLiteral("السجل لا يصح: صفوف لا تصح أو لا تُقرأ %1، انقطاعات %2، "
                                            "أسطر غير مكتملة %3")
                                 .arg(r.failed)
                                 .arg(r.breaks)
                                 .arg(r.incomplete);
            QString english = QStringLiteral("the record DOES NOT HOLD: %1 row(s) do not hold or "
                                             "cannot be read, %2 break(s), %3 incomplete line(s)")
                                  .arg(r.failed)
                                  .arg(r.breaks)
                                  .arg(r.incomplete);
            if (m_firstBreak > 0) {
                arabic += QStringLiteral("؛ أول انقطاع في السطر %1").arg(m_firstBreak);
                english += QStringLiteral("; the first break is on line %1").arg(m_firstBreak);
            }
            m_tell(arabic);
            m_tell(english);
        } else {
            QStringList arabic;
            QStringList english;
            if (r.checked == 0) {
                arabic << QStringLiteral("لا سحوبات في السجل");
                english << QStringLiteral("the record holds no draw");
            }
            if (r.listUnchecked > 0) {
                arabic << QStringLiteral("%1 سحبًا بلا names.txt للمقارنة").arg(r.listUnchecked);
                english << QStringLiteral("%1 draw(s) without a names.txt to compare with")
                               .arg(r.listUnchecked);
            }
            if (r.listChanged > 0) {
                arabic << QStringLiteral("%1 سحبًا تغيّرت قائمتها منذ السحب").arg(r.listChanged);
                english
                    << QStringLiteral("%1 draw(s) whose list has changed since").arg(r.listChanged);
            }
            if (r.lost > 0) {
                arabic << QStringLiteral("%1 سحبًا مفقودًا").arg(r.lost);
                english << QStringLiteral("%1 missing draw(s)").arg(r.lost);
            }
            if (r.abandoned > 0) {
                arabic << QStringLiteral("%1 التزامًا متروكًا بلا سحب").arg(r.abandoned);
                english << QStringLiteral("%1 commitment(s) abandoned, no draw followed")
                               .arg(r.abandoned);
            }
            if (r.unchecked > 0) {
                arabic << QStringLiteral("%1 صفًا من نوع غير معروف").arg(r.unchecked);
                english << QStringLiteral("%1 row(s) of an unknown kind").arg(r.unchecked);
            }
            m_tell(QStringLiteral("لا شيء في السجل يناقضه، لكن لم يُتحقَّق من كل شيء: %1")
                       .arg(arabic.join(QStringLiteral("، "))));
            m_tell(QStringLiteral("nothing in the record contradicts it, but not everything was "
                                  "checked: %1")
                       .arg(english.join(QStringLiteral(", "))));
        }
        m_tell(QStringLiteral("رأس السجل: السحب %1، %2").arg(r.headDraw).arg(head));
        m_tell(QStringLiteral("head of the record: draw %1, %2").arg(r.headDraw).arg(head));
        // Printable as they stand, after the rest: each evening's winners.
        m_evenings.tellResults(m_tell);
    }

    // Both ends are included: 5 and 7 give "5–7", 5 and 5 give "5".
    static QString range(quint64 first, quint64 last)
    {
        return first == last ? QString::number(first)
                             : QStringLiteral("%1–%2").arg(first).arg(last);
    }

    void say(qsizetype line, const QString &verdictArabic, const QString &verdictEnglish,
             const QString &arabic, const QString &english)
    {
        // Put together in one go: a long record has two of these for every row.
        const QString number = QString::number(line);
        m_tell(QStringLiteral("السطر ") % number % QStringLiteral(": ") % verdictArabic %
               QStringLiteral(": ") % arabic);
        m_tell(QStringLiteral("line ") % number % QStringLiteral(": ") % verdictEnglish %
               QStringLiteral(": ") % english);
    }

    // What a withdrawal or a witnessed draw repeats the number of.
    struct OpenCommitment
    {
        qsizetype line = 0;
        QString program;
        QString commitment;
        QString entries;
        QString listSha256;
        QString maximumText;
        QString maximum;
        // In an evening: its id and the names out, as the draw's first place
        // must have them, and how many winners it gives (0 outside one).
        QString evening;
        QString out;
        quint64 winners = 0;
    };
    // The places of a draw whose commitment said how many it gives.
    struct CommittedPlaces
    {
        quint64 draw = 0;
        quint64 winners = 0;
        quint64 given = 0;
        qsizetype commitmentLine = 0;
        qsizetype lastLine = 0;
    };
    struct TimeSeen
    {
        qsizetype line = 0;
        QString time;
    };

    QString m_program;
    const values::PackedTexts *m_names;
    RowChecker m_checker;
    EveningCheck m_evenings;
    const std::function<void(const QString &)> &m_tell;
    VerifyReport m_report;
    bool m_unnumberedHeader = false;
    bool m_numberedSeen = false;
    quint64 m_previousDraw = 0;
    // The number that the line before states (a repeated one included).
    quint64 m_lineDraw = 0;
    int m_namesChecked = 0;
    int m_numberChecked = 0;
    QMap<quint64, OpenCommitment> m_open;
    std::optional<CommittedPlaces> m_committedPlaces;
    // Found by the numbering, told by the row's own check.
    std::optional<RowCheck> m_bindingProblem;
    std::optional<TimeSeen> m_previousTime;
    // The first 8 bytes of each seed that is not public, and its line.
    QList<std::pair<quint64, qsizetype>> m_seeds;
    // The lines walked so far.
    qsizetype m_ordinal = 0;
    QByteArray m_previousSha256;
    qsizetype m_firstBreak = 0;
    QHash<QByteArray, qsizetype> m_publicSeeds;
};

// The report on standard output, each write checked: a report that did not
// reach its reader whole (a full disk, an output closed) must not end as if
// it had. Nothing more is written after the first failure, so that what did
// get out is the report's beginning, not a report with holes.
class ReportOutput
{
public:
    // Into a file or a pipe, the report goes in large writes: a long record
    // has two lines for each of its rows. A terminal keeps its lines.
    ReportOutput()
    {
        if (::isatty(STDOUT_FILENO) == 0) {
            std::setvbuf(stdout, nullptr, _IOFBF, BufferBytes);
        }
    }

    void print(const QString &line)
    {
        if (m_error != 0) {
            return;
        }
        const QByteArray bytes = line.toUtf8() + '\n';
        if (std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) !=
            std::size_t(bytes.size())) {
            fail(errno);
        }
    }

    bool hasFailed() const { return m_error != 0; }

    // Flushes the report; gives the check's status, or, when the report could
    // not be written whole, says so on standard error and gives 1.
    int end(const QString &program, int status)
    {
        if (std::fflush(stdout) != 0) {
            fail(errno);
        }
        if (m_error == 0) {
            return status;
        }
        std::fprintf(stderr,
                     "%s: تعذّرت كتابة التقرير كاملًا / the report could not be written whole: %s\n",
                     program.toUtf8().constData(), std::strerror(m_error));
        std::fflush(stderr);
        return RecordDoesNotHold;
    }

private:
    void fail(int error)
    {
        if (m_error == 0) {
            m_error = error != 0 ? error : EIO;
        }
    }

    static constexpr std::size_t BufferBytes = 64 * 1024;

    int m_error = 0;
};

int refuse(ReportOutput &output, const QString &program, const QString &arabic,
           const QString &english)
{
    output.print(arabic);
    output.print(english);
    return output.end(program, RecordDoesNotHold);
}

} // namespace

int VerifyReport::status() const
{
    if (failed > 0 || breaks > 0 || incomplete > 0 || readFailed) {
        return RecordDoesNotHold;
    }
    if (checked == 0 || listChanged > 0 || listUnchecked > 0 || lost > 0 || unchecked > 0 ||
        abandoned > 0) {
        return RecordNotFullyChecked;
    }
    return RecordHolds;
}

VerifyReport verifyDrawRecord(RecordReader &reader, const QString &program,
                              const values::PackedTexts *names,
                              const std::function<void(const QString &)> &tell)
{
    // The walk lives just for this call, so its reference to tell stays valid.
    return RecordWalk(program, names, tell).run(reader);
}

VerifyReport verifyDrawRecord(QByteArrayView bytes, const QString &program,
                              const values::PackedTexts *names)
{
    QStringList lines;
    RecordReader reader(bytes);
    VerifyReport report = verifyDrawRecord(reader, program, names,
                                           [&lines](const QString &line) { lines.append(line); });
    // Filled in here alone; the overload with a tell function leaves lines empty, since its caller
    // has already received them.
    report.lines = lines;
    return report;
}

int runVerify(const QString &program, const QString &recordFile, const NamesLoader &loadNames)
{
    ReportOutput output;
    // Only a plain file: a FIFO would hold the check until a writer came,
    // and a device such as /dev/zero never ends.
    const int fd =
        ::open(QFile::encodeName(recordFile).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return refuse(output, program, QStringLiteral("تعذّرت قراءة السجل: %1").arg(recordFile),
                      QStringLiteral("cannot read the record: %1").arg(recordFile));
    }
    struct stat opened = {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        return refuse(
            output, program, QStringLiteral("ليس ملفًا عاديًا، فلا يُقرأ سجلًا: %1").arg(recordFile),
            QStringLiteral("not a plain file, so not read as a record: %1").arg(recordFile));
    }
    std::optional<values::PackedTexts> names;
    if (loadNames) {
        names = loadNames(QFileInfo(recordFile).absolutePath());
    }
    // Once the report cannot be written, the rest of the record is not read:
    // nobody would learn what it holds.
    RecordReader reader([fd, &output](char *room, qint64 size) -> qint64 {
        for (;;) {
            if (output.hasFailed()) {
                return 0;
            }
            const ssize_t got = ::read(fd, room, size_t(size));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            return qint64(got);
        }
    });
    const std::function<void(const QString &)> tell = [&output](const QString &line) {
        output.print(line);
    };
    const VerifyReport report = verifyDrawRecord(reader, program, names ? &*names : nullptr, tell);
    ::close(fd);
    return output.end(program, report.status());
}

} // namespace record
