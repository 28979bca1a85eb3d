// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Witnessed draws in the record: the commitment row that takes the draw's
// number when the line goes up, its withdrawal, the draw's rows that repeat
// that number, and --verify's reading of them; the whole record checked by
// either program; a public seed bound to the list; the notes on seeds and
// times. Every record here is a real file, written by the record's own
// appender as the programs write it.
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/evening.h"
#include "record/record_append.h"
#include "record/record_reader.h"
#include "tests/support/record_file.h"
#include "values/sha256.h"
#include "values/values.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>
#include <optional>

using namespace record;

namespace {

using testsupport::fileBytes;
using testsupport::rowsOf;
using testsupport::says;
using testsupport::saysOnLine;

// The second name carries a comma and double quotes, so a row it wins needs its result field
// quoted; checks that count commas must allow for that. The order matters too, since a winner is
// found by its place in this list.
const QStringList Names = {QStringLiteral("سارة"), QStringLiteral("Omar, \"the\" first"),
                           QStringLiteral("ليلى"), QStringLiteral("فاطمة الزهراء")};

// The order of the names is kept, and the list fingerprint depends on it: the same names in
// another order count as another list, as aPublicSeedBindsTheList shows.
values::PackedTexts packed(const QStringList &names)
{
    values::PackedTexts texts;
    for (const QString &name : names) {
        texts.append(name);
    }
    return texts;
}

// The rows chained again after the record's own header, with the numbers
// they state, as someone who edits a record and mends its chain would.
QByteArray rechained(const QByteArray &record, QList<DrawRow> rows)
{
    // The record must hold a header line ended by CR LF. The first three bytes are the UTF-8 byte
    // order mark: with 100 bytes of header text, headerEnd is 103 and sliced(3, 100) is the text
    // alone, whose hash the first row is chained to. Hashing the mark or the line end as well
    // would break the chain at the first row.
    const qsizetype headerEnd = record.indexOf("\r\n");
    RecordTail tail;
    tail.lastLineSha256 = values::Sha256::of(QByteArrayView(record).sliced(3, headerEnd - 3));
    // The two extra bytes keep the header's CR LF, so the rows start on a line of their own.
    QByteArray bytes = record.left(headerEnd + 2);
    for (DrawRow &row : rows) {
        // The rows are chained in order, as each one needs the hash of the line before it. The
        // list was passed by value, so the caller's rows stay as they were.
        bytes += tail.chainRepeat(row);
    }
    return bytes;
}

DrawRow namesDraw(const DrawSeed &seed, const QStringList &names)
{
    // The deciding value comes from the seed bytes alone, and the winner from that value and the
    // number of names. The same seed over the same list therefore gives the same row but for its
    // time, which is what lets the verifier work the result out again. The list must not be empty,
    // since the winner is read with names.at().
    const quint64 k = decidingValue(seed.bytes);
    const auto index = qsizetype(winnerIndex(quint64(names.size()), k));
    DrawRow row =
        namesRow(QDateTime::currentDateTime(), seed, k, names.size(), index, names.at(index));
    // Set by hand because namesRow() is given the number of names but not the list itself; without
    // it the row would not say which list was drawn from.
    row.listSha256 = listFingerprint(packed(names), names.size());
    return row;
}

DrawRow numberDraw(const DrawSeed &seed, const QString &typed)
{
    // The row takes both the typed text and the number read from it. A commitment binds the text,
    // so 10 and 010 are different maximums to it.
    const quint64 k = decidingValue(seed.bytes);
    const double maximum = values::leadingNumber(typed);
    const QString shown = values::numberText(numberFromDecidingValue(maximum, k)).trimmed();
    return numberRow(QDateTime::currentDateTime(), seed, k, typed, maximum, shown);
}

// Both programs holding witnessed draws on one record, as their windows
// write them: the commitment when the line goes up, the draw's row with the
// number the record gave it, the withdrawal when what it bound changes.
struct WitnessedRecord
{
    // The path needs the temporary directory and the appender needs the path, so this relies on
    // the members being declared in the order dir, path, appender. Members are initialised in
    // declaration order, whatever order is written here.
    WitnessedRecord() : path(drawRecordPath(dir.path())), appender(path) {}

    bool append(DrawRow row)
    {
        // The appender fills in the record's number in the list it is handed, so the row is read
        // back from there. last is set even when the write fails; callers must go by the returned
        // value.
        QList<DrawRow> rows{std::move(row)};
        const bool written = appender.append(rows);
        last = rows.first();
        return written;
    }

    bool commitNames()
    {
        // The row binds the number of names and the fingerprint as they are at this moment. A
        // later change to list leaves this row alone, and that is how a run gets a draw that no
        // longer agrees with its commitment.
        const bool written =
            append(namesCommitmentRow(QDateTime::currentDateTime(), namesSeeds.commitment(),
                                      list.size(), listFingerprint(packed(list), list.size())));
        // Kept as the record numbered it: the draw and the withdrawal both take the number from
        // here, not from a counter of their own.
        namesCommitment = last;
        return written;
    }

    bool drawNames(const QString &heard = QStringLiteral("4711"))
    {
        // The number must be known before the seed is made, as it is bound into the source
        // together with the hall's value and the list. So a commitment has to be written first;
        // without one the text is empty and converts to 0.
        const quint64 draw = namesCommitment.draw.toULongLong();
        // The list is bound as it stands now, not as it was committed. In the run C+D the
        // commitment said four names and this binds five, so the verifier finds the draw not bound
        // to its commitment.
        namesSeeds.bind(heard, listFingerprint(packed(list), list.size()), draw);
        return append(committedDrawRow(namesDraw(namesSeeds.nextSeed(), list), draw));
    }

    bool withdrawNames(const char *reason)
    {
        // Renewing first does no harm to the row below, which is built from the stored commitment
        // and not from the source. Afterwards the source holds a new secret, so a later commitment
        // shows a new value.
        namesSeeds.renew();
        return append(
            withdrawnRow(QDateTime::currentDateTime(), namesCommitment, QLatin1String(reason)));
    }

    bool commitNumber()
    {
        // The same course as for names, with the typed maximum in the place of the list's
        // fingerprint and size.
        const bool written =
            append(numberCommitmentRow(QDateTime::currentDateTime(), numberSeeds.commitment(),
                                       maximum, values::leadingNumber(maximum)));
        numberCommitment = last;
        return written;
    }

    bool drawNumber()
    {
        const quint64 draw = numberCommitment.draw.toULongLong();
        // The maximum is bound as typed at this moment, so retyping it after the commitment
        // without a withdrawal makes the draw fail verification.
        numberSeeds.bind(QStringLiteral("0912"), maximum, draw);
        return append(committedDrawRow(numberDraw(numberSeeds.nextSeed(), maximum), draw));
    }

    // One step of a run, by its letter: C, D, W and E (withdrawn as the
    // program ends) for a names draw, c, d and w for a number draw; + adds a
    // name and m retypes the maximum, neither withdrawing; p is a number
    // draw of another run, without a witness.
    bool step(QChar letter)
    {
        // An unknown letter falls through to false, so a mistyped run fails at that step instead
        // of passing with a step left out.
        switch (letter.unicode()) {
        case u'C':
            return commitNames();
        case u'D':
            return drawNames();
        case u'W':
            return withdrawNames(ListChangedReason);
        case u'E':
            return withdrawNames(ProgramEndedReason);
        case u'+':
            // Only the list changes and nothing is written, so the open commitment goes on stating
            // the old list.
            list.append(QStringLiteral("added later"));
            return true;
        case u'c':
            return commitNumber();
        case u'd':
            return drawNumber();
        case u'w':
            // The number draw has its own source and its own stored commitment, so this withdrawal
            // leaves an open names commitment as it was.
            numberSeeds.renew();
            return append(withdrawnRow(QDateTime::currentDateTime(), numberCommitment,
                                       QLatin1String(MaximumChangedReason)));
        case u'm':
            maximum = QStringLiteral("010");
            return true;
        case u'p':
            return append(numberDraw(systemSeeds.nextSeed(), QStringLiteral("6")));
        }
        return false;
    }

    // The file is read afresh and checked against the list as it is now, including a name added by
    // a step. The names are passed in both programs' cases, since the names rows of a record are
    // checked by either program.
    VerifyReport verify(const QString &program = QStringLiteral("names")) const
    {
        const values::PackedTexts names = packed(list);
        return verifyDrawRecord(fileBytes(path), program, &names);
    }

    // Declared first so that it is also destroyed last: the directory and the record in it are
    // removed after the appender is gone.
    QTemporaryDir dir;
    QString path;
    RecordAppender appender;
    // Two sources, so that a names commitment and a number commitment can stand open at the same
    // time, as in the run CpcpdpD. With one source, withdrawing one of them would renew the secret
    // of the other.
    WitnessedSeedSource namesSeeds;
    WitnessedSeedSource numberSeeds;
    SystemSeedSource systemSeeds;
    QStringList list = Names;
    QString maximum = QStringLiteral("10");
    DrawRow last;
    DrawRow namesCommitment;
    DrawRow numberCommitment;
};

// An evening of prizes held with witnessed draws, as names writes it through
// its recorder: the commitment when the line goes up (after the evening's
// opening row, in the same write, when there is no evening yet), its
// withdrawal when what it bound changes, the draw's rows repeating its
// number; a number draw of another program between.
struct WitnessedEvening
{
    WitnessedEvening()
        : path(drawRecordPath(dir.path())), recorder(std::make_unique<DrawRecorder>(path))
    {
    }

    // The rows handed to the recorder as the window hands them over, and
    // given back as the record numbered them; none when not written.
    QList<DrawRow> write(QList<DrawRow> rows)
    {
        // The callback writes into this local by reference, so it must have run by the time
        // flush() returns. If it did not run, or reports a failed write, the caller gets an empty
        // list, the sign of failure that the other methods test for.
        std::optional<AppendedRows> appended;
        recorder->add(PendingRows{std::move(rows), names,
                                  [&appended](const AppendedRows &given) { appended = given; }});
        recorder->flush();
        return appended && appended->written ? appended->rows : QList<DrawRow>();
    }

    DrawRow commitmentFor(int winners, const QList<qsizetype> &out) const
    {
        // Before an evening is open its id is 0 here; the row then gets its evening from the
        // opening row written ahead of it, and commit() reads the number back afterwards. With 0
        // winners the row gives no number of winners, which the verifier calls malformed inside an
        // evening.
        return namesCommitmentRow(QDateTime::currentDateTime(), seeds.commitment(), names.count(),
                                  listFingerprint(names, names.count()), evening.id(), out,
                                  winners);
    }

    // The line goes up for a draw of winners, the names out as the evening
    // has them.
    bool commit(int winners) { return commit(winners, evening.outPositions(names, names.count())); }

    // The names out are passed in separately so that a step can commit to positions that differ
    // from the evening's own, as X does with none.
    bool commit(int winners, const QList<qsizetype> &out)
    {
        QList<DrawRow> rows;
        if (evening.id() == 0) {
            rows.append(eveningOpeningRow(QDateTime::currentDateTime()));
        }
        rows.append(commitmentFor(winners, out));
        const QList<DrawRow> written = write(rows);
        if (written.isEmpty()) {
            return false;
        }
        commitment = written.last();
        // The id is set on the evening that is there instead of replacing it, because in an
        // evening already under way the winners so far must stay: the names out of the next draw
        // come from them.
        evening.setId(commitment.evening.toULongLong());
        return true;
    }

    bool withdraw(const char *reason)
    {
        // As with a single draw, the secret is dropped before the row is written, and the row
        // still names the old commitment because it is built from the stored one. The evening and
        // its winners are left alone.
        seeds.renew();
        return !write(
                    {withdrawnRow(QDateTime::currentDateTime(), commitment, QLatin1String(reason))})
                    .isEmpty();
    }

    // "A new evening" while the line is up: the commitment withdrawn, the
    // evening opened, a new commitment in it, all in one write.
    bool newEvening(int winners)
    {
        seeds.renew();
        // The order of the three rows matters: the withdrawal closes the old commitment while its
        // evening is the current one, and the new commitment must follow the opening it belongs
        // to. Its evening is passed as 0 because that number is not known until the rows are
        // written, and no names are out yet.
        const QList<DrawRow> written = write(
            {withdrawnRow(QDateTime::currentDateTime(), commitment,
                          QLatin1String(EveningChangedReason)),
             eveningOpeningRow(QDateTime::currentDateTime()),
             namesCommitmentRow(QDateTime::currentDateTime(), seeds.commitment(), names.count(),
                                listFingerprint(names, names.count()), 0, {}, winners)});
        if (written.isEmpty()) {
            return false;
        }
        commitment = written.last();
        // A fresh evening, so the winners of the evening before no longer count as out. It is
        // replaced only after the write succeeded.
        evening = Evening(commitment.evening.toULongLong());
        return true;
    }

    // An evening opened alone, whatever line is up.
    bool open()
    {
        // The commitment and the secret are left untouched on purpose of the run: a draw that
        // follows still repeats the old number but is held in the new evening. In C2OD2 the
        // commitment is in evening 1 and the draw in evening 3, which must not hold.
        const QList<DrawRow> written = write({eveningOpeningRow(QDateTime::currentDateTime())});
        evening = Evening(written.isEmpty() ? 0 : written.last().evening.toULongLong());
        return !written.isEmpty();
    }

    // The hall's value given: the draw of howMany winners on the line's
    // commitment, in the evening as it stands.
    bool draw(int howMany)
    {
        const quint64 number = commitment.draw.toULongLong();
        // One bound seed serves all the places of the draw, so the binding is done once, before
        // the winners are picked.
        seeds.bind(QStringLiteral("4711"), listFingerprint(names, names.count()), number);
        const EveningPick pick =
            pickEveningWinners(names, names.count(), evening, seeds.nextSeed(), howMany,
                               QStringLiteral("كتاب"), QDateTime::currentDateTime());
        QList<DrawRow> rows;
        for (const DrawRow &row : pick.rows) {
            rows.append(committedDrawRow(row, number));
        }
        if (write(rows).isEmpty()) {
            return false;
        }
        // The winners are added only after their rows are written, so a failed write puts nobody
        // out. They are picked before the record's number is attached, so it is set on a copy
        // here; the row for an absent winner is built from that winner later.
        for (EveningWinner winner : pick.winners) {
            winner.draw = number;
            evening.add(winner);
        }
        // The secret was used by this draw, so the next commitment must come from a new one.
        seeds.renew();
        return true;
    }

    // Started again: a new writer, the evening read back from the record.
    bool restart()
    {
        // write() flushes before it returns, so no rows are waiting in the old recorder when it is
        // replaced. The commitment and the secret are not reset, so a run has to place R where no
        // line is up.
        recorder = std::make_unique<DrawRecorder>(path);
        // With no evening to be read back, the default one with id 0 is taken and the step counts
        // as failed.
        evening = Evening::lastEvening(path).value_or(Evening());
        return evening.id() > 0;
    }

    // One step of a run, by its letter and, for C, D, N and k, the number
    // of winners after it: C the line goes up, D the draw, W withdrawn as
    // the number of winners changed, N a new evening with the line up, O an
    // evening opened and the line left up, R a restart, A the last winner
    // absent, p another program's draw; X a commitment whose names out are
    // none, k one in the evening that gives no number of winners, x one
    // outside an evening with names out, n one of an evening never opened.
    bool step(QChar letter, int winners)
    {
        switch (letter.unicode()) {
        case u'C':
            return commit(winners);
        case u'X':
            return commit(winners, {});
        case u'k':
            return commit(0);
        case u'n':
            evening = Evening(9);
            return commit(winners);
        case u'x':
            // Written directly and not through commit(), which would open an evening first. The
            // stored commitment is not updated, so no draw can follow this step sensibly.
            return !write({namesCommitmentRow(QDateTime::currentDateTime(), seeds.commitment(),
                                              names.count(), listFingerprint(names, names.count()),
                                              0, {1}, 0)})
                        .isEmpty();
        case u'D':
            return draw(winners);
        case u'W':
            return withdraw(WinnersChangedReason);
        case u'N':
            return newEvening(winners);
        case u'O':
            return open();
        case u'R':
            return restart();
        case u'A':
            // Marking comes first and stops the step when it fails, so no row is written for an
            // evening without a winner to mark. In C2pD2A the last winner is the one in place 2 of
            // draw 2.
            return evening.markAbsent() &&
                   !write({absentRow(QDateTime::currentDateTime(), evening.id(),
                                     evening.winners().last())})
                        .isEmpty();
        case u'p': {
            const DrawSeed seed = SystemSeedSource().nextSeed();
            const quint64 k = decidingValue(seed.bytes);
            // This goes past the recorder straight to the file, as a second program would. The
            // recorder's next rows must then be numbered and chained after a row it did not write
            // itself.
            return appendDrawRow(path, numberRow(QDateTime::currentDateTime(), seed, k,
                                                 QStringLiteral("9"), 9,
                                                 QString::number(numberFromDecidingValue(9, k))));
        }
        }
        return false;
    }

    bool run(const QString &steps)
    {
        for (qsizetype i = 0; i < steps.size(); ++i) {
            // A number is one digit after its letter, and a letter without one gets 0. In C2pD2
            // the C takes 2 and the index skips to p, which is followed by no digit and gets 0,
            // and then D takes 2. The first step that fails ends the run.
            const bool counted = i + 1 < steps.size() && steps.at(i + 1).isDigit();
            if (!step(steps.at(i), counted ? steps.at(i + 1).digitValue() : 0)) {
                return false;
            }
            i += counted ? 1 : 0;
        }
        return true;
    }

    VerifyReport verify() const { return verifyDrawRecord(fileBytes(path), "names", &names); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<DrawRecorder> recorder;
    // Seven names in all, the 7 that the expected text of a commitment states. No step changes
    // them, so whatever fails in these runs is not due to a changed list.
    values::PackedTexts names = packed(
        Names + QStringList{QStringLiteral("يوسف"), QStringLiteral("نور"), QStringLiteral("Ali")});
    WitnessedSeedSource seeds;
    // The default evening has id 0, which stands for no evening yet and makes the first commit()
    // write an opening row.
    Evening evening;
    DrawRow commitment;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot named with _data supplies the rows for the
// one of the same name. The tests share no state: each makes its own temporary directory and
// record, so they can run alone or in any order.
class TestWitnessedRecord : public QObject
{
    Q_OBJECT

private slots:
    void theDrawRepeatsItsCommitmentsNumber();
    void theRecordersWriteReportsTheNumberAndTheHead();
    void commitmentsAndTheirDraws_data();
    void commitmentsAndTheirDraws();
    void aWitnessedRowWithoutItsCommitmentDoesNotHold();
    void aWitnessedDrawOfAnEvening_data();
    void aWitnessedDrawOfAnEvening();
    void eitherProgramChecksTheWholeRecord_data();
    void eitherProgramChecksTheWholeRecord();
    void aPublicSeedBindsTheList_data();
    void aPublicSeedBindsTheList();
    void aRemovedRowIsMissing();
    void aSeedThatComesAgainIsNoted_data();
    void aSeedThatComesAgainIsNoted();
    void aTimeGoingBackIsNoted_data();
    void aTimeGoingBackIsNoted();
};

void TestWitnessedRecord::theDrawRepeatsItsCommitmentsNumber()
{
    WitnessedRecord run;
    QVERIFY(run.commitNames());
    QCOMPARE(run.namesCommitment.draw, QStringLiteral("1"));
    QVERIFY(run.step(u'p'));
    QVERIFY(run.drawNames());
    QVERIFY(run.step(u'p'));
    const QList<DrawRow> rows = rowsOf(fileBytes(run.path));
    QCOMPARE(rows.size(), 4);
    // The commitment's number is the record's: the other program's draw
    // takes the next one, the witnessed draw repeats it, and the next new
    // number follows the highest.
    QCOMPARE(rows[0].kind, QLatin1String(CommitmentKind));
    QCOMPARE(rows[1].draw, QStringLiteral("2"));
    QCOMPARE(rows[2].draw, QStringLiteral("1"));
    QVERIFY(rows[2].wide);
    QCOMPARE(rows[2].commitment, rows[0].commitment);
    QCOMPARE(rows[3].draw, QStringLiteral("3"));
    // Each in 22 columns, the plain draws in 17.
    const QList<QByteArray> lines = fileBytes(run.path).split('\n');
    QVERIFY(lines[0].startsWith(QByteArray("\xEF\xBB\xBF") + EveningRecordHeader));
    QCOMPARE(lines[2].count(','), DrawRecordColumns - 1);
    // The winner is not known beforehand, and one name has a comma in it. 22 columns have 21
    // commas between them; if that name wins the line has 22, and taking off the one in the result
    // gives 21 again.
    QCOMPARE(lines[3].count(',') - QByteArray(rows[2].result.toUtf8()).count(','),
             EveningColumns - 1);
    const VerifyReport report = run.verify();
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QVERIFY(saysOnLine(report, 2,
                       QStringLiteral("holds: a commitment to draw 1: the screen showed draw 1, 4 "
                                      "name(s), list %1")
                           .arg(rows[0].listSha256.left(16))));
    // The hall's value as it went into the seed.
    QVERIFY(saysOnLine(report, 4, QStringLiteral("the hall's value \"\u20664711\u2069\"")));
}

void TestWitnessedRecord::theRecordersWriteReportsTheNumberAndTheHead()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    // A row written before the recorder exists, so the commitment has to be numbered 2 after
    // reading what the file already holds.
    QVERIFY(appendDrawRow(path, numberDraw(SystemSeedSource().nextSeed(), QStringLiteral("9"))));
    std::optional<AppendedRows> reported;
    {
        DrawRecorder recorder(path);
        // No draw follows, so the commitment's value need not belong to any secret. For the same
        // reason the test does not ask whether the record holds, only whether number and head
        // agree.
        recorder.add(PendingRows{{numberCommitmentRow(QDateTime::currentDateTime(),
                                                      QString(64, u'a'), QStringLiteral("9"), 9)},
                                 {},
                                 [&reported](const AppendedRows &rows) { reported = rows; }});
        recorder.flush();
        // A commitment is no result: nothing counts as lost or written.
        QCOMPARE(recorder.written(), 0);
        QCOMPARE(recorder.lost(), 0);
    }
    QVERIFY(reported);
    QVERIFY(reported->written);
    QCOMPARE(reported->rows.first().draw, QStringLiteral("2"));
    const VerifyReport report =
        verifyDrawRecord(fileBytes(path), QStringLiteral("number"), nullptr);
    // The head as the writer reports it must be the one the verifier works out from the file, or a
    // head noted at the time of writing could not be compared with a later check.
    QCOMPARE(reported->headDraw, report.headDraw);
    QCOMPARE(reported->headSha256, report.headSha256);
    // Split at the line feeds, index 0 is the header, 1 the first draw and 2 the commitment. The
    // carriage return is still on the line and is cut off, as the chain hashes lines without their
    // ends.
    QCOMPARE(reported->headSha256,
             values::Sha256::of(fileBytes(path).split('\n').at(2).chopped(1)));
}

void TestWitnessedRecord::commitmentsAndTheirDraws_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("told");
    QTest::newRow("a commitment, then its draw") << "CD" << 0 << 3 << "holds: the result follows";
    QTest::newRow("a commitment abandoned")
        << "pC" << 2 << 3
        << "ABANDONED: no draw and no withdrawal followed the commitment to draw 2";
    QTest::newRow("withdrawn, a new commitment, then the draw")
        << "pCWCD" << 0 << 4 << "is withdrawn before its draw: \u2067list changed\u2069";
    QTest::newRow("withdrawn as the program ended")
        << "pCE" << 0 << 4 << "is withdrawn before its draw: \u2067program ended\u2069";
    QTest::newRow("another program's rows between commitment and draw")
        << "CpcpdpD" << 0 << 8 << "holds: the result follows";
    QTest::newRow("a draw after its commitment was withdrawn")
        << "pCWD" << 1 << 5 << "CHAIN BROKEN: a witnessed draw repeats draw number 2";
    QTest::newRow("a withdrawal after the draw")
        << "CDW" << 1 << 4 << "CHAIN BROKEN: a withdrawal of draw 1";
    QTest::newRow("a name added after the commitment, not withdrawn")
        << "C+D" << 1 << 3 << "DOES NOT HOLD: the draw is not bound to what its commitment row";
    QTest::newRow("the maximum retyped after the commitment, not withdrawn")
        << "cmd" << 1 << 3 << "DOES NOT HOLD: the draw is not bound to what its commitment row";
    QTest::newRow("the maximum retyped, withdrawn and committed again")
        << "cmwcd" << 0 << 4 << "holds: a commitment to draw 2";
}

void TestWitnessedRecord::commitmentsAndTheirDraws()
{
    QFETCH(QString, steps);
    QFETCH(int, status);
    QFETCH(int, line);
    QFETCH(QString, told);
    WitnessedRecord run;
    for (const QChar step : steps) {
        QVERIFY(run.step(step));
    }
    // The two programs must come to the same status and the same message on the same line, since
    // both check the whole record.
    for (const QString &program : {QStringLiteral("names"), QStringLiteral("number")}) {
        const VerifyReport report = run.verify(program);
        QVERIFY2(report.status() == status, qPrintable(report.lines.join(u'\n')));
        QVERIFY2(saysOnLine(report, line, told), qPrintable(report.lines.join(u'\n')));
    }
}

void TestWitnessedRecord::aWitnessedRowWithoutItsCommitmentDoesNotHold()
{
    // Each witnessed draw without its commitment row: the record holding
    // only the draw, and a record whose commitment row was taken out and
    // its chain mended.
    WitnessedRecord run;
    QVERIFY(run.step(u'p'));
    QVERIFY(run.commitNames());
    QVERIFY(run.drawNames());
    const QByteArray bytes = fileBytes(run.path);
    QList<DrawRow> rows = rowsOf(bytes);
    rows.removeAt(1);
    const values::PackedTexts names = packed(Names);
    const VerifyReport mended = verifyDrawRecord(rechained(bytes, rows), "names", &names);
    QCOMPARE(mended.status(), RecordDoesNotHold);
    QVERIFY2(saysOnLine(mended, 3,
                        QStringLiteral("CHAIN BROKEN: a witnessed draw repeats draw number 2, but "
                                       "no commitment row of that number and value stands open "
                                       "before it (its commitment row is missing)")),
             qPrintable(mended.lines.join(u'\n')));
    // A commitment of another value, or of the other program, is not its own.
    rows = rowsOf(bytes);
    rows[1].commitment = QString(64, u'0');
    QCOMPARE(verifyDrawRecord(rechained(bytes, rows), "names", &names).status(), RecordDoesNotHold);
    rows = rowsOf(bytes);
    // The value and the number stay those of the true commitment, so that the program is what
    // tells them apart.
    rows[1] = numberCommitmentRow(QDateTime::currentDateTime(), rows[1].commitment,
                                  QStringLiteral("10"), 10);
    // The number is normally filled in by the appender; this row never passes through it, and the
    // chain is mended with whatever number the row states.
    rows[1].draw = QStringLiteral("2");
    QCOMPARE(verifyDrawRecord(rechained(bytes, rows), "names", &names).status(), RecordDoesNotHold);
    // Unchanged, it holds.
    QVERIFY(verifyDrawRecord(bytes, "names", &names).holds());
}

void TestWitnessedRecord::aWitnessedDrawOfAnEvening_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("status");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("told");
    // Line 2 opens the evening, line 3 is the first commitment.
    QTest::newRow("as the window writes it")
        << "C2pD2" << 0 << 3
        << "holds: a commitment to draw 2: the screen showed draw 2, 7 name(s), list";
    QTest::newRow("as the window writes it, its second place")
        << "C2pD2" << 0 << 6 << "holds: the result follows from the seed";
    QTest::newRow("an absent winner after the draw")
        << "C2pD2A" << 0 << 7 << "holds: the winner of draw 2, place 2";
    QTest::newRow("withdrawn: the number of winners changed")
        << "C2WC3pD3" << 0 << 4 << "is withdrawn before its draw: \u2067winners changed\u2069";
    QTest::newRow("a new evening with the line up")
        << "C2N1D1" << 0 << 4 << "is withdrawn before its draw: \u2067evening changed\u2069";
    QTest::newRow("a restart goes on with the evening")
        << "C1pD1RC2D2" << 0 << 6 << "evening 1, 2 winner(s), 1 out";
    QTest::newRow("a place missing, the record ends")
        << "C2pD1" << 1 << 5
        << "DOES NOT HOLD: the draw gives 1 winner(s), and its commitment on line 3 said 2";
    QTest::newRow("a place missing, another row comes")
        << "C3pD2p" << 1 << 6
        << "DOES NOT HOLD: the draw gives 2 winner(s), and its commitment on line 3 said 3";
    QTest::newRow("a place beyond")
        << "C2pD3" << 1 << 7
        << "DOES NOT HOLD: place 3 is beyond the 2 winner(s) that its commitment on line 3 said";
    QTest::newRow("the names out of place 1 are not the commitment's")
        << "C1D1X2D2" << 1 << 6 << "are not those its commitment on line 5 bound (\"\")";
    QTest::newRow("an evening opened, the line left up")
        << "C2OD2" << 1 << 5
        << "DOES NOT HOLD: the draw is in evening 3, and its commitment on line 3 in evening 1";
    QTest::newRow("an evening's commitment without its number of winners")
        << "C1D1k" << 1 << 5 << "MALFORMED: the fields of a commitment row";
    QTest::newRow("a commitment of an evening never opened")
        << "n2" << 1 << 2 << "DOES NOT HOLD: evening 9 was not opened before this row";
    QTest::newRow("names out of a commitment outside an evening")
        << "x" << 1 << 2 << "MALFORMED: the fields of a commitment row";
}

void TestWitnessedRecord::aWitnessedDrawOfAnEvening()
{
    QFETCH(QString, steps);
    QFETCH(int, status);
    QFETCH(int, line);
    QFETCH(QString, told);
    WitnessedEvening run;
    QVERIFY(run.run(steps));
    const VerifyReport report = run.verify();
    QVERIFY2(report.status() == status, qPrintable(report.lines.join(u'\n')));
    QVERIFY2(saysOnLine(report, line, told), qPrintable(report.lines.join(u'\n')));
}

void TestWitnessedRecord::eitherProgramChecksTheWholeRecord_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("forged");
    QTest::addColumn<bool>("namesFile");
    QTest::addColumn<int>("status");
    QTest::newRow("names --verify, a number row forged") << "names"
                                                         << "number" << true << 1;
    QTest::newRow("number --verify, a names row forged") << "number"
                                                         << "names" << true << 1;
    QTest::newRow("number --verify, a number row forged") << "number"
                                                          << "number" << true << 1;
    QTest::newRow("names --verify, nothing forged") << "names" << QString() << true << 0;
    QTest::newRow("number --verify, nothing forged") << "number" << QString() << true << 0;
    QTest::newRow("number --verify, no names file") << "number" << QString() << false << 2;
    // A row that fails outweighs rows that could not be checked: the status is 1 although the
    // names draw stays unchecked without its file.
    QTest::newRow("number --verify, no names file, a number row forged") << "number"
                                                                         << "number" << false << 1;
}

void TestWitnessedRecord::eitherProgramChecksTheWholeRecord()
{
    QFETCH(QString, program);
    QFETCH(QString, forged);
    QFETCH(bool, namesFile);
    QFETCH(int, status);
    WitnessedRecord run;
    for (const QChar step : QStringLiteral("pCDcd")) {
        QVERIFY(run.step(step));
    }
    const QByteArray bytes = fileBytes(run.path);
    QList<DrawRow> rows = rowsOf(bytes);
    // Another result for the forged rows, the chain mended after them.
    for (DrawRow &row : rows) {
        // Plain draw rows have an empty kind, so this passes over the commitments and changes
        // results only.
        if (forged.isEmpty() || row.program != forged || !row.kind.isEmpty()) {
            continue;
        }
        if (row.program == QLatin1String("names")) {
            // The position counts from 1, so taken modulo the four names it is the index of the
            // next name: position 2 gives index 2, which is position 3, and position 4 gives index
            // 0, position 1. Position and name are changed together, so the row agrees with itself
            // and only the seed speaks against it.
            const qsizetype other = row.position.toLongLong() % Names.size();
            row.position = QString::number(other + 1);
            row.result = Names.at(other);
        } else {
            // The result always changes, and both values lie within the maximums used, 6 and 10,
            // so the range alone would not give it away.
            row.result =
                row.result == QLatin1String("1") ? QStringLiteral("2") : QStringLiteral("1");
        }
    }
    const values::PackedTexts names = packed(Names);
    const VerifyReport report =
        verifyDrawRecord(rechained(bytes, rows), program, namesFile ? &names : nullptr);
    QVERIFY2(report.status() == status, qPrintable(report.lines.join(u'\n')));
    // The three draws count as checked whether they hold or not; the commitments are not among
    // them.
    QCOMPARE(report.checked, 3);
    if (!namesFile) {
        QCOMPARE(report.listUnchecked, 1);
        QVERIFY(saysOnLine(report, 4, QStringLiteral("NOT CHECKED: the result follows")));
    }
}

void TestWitnessedRecord::aPublicSeedBindsTheList_data()
{
    QTest::addColumn<bool>("bound");
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::newRow("bound, as drawn") << true << QString() << 0;
    // The row and its seed still agree, but the list it was drawn from is no longer at hand, so
    // this is unchecked and not false. When the row is rewritten to fit the new list, the bound
    // seed no longer follows, which is false.
    QTest::newRow("bound, names.txt reordered since") << true << "file" << 2;
    QTest::newRow("bound, the row rewritten for a reordered list") << true << "row" << 1;
    // Rows written before the binding keep the rule they were written under.
    QTest::newRow("seventeen columns, as drawn") << false << QString() << 0;
    QTest::newRow("seventeen columns, names.txt reordered since") << false << "file" << 2;
    // Here the seed was made without the list, so a rewritten row with a mended chain agrees in
    // full. This is the difference that binding the fingerprint makes.
    QTest::newRow("seventeen columns, the row rewritten for a reordered list")
        << false << "row" << 0;
}

void TestWitnessedRecord::aPublicSeedBindsTheList()
{
    QFETCH(bool, bound);
    QFETCH(QString, change);
    QFETCH(int, status);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const QString text = QStringLiteral("lottery 2026-12-18: 04 11 23 35 41 47");
    PublicSeedSource seeds(text);
    const values::PackedTexts list = packed(Names);
    const DrawSeed seed = bound ? seeds.nextNamesSeed(list, list.count()) : seeds.nextSeed();
    QCOMPARE(seed.listSha256.isEmpty(), !bound);
    QVERIFY(appendDrawRow(path, namesDraw(seed, Names)));
    const QByteArray bytes = fileBytes(path);
    // The byte order mark is skipped. The first row decides the header: a bound seed needs the
    // wide columns, while an unbound one leaves the record with the narrow ones.
    QCOMPARE(bytes.mid(3).startsWith(EveningRecordHeader), bound);
    QCOMPARE(rowsOf(bytes).first().wide, bound);
    // The seed is worked out again from its parts: the public text, a line feed and the sequence
    // number 1, and for a bound seed another line feed and the list's fingerprint, all hashed as
    // UTF-8.
    QCOMPARE(
        QString::fromLatin1(seed.bytes.toHex()),
        QString::fromLatin1(
            values::Sha256::of((text + QStringLiteral("\n1") +
                                (bound ? u'\n' + listFingerprint(list, list.count()) : QString()))
                                   .toUtf8())
                .toHex()));

    // The winner's place stays, another name is put there.
    QList<DrawRow> rows = rowsOf(bytes);
    const qsizetype won = rows[0].position.toLongLong() - 1;
    QStringList reordered = Names;
    // The winner changes places with the name after it, and the last one with the first: index 3
    // goes with index 0. The number of names stays the same, so the seed still points to the same
    // place.
    reordered.swapItemsAt(won, (won + 1) % Names.size());
    const values::PackedTexts other = packed(reordered);
    QByteArray checked = bytes;
    if (change == QLatin1String("row")) {
        // Fingerprint and result are both rewritten, so the row fits the reordered file
        // completely. With only one of them changed it would fail for a simpler reason than the
        // seed.
        rows[0].listSha256 = listFingerprint(other, other.count());
        rows[0].result = reordered.at(won);
        checked = rechained(bytes, rows);
    }
    // For a changed file the record is untouched and only the list handed to the verifier differs;
    // for a changed row both are the new list.
    const values::PackedTexts &file = change.isEmpty() ? list : other;
    const VerifyReport report = verifyDrawRecord(checked, "names", &file);
    QVERIFY2(report.status() == status, qPrintable(report.lines.join(u'\n')));
    if (status == RecordDoesNotHold) {
        QVERIFY(saysOnLine(report, 2,
                           QStringLiteral("DOES NOT HOLD: the seed does not follow from the public "
                                          "seed, the sequence number and the list's fingerprint")));
    }
}

void TestWitnessedRecord::aRemovedRowIsMissing()
{
    WitnessedRecord run;
    for (const QChar step : QStringLiteral("ppp")) {
        QVERIFY(run.step(step));
    }
    const QByteArray bytes = fileBytes(run.path);
    QList<DrawRow> rows = rowsOf(bytes);
    rows.removeAt(1);
    const VerifyReport report = verifyDrawRecord(rechained(bytes, rows), "number", nullptr);
    QCOMPARE(report.status(), RecordNotFullyChecked);
    QVERIFY2(saysOnLine(report, 3,
                        QStringLiteral("MISSING: rows are missing before this line (removed, or "
                                       "never written): draw 2")),
             qPrintable(report.lines.join(u'\n')));
    QVERIFY(says(report, QStringLiteral("1 missing draw(s)")));
    QVERIFY(!says(report, QStringLiteral("could not be written")));
}

void TestWitnessedRecord::aSeedThatComesAgainIsNoted_data()
{
    QTest::addColumn<QString>("copied");
    QTest::addColumn<bool>("noted");
    QTest::newRow("a system seed in a later draw") << "system" << true;
    QTest::newRow("a witnessed draw's seed in a later draw") << "witnessed" << true;
    QTest::newRow("every seed new") << QString() << false;
}

void TestWitnessedRecord::aSeedThatComesAgainIsNoted()
{
    QFETCH(QString, copied);
    QFETCH(bool, noted);
    WitnessedRecord run;
    for (const QChar step : QStringLiteral("pcd")) {
        QVERIFY(run.step(step));
    }
    QList<DrawRow> rows = rowsOf(fileBytes(run.path));
    DrawSeed seed = run.systemSeeds.nextSeed();
    if (copied == QLatin1String("system")) {
        seed.bytes = QByteArray::fromHex(rows[0].seed.toLatin1());
    } else if (copied == QLatin1String("witnessed")) {
        seed.bytes = QByteArray::fromHex(rows[2].seed.toLatin1());
    }
    // The result is worked out from the copied bytes, so the row is right in itself and the
    // repeated seed is the one thing to remark on.
    QVERIFY(run.append(numberDraw(seed, QStringLiteral("6"))));
    const VerifyReport report = run.verify();
    // Noted, not failed.
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QCOMPARE(saysOnLine(report, 5, QStringLiteral("note: the same seed as line")), noted);
    QCOMPARE(report.notes, noted ? 1 : 0);
}

void TestWitnessedRecord::aTimeGoingBackIsNoted_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("noted");
    QTest::newRow("later") << "2026-12-19T19:00:04.120+03:00"
                           << "2026-12-19T19:00:09.000+03:00" << QString();
    // Going back 4.12 seconds is let pass without a note, since a row can be written after one
    // whose time is later.
    QTest::newRow("a draw's row written after a later one")
        << "2026-12-19T19:00:04.120+03:00"
        << "2026-12-19T19:00:00.000+03:00" << QString();
    // The difference is 60.12 seconds and is told in whole seconds as 60.
    QTest::newRow("back a minute") << "2026-12-19T19:00:04.120+03:00"
                                   << "2026-12-19T18:59:04.000+03:00"
                                   << "this row's time is 60 s before the row's on line 2";
    QTest::newRow("later, in another zone") << "2026-12-19T19:00:04.120+03:00"
                                            << "2026-12-19T16:00:10.000+00:00" << QString();
    // Times are compared as moments, not as written: 19:00:04.120 at +03:00 is 16:00:04.120 UTC
    // and 17:00:04.120 at +02:00 is 15:00:04.120 UTC, 3600 seconds earlier.
    QTest::newRow("back, in another zone") << "2026-12-19T19:00:04.120+03:00"
                                           << "2026-12-19T17:00:04.120+02:00"
                                           << "this row's time is 3600 s before";
    QTest::newRow("back a day") << "2026-12-20T00:00:00.000+00:00"
                                << "2026-12-19T00:00:00.000+00:00"
                                << "this row's time is 86400 s before";
}

void TestWitnessedRecord::aTimeGoingBackIsNoted()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, noted);
    WitnessedRecord run;
    QVERIFY(run.step(u'p'));
    QVERIFY(run.step(u'p'));
    QList<DrawRow> rows = rowsOf(fileBytes(run.path));
    // The times are part of the hashed lines, so the rows must be chained again after this, or the
    // record would fail on its chain before the times could matter.
    rows[0].time = first;
    rows[1].time = second;
    const VerifyReport report =
        verifyDrawRecord(rechained(fileBytes(run.path), rows), "number", nullptr);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.notes, noted.isEmpty() ? 0 : 1);
    if (!noted.isEmpty()) {
        QVERIFY2(saysOnLine(report, 3, QStringLiteral("note: ") + noted),
                 qPrintable(report.lines.join(u'\n')));
    }
}

// The tests need no window, so they run with a core application and without a display. The moc
// file is included below because the test class, with its Q_OBJECT, is declared in this source and
// not in a header.
QTEST_GUILESS_MAIN(TestWitnessedRecord)
#include "tst_witnessed_record.moc"
