// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// An evening of prizes in the record: the pick of several winners without
// the evening's earlier ones, the evening read back from a record, its rows
// written together with one number for a draw, and --verify of them.
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/evening.h"
#include "record/record_append.h"
#include "record/record_reader.h"
#include "tests/support/chained_record.h"
#include "tests/support/record_file.h"

#include "tests/support/listed_draws.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cerrno>

#include <unistd.h>

using namespace record;

namespace {

using testsupport::fileBytes;
using testsupport::rowsOf;
using testsupport::saysOnLine;

using testsupport::packed;
using testsupport::seedNumbered;

// Seven entries: an empty one, and one name listed twice.
const QStringList Seven = {
    QStringLiteral("علي"),  QStringLiteral("فاطمة الزهراء"), QString(),
    QStringLiteral("سارة"), QStringLiteral("يوسف"),          QStringLiteral("علي"),
    QStringLiteral("نور")};

// Rows of plain draws, as the programs write them outside an evening.
DrawRow namesDraw(int seedNumber)
{
    // The row is consistent in itself: k comes from the seed, the index from k over all seven
    // entries, and the result is the text at that index, so a check that recomputes them finds the
    // same winner. Unlike an evening's pick, this one counts the empty entry too.
    const DrawSeed seed = seedNumbered(seedNumber);
    const quint64 k = decidingValue(seed.bytes);
    const auto index = qsizetype(winnerIndex(quint64(Seven.size()), k));
    DrawRow row =
        namesRow(QDateTime::currentDateTime(), seed, k, Seven.size(), index, Seven.at(index));
    // The row was built from the count and the winner alone, so the list's fingerprint is put in
    // separately, over the same seven entries the index was drawn from. The check needs it to tie
    // the row to the names.
    row.listSha256 = listFingerprint(packed(Seven), Seven.size());
    return row;
}

// A number draw has no list, so no fingerprint is set. The limit is given twice, as the text "9"
// and as the value 9, and the two must agree because the result is computed from the value.
DrawRow numberDraw(int seedNumber)
{
    const DrawSeed seed = seedNumbered(seedNumber);
    const quint64 k = decidingValue(seed.bytes);
    return numberRow(QDateTime::currentDateTime(), seed, k, QStringLiteral("9"), 9,
                     QString::number(numberFromDecidingValue(9, k)));
}

// The rows chained again with the numbers they state, as someone who
// edits a record and mends its chain would.
QByteArray rechained(QList<DrawRow> rows)
{
    // The tail and the opening bytes are both asked for the evening's wider record, and the two
    // arguments must stay the same. The rows come in by value, so chaining them leaves the
    // caller's list as it was.
    RecordTail tail = RecordTail::ofNewRecord(true);
    QByteArray bytes = recordStart(true);
    for (DrawRow &row : rows) {
        bytes += tail.chainRepeat(row);
    }
    return bytes;
}

// An evening held on a real record file, as a run of names writes it.
struct EveningRun
{
    // The evening is read back from the file, so building a second run on the same path acts as a
    // restart of the program. A record without an evening, or no record at all, gives a default
    // Evening, whose id 0 means that none is open.
    explicit EveningRun(const QString &path, const QStringList &list = Seven)
        : appender(path), names(packed(list)),
          evening(Evening::lastEvening(path).value_or(Evening()))
    {
    }

    // One draw of howMany winners; the first of a run without an evening
    // opens one in the same write.
    QList<DrawRow> draw(int howMany, const QString &prize = {})
    {
        // The pick sees the evening as it stood before this draw. The seed count goes up before
        // the write is tried, so a refused draw uses up its seed and the next one picks with
        // another.
        const EveningPick pick =
            pickEveningWinners(names, names.count(), evening, seedNumbered(++seeds), howMany, prize,
                               QDateTime::currentDateTime());
        QList<DrawRow> rows = pick.rows;
        for (DrawRow &row : rows) {
            // Here the rows go straight to the appender, so the fingerprint is set by hand.
            // DrawRecorder, given the names with the rows, fills it in itself, as a later test
            // checks.
            row.listSha256 = listFingerprint(names, names.count());
        }
        // The opening row must come first: it takes a number of its own, which becomes the
        // evening's id. In an empty record the opening row is 1 and the winners of the same write
        // are draw 2.
        if (evening.id() == 0) {
            rows.prepend(eveningOpeningRow(QDateTime::currentDateTime()));
        }
        // The append fills in each row's draw and evening, which is why they can be read from the
        // rows afterwards. On failure the evening is left untouched, so the winners picked here
        // stay in the draw and a missing evening is still missing.
        if (!appender.append(rows)) {
            return {};
        }
        // The first row carries the evening's id whether it is the opening row or a winner's. On
        // later draws this sets the same id again.
        evening.setId(rows.first().evening.toULongLong());
        // The winner is copied because its draw number is known only after the write. The number
        // is taken from the last row: the first may be the opening row, whose number is one lower.
        for (EveningWinner winner : pick.winners) {
            winner.draw = rows.last().draw.toULongLong();
            evening.add(winner);
        }
        return rows;
    }

    // There must be at least one winner, since the last one is taken without asking. It is copied
    // before the evening changes, and the row is written only if the evening accepted the mark, so
    // a refused mark leaves the record alone.
    bool markAbsent()
    {
        const EveningWinner last = evening.winners().last();
        QList<DrawRow> rows{absentRow(QDateTime::currentDateTime(), evening.id(), last)};
        return evening.markAbsent() && appender.append(rows);
    }

    bool newEvening()
    {
        QList<DrawRow> rows{eveningOpeningRow(QDateTime::currentDateTime())};
        if (!appender.append(rows)) {
            return false;
        }
        // The evening is replaced only once its opening row is written. A failed write therefore
        // keeps the old evening with its winners out. The id is the opening row's own draw number.
        evening = Evening(rows.first().draw.toULongLong());
        return true;
    }

    RecordAppender appender;
    values::PackedTexts names;
    Evening evening;
    // Counts the seeds used by this run, not by the record: the next draw takes seeds + 1, and a
    // second run on the same file starts again at seed 1. A test may set it beforehand to choose
    // the seed of the next draw.
    int seeds = 0;
};

// Sixteen hex digits are the first 64 bits of the hash. Dropping the lowest 11 leaves the top 53,
// which gives a value below 2^53, the range a deciding value has.
quint64 topBits(const char *sha256Hex)
{
    return QByteArray(sha256Hex).left(16).toULongLong(nullptr, 16) >> 11;
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once for each row, so the two names must change together. The
// tests that write a record do so in a temporary directory of their own.
class TestEvening : public QObject
{
    Q_OBJECT

private slots:
    void eachPlaceHasAValueOfItsOwn_data();
    void eachPlaceHasAValueOfItsOwn();
    void theWinnerIsDrawnFromTheEntriesStillIn_data();
    void theWinnerIsDrawnFromTheEntriesStillIn();
    void severalWinnersLeaveOneAnother();
    void outFieldsReadBackOnlyAsWritten_data();
    void outFieldsReadBackOnlyAsWritten();
    void rowsOutsideAnEveningKeepSeventeenColumns();
    void aDrawsRowsTakeOneNumberAndAnAbsentRowItsWinners();
    void aNewRecordOfAnEveningHasTheWiderHeader();
    void theRecorderTellsTheNumbersItGave();
    void theRecorderWritesEachWinnerFromTheList();
    void aFailedWriteStillTakesItsNumbers();
    void aDrawWithALineEndIsNotWrittenAndTakesItsNumbers_data();
    void aDrawWithALineEndIsNotWrittenAndTakesItsNumbers();
    void anEveningTakesNoNumberAfterTheLast();
    void aRestartContinuesTheLastEvening();
    void aNewEveningLetsEveryoneBackIn();
    void aNameTooLongToBeKeptStaysOut_data();
    void aNameTooLongToBeKeptStaysOut();
    void aCleanEveningHolds();
    void anEditedEveningDoesNotHold_data();
    void anEditedEveningDoesNotHold();
    void anEarlierWinnerDrawnAgainDoesNotHold();
    void anUnknownKindIsNotChecked();
    void withoutTheNamesFileAnEveningIsNotChecked();
    void theReportEndsWithTheEveningsResult();
};

void TestEvening::eachPlaceHasAValueOfItsOwn_data()
{
    // Place 1 takes the hash of the seed alone, the value a plain draw gets, and other tests here
    // rely on that by using decidingValue for a first place. Later places append their number to
    // the seed as eight hex digits, four bytes, before hashing.
    QTest::addColumn<int>("place");
    QTest::addColumn<quint64>("k");
    // printf '%s%08x' 0102…1f20 J | xxd -r -p | sha256sum, and for place 1
    // the seed alone.
    QTest::newRow("1") << 1
                       << topBits(
                              "ae216c2ef5247a3782c135efa279a3e4cdc61094270f5d2be58c6204b7a612c9");
    QTest::newRow("2") << 2
                       << topBits(
                              "7b8d672230dfe67bd5cac2d32f9f5c2d300879fe67df3afb301977dd938b46a7");
    QTest::newRow("3") << 3
                       << topBits(
                              "f89ba9bd25b9c43ecac3fb26b8eaf0555de6540cd603b5ed8628a85d43633491");
    // Big-endian: the 1 of 256 stands in the third byte.
    QTest::newRow("256") << 256
                         << topBits(
                                "b9d254d96eb987eb4a4adb8ee98dfb03df9d7a45c4f78e55fa70c571e7c2dc44");
}

void TestEvening::eachPlaceHasAValueOfItsOwn()
{
    QFETCH(int, place);
    QFETCH(quint64, k);
    QByteArray seed;
    // Builds the bytes 0x01 to 0x20, the same 32-byte seed that the expected hashes were made
    // from.
    for (char b = 1; b <= 32; ++b) {
        seed += b;
    }
    QCOMPARE(placeDecidingValue(seed, place), k);
    QVERIFY(k < DecidingRange);
}

void TestEvening::theWinnerIsDrawnFromTheEntriesStillIn_data()
{
    // Two ways of counting meet in this table: out holds positions from 1, as the record writes
    // them, while byFifth holds indexes from 0 into the whole list. Count limits the draw to the
    // first entries of the list, and remaining tells how many of those can still win.
    QTest::addColumn<QStringList>("list");
    QTest::addColumn<qsizetype>("count");
    QTest::addColumn<QStringList>("winners");
    QTest::addColumn<QList<qsizetype>>("out");
    QTest::addColumn<qsizetype>("remaining");
    QTest::addColumn<QList<qsizetype>>("byFifth"); // the index for k = i/5 of 2^53, i = 0..4

    const QStringList list = {QStringLiteral("a"), QString(),           QStringLiteral("b"),
                              QStringLiteral("a"), QStringLiteral("c"), QString()};
    // Four entries take part, at indexes 0, 2, 3 and 4. The fifths of the range give 4 * i / 5,
    // rounded down to 0, 0, 1, 2, 3, and counting that far through the entries still in gives 0,
    // 0, 2, 3, 4. The empty entries are passed over without being listed in out.
    QTest::newRow("nobody out: the empty entries take no part")
        << list << qsizetype(6) << QStringList() << QList<qsizetype>() << qsizetype(4)
        << QList<qsizetype>{0, 0, 2, 3, 4};
    // Only "b" at index 2 and "c" at index 4 are left, so 2 * i / 5 rounds down to 0, 0, 0, 1, 1
    // and gives 2, 2, 2, 4, 4. Had only one entry of the name left, the other could win again.
    QTest::newRow("a name listed twice leaves with both entries")
        << list << qsizetype(6) << QStringList{QStringLiteral("a")} << QList<qsizetype>{1, 4}
        << qsizetype(2) << QList<qsizetype>{2, 2, 2, 4, 4};
    // With the count at 4, "c" and the last empty entry are beyond the draw. Of the first four,
    // "b" is out and one is empty, which leaves the two entries "a" at indexes 0 and 3.
    QTest::newRow("only the first entries of the draw")
        << list << qsizetype(4) << QStringList{QStringLiteral("b")} << QList<qsizetype>{3}
        << qsizetype(2) << QList<qsizetype>{0, 0, 0, 3, 3};
    QTest::newRow("a winner not in the list puts nobody out")
        << list << qsizetype(6) << QStringList{QStringLiteral("z")} << QList<qsizetype>()
        << qsizetype(4) << QList<qsizetype>{0, 0, 2, 3, 4};
    // Names are compared exactly: "a " stays in when "a" has won, and a single blank is an entry
    // that can win, unlike an empty text. Trimming the texts before comparing would change both
    // results.
    QTest::newRow("texts, not look-alikes: a blank is a name")
        << QStringList{QStringLiteral(" "), QStringLiteral("a "), QStringLiteral("a")}
        << qsizetype(3) << QStringList{QStringLiteral("a")} << QList<qsizetype>{3} << qsizetype(2)
        << QList<qsizetype>{0, 0, 0, 1, 1};
}

void TestEvening::theWinnerIsDrawnFromTheEntriesStillIn()
{
    QFETCH(QStringList, list);
    QFETCH(qsizetype, count);
    QFETCH(QStringList, winners);
    QFETCH(QList<qsizetype>, out);
    QFETCH(qsizetype, remaining);
    QFETCH(QList<qsizetype>, byFifth);

    // The list as a names file holds it (its bytes) and as names typed in.
    QByteArray file;
    // Each entry ends with a line feed, the empty ones too, so an empty entry is a line of its own
    // and keeps its position in the list.
    for (const QString &name : list) {
        file += name.toUtf8() + '\n';
    }
    values::CodedLines lines;
    lines.bytes = file;
    // There is one start more than there are lines: the last marks the end of the bytes, so that
    // the length of the last line can be found like that of the others.
    lines.startCount = list.size() + 1;
    lines.starts.reset(new quint32[std::size_t(lines.startCount)]);
    lines.starts[0] = 0;
    for (qsizetype i = 0, at = 0; i < list.size(); ++i) {
        // The size is taken in UTF-8 bytes, plus one for the line feed. For the six-entry list the
        // starts come out as 0, 2, 3, 5, 7, 9 and 10.
        at += list.at(i).toUtf8().size() + 1;
        lines.starts[std::size_t(i + 1)] = quint32(at);
    }
    lines.validUtf8 = true;
    const values::PackedTexts fromFile(std::move(lines));

    Evening evening(1);
    for (const QString &winner : winners) {
        // The winner's position is given as 1 whatever the name, so the expected out positions
        // come about only if the evening goes by the name. The winner "b", for example, must put
        // out position 3, not 1.
        evening.add({1, {}, 1, 1, winner, false});
    }
    // Both forms of the list must give the same positions, counts and indexes, so a draw does not
    // depend on whether the names were typed or read from a file.
    for (const values::PackedTexts &names : {packed(list), fromFile}) {
        QCOMPARE(evening.outPositions(names, count), out);
        QCOMPARE(evening.remaining(names, count), remaining);
        for (int i = 0; i < 5; ++i) {
            // The range, 2^53, is two more than a multiple of five, so the division rounds down
            // and k lies slightly under the exact fifth for i from 1 to 3. The 4 added for the
            // last puts it slightly over. With 2 or 4 entries in, neither shift crosses a boundary
            // between entries.
            const quint64 k = DecidingRange / 5 * quint64(i) + (i == 4 ? 4 : 0);
            QCOMPARE(eveningWinnerIndex(names, count, out, k), byFifth.at(i));
        }
    }
    // One entry is empty and the other is out, so nobody can win. The pick must say so with an
    // empty optional rather than return an index.
    QCOMPARE(eveningWinnerIndex(packed({QString(), QStringLiteral("a")}), 2, {2}, 0), std::nullopt);
}

void TestEvening::severalWinnersLeaveOneAnother()
{
    const values::PackedTexts names = packed(Seven);
    Evening evening(4);
    // The earlier winner is the second entry, won in draw 5 as place 1. It is out before the first
    // of the three places is drawn, so the very first out field is already not empty.
    evening.add({5, QStringLiteral("كتاب"), 1, 2, Seven.at(1), false});
    const DrawSeed seed = seedNumbered(7);
    const EveningPick pick = pickEveningWinners(names, names.count(), evening, seed, 3,
                                                QStringLiteral("دراجة\nحمراء"), QDateTime());
    QCOMPARE(pick.rows.size(), 3);
    QCOMPARE(pick.winners.size(), 3);
    // This copy replays the draw place by place. Each winner is added only after its row has been
    // compared, so the out field of place 3 must list the earlier winner and those of places 1 and
    // 2, but not its own.
    Evening after = evening;
    for (int place = 1; place <= 3; ++place) {
        const DrawRow &row = pick.rows.at(place - 1);
        const EveningWinner &winner = pick.winners.at(place - 1);
        QCOMPARE(row.fields().size(), EveningColumns);
        QCOMPARE(row.place, QString::number(place));
        QCOMPARE(row.evening, QStringLiteral("4"));
        QCOMPARE(row.kind, QString());
        // All three rows carry the one seed of the draw, and only the deciding value differs by
        // place. That is what lets a check recompute each place from its own row.
        QCOMPARE(row.seed, QString::fromLatin1(seed.bytes.toHex()));
        QCOMPARE(row.k, QString::number(placeDecidingValue(seed.bytes, place)));
        QCOMPARE(row.entries, QStringLiteral("7"));
        // One line in the record.
        QCOMPARE(row.prize, QStringLiteral("دراجة حمراء"));
        // The winner kept in memory must hold the prize as the record has it, with the line feed
        // already turned into a space. Otherwise the prize would read differently after a restart.
        QCOMPARE(winner.prize, row.prize);
        // Out of this place: the evening's winners and the places before.
        const QList<qsizetype> out = after.outPositions(names, 7);
        QCOMPARE(row.out, outText(out));
        const qsizetype index = *eveningWinnerIndex(names, 7, out, row.k.toULongLong());
        QCOMPARE(row.position, QString::number(index + 1));
        // The index counts from 0 and the recorded position from 1, in the row and in the winner
        // alike.
        QCOMPARE(winner.position, index + 1);
        QCOMPARE(winner.name, Seven.at(index));
        QVERIFY(!after.isOut(winner.name));
        after.add(winner);
    }
    // Five texts in all: asking for more gives what is left.
    QCOMPARE(after.remaining(names, 7), 1);
    const EveningPick rest = pickEveningWinners(names, 7, after, seedNumbered(8), 3, {}, {});
    QCOMPARE(rest.winners.size(), 1);
    after.add(rest.winners.first());
    QCOMPARE(after.remaining(names, 7), 0);
    // With nobody left the pick gives no rows at all. A caller must therefore be ready for an
    // empty list before it takes the first or last row.
    QVERIFY(pickEveningWinners(names, 7, after, seedNumbered(9), 1, {}, {}).rows.isEmpty());
}

void TestEvening::outFieldsReadBackOnlyAsWritten_data()
{
    // The one accepted form is positions from 1, strictly ascending, with single spaces between
    // them and no leading zeros. Since a list can be written in one way only, two rows with the
    // same names out have the same field.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("readable");
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("one") << QStringLiteral("3") << true;
    QTest::newRow("several") << QStringLiteral("1 4 17") << true;
    QTest::newRow("not ascending") << QStringLiteral("4 1") << false;
    QTest::newRow("twice") << QStringLiteral("4 4") << false;
    QTest::newRow("zero") << QStringLiteral("0 2") << false;
    QTest::newRow("a leading zero") << QStringLiteral("02") << false;
    QTest::newRow("two spaces") << QStringLiteral("1  2") << false;
    QTest::newRow("a space at the end") << QStringLiteral("1 ") << false;
    QTest::newRow("a range") << QStringLiteral("1-3") << false;
    QTest::newRow("a comma") << QStringLiteral("1,2") << false;
}

void TestEvening::outFieldsReadBackOnlyAsWritten()
{
    QFETCH(QString, text);
    QFETCH(bool, readable);
    const std::optional<QList<qsizetype>> out = readOutText(text);
    // An empty field is readable and gives an empty list, meaning that nobody is out. That differs
    // from an empty optional, which means that the text is not a list of positions.
    QCOMPARE(out.has_value(), readable);
    if (out) {
        QCOMPARE(outText(*out), text);
    }
}

void TestEvening::rowsOutsideAnEveningKeepSeventeenColumns()
{
    DrawRow plain =
        namesRow(QDateTime::currentDateTime(), seedNumbered(1), 5, 3, 0, QStringLiteral("علي"));
    // A plain row must not grow when the evening columns exist: it goes into the same file as wide
    // rows, and records begun before any evening have the narrow header.
    QCOMPARE(plain.fields().size(), DrawRecordColumns);
    const DrawRow opening = eveningOpeningRow(QDateTime::currentDateTime());
    QCOMPARE(opening.fields().size(), EveningColumns);
    // Every field of a wide row reads back as written, through the CSV.
    DrawRow winner =
        eveningWinnerRow(QDateTime::currentDateTime(), seedNumbered(1), 2, 7, 3,
                         QStringLiteral("=سارة"), 12, {1, 6}, QStringLiteral("-5%, \"كتاب\""));
    // The number and the chain value are filled in by hand because no appender handles this row.
    // The result begins with "=" and the prize has a comma and quotes, so the round trip covers
    // the added apostrophe and the CSV quoting, both of which must be undone on reading.
    winner.draw = QStringLiteral("13");
    winner.previous = QString(64, u'a');
    const ParsedRecord back = parseDrawRecord(recordStart(true) + csvLine(winner.fields()).value());
    QVERIFY(back.headerOk);
    QCOMPARE(back.rows.size(), 1);
    QCOMPARE(DrawRow::fromFields(back.rows.first().fields).fields(), winner.fields());
    QCOMPARE(winner.out, QStringLiteral("1 6"));
    QCOMPARE(winner.place, QStringLiteral("2"));
    QCOMPARE(winner.evening, QStringLiteral("12"));
}

void TestEvening::aDrawsRowsTakeOneNumberAndAnAbsentRowItsWinners()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    // A record begun outside an evening keeps its header and its rows.
    QVERIFY(appendDrawRow(path, namesDraw(100)));
    EveningRun run(path);
    const QList<DrawRow> first = run.draw(1, QStringLiteral("كتاب"));
    QCOMPARE(first.size(), 2);
    QCOMPARE(first.at(0).kind, QLatin1String(OpeningKind));
    QCOMPARE(first.at(0).draw, QStringLiteral("2"));
    QCOMPARE(first.at(0).evening, QStringLiteral("2"));
    QCOMPARE(first.at(1).draw, QStringLiteral("3"));
    QCOMPARE(first.at(1).evening, QStringLiteral("2"));
    const QList<DrawRow> second = run.draw(3, QStringLiteral("دراجة"));
    QCOMPARE(second.size(), 3);
    for (const DrawRow &row : second) {
        QCOMPARE(row.draw, QStringLiteral("4"));
        QCOMPARE(row.evening, QStringLiteral("2"));
    }
    QVERIFY(run.markAbsent());
    QVERIFY(appendDrawRow(path, numberDraw(101)));

    const QByteArray bytes = fileBytes(path);
    // The header is not rewritten when wide rows follow, so a record may hold rows wider than its
    // header. The reader and the check have to accept that.
    QVERIFY(bytes.startsWith(recordStart()));
    const QList<DrawRow> rows = rowsOf(bytes);
    QCOMPARE(rows.size(), 8);
    QStringList numbers;
    for (const DrawRow &row : rows) {
        numbers << row.draw;
    }
    // The absent row repeats the 4 of the draw it belongs to and takes no number, which is why the
    // number draw after it is 5 and the next free number is 6.
    QCOMPARE(numbers, QStringList({"1", "2", "3", "4", "4", "4", "4", "5"}));
    // The absent row names its winner by copying the draw, place, position, result and prize of
    // the last winner's row. Row 5 is place 3 of draw 4, and row 6 must match it.
    const DrawRow &absent = rows.at(6);
    QCOMPARE(absent.kind, QLatin1String(AbsentKind));
    QCOMPARE(absent.place, QStringLiteral("3"));
    QCOMPARE(absent.result, rows.at(5).result);
    QCOMPARE(absent.position, rows.at(5).position);
    QCOMPARE(absent.prize, QStringLiteral("دراجة"));
    QCOMPARE(rows.last().fields().size(), DrawRecordColumns);
    QCOMPARE(nextDrawNumber(path), 6u);

    const values::PackedTexts names = packed(Seven);
    const VerifyReport report = verifyDrawRecord(bytes, QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QCOMPARE(verifyDrawRecord(bytes, QStringLiteral("number"), &names).status(), RecordHolds);
}

void TestEvening::aNewRecordOfAnEveningHasTheWiderHeader()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    EveningRun run(path);
    // Three rows come back for two winners, because the run found no evening and wrote the opening
    // row in the same append.
    QCOMPARE(run.draw(2).size(), 3);
    const QByteArray bytes = fileBytes(path);
    QVERIFY(bytes.startsWith(QByteArray("\xEF\xBB\xBF") + EveningRecordHeader + "\r\n"));
    const values::PackedTexts names = packed(Seven);
    const VerifyReport report = verifyDrawRecord(bytes, QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
}

void TestEvening::theRecorderTellsTheNumbersItGave()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    QVERIFY(appendDrawRow(path, numberDraw(1)));
    const values::PackedTexts names = packed(Seven);
    const EveningPick pick = pickEveningWinners(names, 7, Evening(), seedNumbered(2), 2, {},
                                                QDateTime::currentDateTime());
    QList<DrawRow> rows = pick.rows;
    rows.prepend(eveningOpeningRow(QDateTime::currentDateTime()));
    // Declared before the recorder, so it outlives it: the callback holds a reference to this list
    // and may be called for as long as the recorder exists.
    QList<AppendedRows> told;
    {
        DrawRecorder recorder(path);
        recorder.add(PendingRows{rows, names, [&told](const AppendedRows &done) { told << done; }});
        // Marks the second winner absent before the record has said its
        // draw's number: the writer's last draw is meant.
        EveningWinner second = pick.winners.at(1);
        // The evening is given as 0 and the winner has no draw number yet. The recorder fills in
        // both from the last draw it wrote, so the row must be added after that draw's rows and
        // before those of another.
        recorder.add(PendingRows{{absentRow(QDateTime::currentDateTime(), 0, second)}, {}, {}});
        recorder.flush();
        // The opening row is not counted: two winners and one absent row make 3, although four
        // rows went into the file. The counts are read after flush, when the rows added before it
        // have been dealt with.
        QCOMPARE(recorder.written(), 3);
        QCOMPARE(recorder.lost(), 0);
    }
    // The second batch was given no callback, so only the first one is reported, in one call with
    // its three rows together.
    QCOMPARE(told.size(), 1);
    QVERIFY(told.first().written);
    QCOMPARE(told.first().rows.size(), 3);
    QCOMPARE(told.first().rows.at(0).draw, QStringLiteral("2"));
    QCOMPARE(told.first().rows.at(1).draw, QStringLiteral("3"));
    QCOMPARE(told.first().rows.at(2).draw, QStringLiteral("3"));
    QCOMPARE(told.first().rows.at(2).evening, QStringLiteral("2"));
    // The pick left the fingerprint unset. The recorder computed it from the names passed along
    // with the rows.
    QCOMPARE(told.first().rows.at(1).listSha256, listFingerprint(names, 7));

    const QList<DrawRow> written = rowsOf(fileBytes(path));
    QCOMPARE(written.size(), 5);
    QCOMPARE(written.at(4).kind, QLatin1String(AbsentKind));
    QCOMPARE(written.at(4).draw, QStringLiteral("3"));
    QCOMPARE(written.at(4).evening, QStringLiteral("2"));
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    const std::optional<Evening> evening = Evening::lastEvening(path);
    QVERIFY(evening);
    QCOMPARE(evening->winners().size(), 2);
    QVERIFY(evening->winners().at(1).absent);
}

// The rows that the recorder is given need not carry the winners' names:
// each is written from the list at its position, a very long one in pieces,
// quoted and with the spreadsheet's apostrophe as any field, and the evening
// read back and --verify find them there.
void TestEvening::theRecorderWritesEachWinnerFromTheList()
{
    // The name starts with "=" to draw the apostrophe, and its commas and quotes have to be
    // quoted. It is grown to twice the number of characters that the reader keeps in bytes, so it
    // is cut on reading whatever the characters need in UTF-8.
    QString longName = QStringLiteral("=");
    while (longName.size() < 2 * RecordReader::FieldKeepBytes) {
        longName += QStringLiteral("محمد, \"أبو علي\" ");
    }
    const QStringList list = {QStringLiteral("علي"), longName, QStringLiteral("سارة, \"نور\"")};
    const values::PackedTexts names = packed(list);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    // Three winners from three different entries means that each entry is drawn, whatever the
    // seed. The very long name is therefore surely among them.
    const EveningPick pick = pickEveningWinners(names, 3, Evening(), seedNumbered(1), 3, {},
                                                QDateTime::currentDateTime());
    QCOMPARE(pick.rows.size(), 3);
    QList<DrawRow> rows = pick.rows;
    for (DrawRow &row : rows) {
        // With the results emptied, a correct name in the file can only have come from the list at
        // the row's position.
        row.result.clear();
    }
    rows.prepend(eveningOpeningRow(QDateTime::currentDateTime()));
    {
        DrawRecorder recorder(path);
        recorder.add(PendingRows{rows, names, {}});
        recorder.add(
            PendingRows{{absentRow(QDateTime::currentDateTime(), 0, pick.winners.at(2))}, {}, {}});
        recorder.flush();
        QCOMPARE(recorder.written(), 4);
    }
    const ParsedRecord record = parseDrawRecord(fileBytes(path));
    QCOMPARE(record.rows.size(), 5);
    // Row 0 is the opening and row 4 the absent one, so the winners are rows 1 to 3. The position
    // counts from 1 and is lowered by one to find the name in the list.
    for (qsizetype i = 1; i <= 3; ++i) {
        const RecordLine &line = record.rows.at(i);
        const QString name = list.at(pick.winners.at(i - 1).position - 1);
        if (name == longName) {
            QVERIFY(line.isCut(ResultField));
            // The hash is taken over the whole field as its text stands after the CSV quoting is
            // undone: the apostrophe is included, but the quotes are not doubled. A hash of the
            // bare name would not match.
            QCOMPARE(line.cutFieldSha256.at(ResultField), values::Sha256::of("'" + name.toUtf8()));
        } else {
            QCOMPARE(DrawRow::fromFields(line.fields).result, name);
        }
    }
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n').left(4000)));
    const std::optional<Evening> evening = Evening::lastEvening(path);
    QVERIFY(evening);
    QCOMPARE(evening->winners().size(), 3);
    QVERIFY(evening->winners().at(2).absent);
    // The third winner is absent and still out. Being marked absent does not put a name back into
    // the draw, so nobody remains.
    QCOMPARE(evening->remaining(names, 3), 0);
}

void TestEvening::aFailedWriteStillTakesItsNumbers()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    QVERIFY(appendDrawRow(path, numberDraw(1)));
    // A disk that is full for the evening's first draw.
    std::atomic<bool> full{true};
    DiskCalls calls;
    calls.write = [&full](int fd, const char *bytes, qint64 size) -> qint64 {
        if (full) {
            // A failed write is reported as the system call does it, with errno set and -1
            // returned. While the flag is off, the call goes through to the real one.
            errno = ENOSPC;
            return -1;
        }
        return qint64(::write(fd, bytes, size_t(size)));
    };
    DrawRecorder recorder(path, calls);
    const values::PackedTexts names = packed(Seven);
    QList<DrawRow> rows = pickEveningWinners(names, 7, Evening(), seedNumbered(2), 2, {},
                                             QDateTime::currentDateTime())
                              .rows;
    rows.prepend(eveningOpeningRow(QDateTime::currentDateTime()));
    std::optional<AppendedRows> told;
    recorder.add(PendingRows{rows, names, [&told](const AppendedRows &done) { told = done; }});
    recorder.flush();
    // The callback comes for a failed write too, and its rows carry the numbers they would have
    // had. That lets a caller show the draw under its number although the record does not hold it.
    QVERIFY(told && !told->written);
    QCOMPARE(told->rows.at(0).draw, QStringLiteral("2"));
    QCOMPARE(told->rows.at(1).draw, QStringLiteral("3"));
    QCOMPARE(told->rows.at(2).draw, QStringLiteral("3"));
    // Two results were shown and not recorded.
    QCOMPARE(recorder.lost(), 2);
    QCOMPARE(rowsOf(fileBytes(path)).size(), 1);
    // The next draw shows the gap.
    full = false;
    recorder.add(PendingDraw{numberDraw(3), {}});
    recorder.flush();
    // The failed batch used up 2 for the opening and 3 for the draw, so this one is 4. Giving the
    // numbers out again would hide that results were shown and lost.
    QCOMPARE(rowsOf(fileBytes(path)).last().draw, QStringLiteral("4"));
}

void TestEvening::aDrawWithALineEndIsNotWrittenAndTakesItsNumbers_data()
{
    QTest::addColumn<QString>("prize");
    QTest::newRow("a copied cell, LF") << QStringLiteral("كتاب\n");
    QTest::newRow("a copied cell, CR LF") << QStringLiteral("كتاب\r\n");
    QTest::newRow("a CR in front") << QStringLiteral("\rكتاب");
    QTest::newRow("a CR inside") << QStringLiteral("ك\rتاب");
}

// The rows of a draw are written all together or not at all: a field that
// cannot stand on one line (the prize's box takes one line; a row put
// together elsewhere might not) keeps every row of its draw out of the
// record, and no record is begun for it; the numbers are taken all the
// same, so the gap shows.
void TestEvening::aDrawWithALineEndIsNotWrittenAndTakesItsNumbers()
{
    QFETCH(QString, prize);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    EveningRun run(path);
    // Works like EveningRun::draw up to the append, but keeps neither the evening's id nor the
    // winners afterwards, since the append is expected to refuse the rows.
    const auto drawFor = [&run](int howMany, const QString &typed) {
        QList<DrawRow> rows =
            pickEveningWinners(run.names, run.names.count(), run.evening, seedNumbered(++run.seeds),
                               howMany, {}, QDateTime::currentDateTime())
                .rows;
        // The prize is put in after the pick, because the pick itself turns line ends into spaces
        // and would leave nothing to refuse. Only the last row gets it, which shows that one bad
        // field keeps out the good rows as well.
        rows.last().prize = typed;
        if (run.evening.id() == 0) {
            rows.prepend(eveningOpeningRow(QDateTime::currentDateTime()));
        }
        return run.appender.append(rows);
    };
    // No evening is open yet, so this refused draw includes an opening row and takes two numbers,
    // 1 and 2. The evening stays unopened, and the next draw writes an opening row again, as 3,
    // with its winner as 4.
    QVERIFY(!drawFor(3, prize));
    QVERIFY(!QFile::exists(path));
    const QList<DrawRow> opened = run.draw(1);
    QCOMPARE(opened.size(), 2);
    QCOMPARE(opened.at(0).draw, QStringLiteral("3"));
    QCOMPARE(opened.at(1).draw, QStringLiteral("4"));
    const QByteArray earlier = fileBytes(path);
    // Now the evening is open and the refused draw takes only the number 5, which makes the next
    // one 6. The file must be the same to the byte, with no part of the refused rows left at its
    // end.
    QVERIFY(!drawFor(2, prize));
    QCOMPARE(fileBytes(path), earlier);
    const QList<DrawRow> next = run.draw(2, QStringLiteral("كتاب"));
    QCOMPARE(next.size(), 2);
    QCOMPARE(next.at(0).draw, QStringLiteral("6"));
    QCOMPARE(next.at(1).draw, QStringLiteral("6"));

    const values::PackedTexts names = packed(Seven);
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &names);
    // The numbers 1, 2 and 5 are missing. A gap counts as lost rows, not as a break in the chain
    // or a failed row, so the record is not fully checked rather than contradicted.
    QCOMPARE(report.lost, 3u);
    QCOMPARE(report.breaks, 0);
    QCOMPARE(report.failed, 0);
    QCOMPARE(report.status(), RecordNotFullyChecked);
}

// The last draw number there is may be a draw of several winners, whose
// later places and absent winners repeat it; nothing takes a number after
// it, an evening's opening row included, rather than the count starting
// again from 0.
void TestEvening::anEveningTakesNoNumberAfterTheLast()
{
    // An evening's first draw needs two numbers, one for the opening row and one for the draw.
    // After LastDrawNumber - 2 exactly two are left; after LastDrawNumber - 1 there is one, which
    // is not enough.
    for (const quint64 bound : {LastDrawNumber - 2, LastDrawNumber - 1}) {
        QTemporaryDir dir;
        const QString path = drawRecordPath(dir.path());
        DrawRow plain = namesDraw(100);
        plain.draw = QString::number(bound);
        {
            // The inner block closes the file before the run opens the same path, so the run
            // surely reads the row that was written.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(testsupport::chainedRecord({plain})) > 0);
        }
        EveningRun run(path);
        const QList<DrawRow> rows = run.draw(3, QStringLiteral("كتاب"));
        if (bound == LastDrawNumber - 1) {
            // The opening row would take the last number, and its draw none.
            QVERIFY(rows.isEmpty());
            QCOMPARE(rowsOf(fileBytes(path)).size(), 1);
            // The opening row was refused together with its draw, so the file still offers the
            // last number. An opening row written alone would have spent it on an evening without
            // a draw.
            QCOMPARE(nextDrawNumber(path), LastDrawNumber);
            continue;
        }
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(0).draw, QString::number(LastDrawNumber - 1));
        for (qsizetype i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).draw, QString::number(LastDrawNumber));
        }
        // This still works after the last number because an absent row repeats its draw's number
        // instead of taking one.
        QVERIFY(run.markAbsent());
        const QByteArray full = fileBytes(path);
        QVERIFY(run.draw(1).isEmpty());
        QVERIFY(!run.newEvening());
        QCOMPARE(fileBytes(path), full);
        // Here 0 stands for no number left. It must not be used as a draw number.
        QCOMPARE(nextDrawNumber(path), 0u);

        const values::PackedTexts names = packed(Seven);
        const VerifyReport report = verifyDrawRecord(full, QStringLiteral("names"), &names);
        QCOMPARE(report.breaks, 0);
        QCOMPARE(report.failed, 0);
        // Only the rows before the first are not there.
        QCOMPARE(report.status(), RecordNotFullyChecked);
        // The first row states LastDrawNumber - 2, so the numbers from 1 to LastDrawNumber - 3 are
        // the ones missing before it.
        QCOMPARE(report.lost, LastDrawNumber - 3);
    }
}

void TestEvening::aRestartContinuesTheLastEvening()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    QStringList before;
    {
        // This run writes the opening as 1, a draw of one winner as 2 and a draw of two as 3,
        // whose second place is marked absent. It ends with the block, so what the next run knows
        // comes from the file.
        EveningRun run(path);
        run.draw(1, QStringLiteral("كتاب"));
        run.draw(2, QStringLiteral("دراجة"));
        QVERIFY(run.markAbsent());
        for (const EveningWinner &winner : run.evening.winners()) {
            before << winner.name;
        }
    }
    // A number draw between the runs changes nothing of the evening.
    QVERIFY(appendDrawRow(path, numberDraw(50)));
    EveningRun again(path);
    QCOMPARE(again.evening.id(), 1u);
    const QList<EveningWinner> &winners = again.evening.winners();
    QCOMPARE(winners.size(), 3);
    QCOMPARE(winners.at(0).draw, 2u);
    QCOMPARE(winners.at(0).prize, QStringLiteral("كتاب"));
    QCOMPARE(winners.at(1).draw, 3u);
    QCOMPARE(winners.at(2).place, 2);
    QCOMPARE(winners.at(2).prize, QStringLiteral("دراجة"));
    QVERIFY(!winners.at(1).absent);
    QVERIFY(winners.at(2).absent);
    QStringList names;
    for (const EveningWinner &winner : winners) {
        names << winner.name;
        // The position must still point to the same name after reading back, and the name must be
        // out again. The first shows that the winner was read correctly, the second that it is
        // used.
        QCOMPARE(Seven.at(winner.position - 1), winner.name);
        QVERIFY(again.evening.isOut(winner.name));
    }
    QCOMPARE(names, before);
    // The draw after the restart leaves them out, in the same evening.
    const QList<DrawRow> rows = again.draw(2);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.first().evening, QStringLiteral("1"));
    QCOMPARE(rows.first().draw, QStringLiteral("5"));
    for (const DrawRow &row : rows) {
        QVERIFY(!before.contains(row.result));
    }
    const values::PackedTexts list = packed(Seven);
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &list);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
}

void TestEvening::aNewEveningLetsEveryoneBackIn()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const values::PackedTexts list = packed(Seven);
    {
        EveningRun run(path);
        run.draw(3);
        // Six of the seven entries have a name. Three winners must have lowered the count before
        // the new evening begins, or the return to 6 further down would show nothing.
        QVERIFY(run.evening.remaining(list, 7) < 6);
        QVERIFY(run.newEvening());
        // The opening row was 1 and the draw 2, so the second evening opens with 3 and is known by
        // that number. Evenings are not counted 1, 2, 3.
        QCOMPARE(run.evening.id(), 3u);
    }
    std::optional<Evening> last = Evening::lastEvening(path);
    QVERIFY(last);
    QCOMPARE(last->id(), 3u);
    QVERIFY(last->winners().isEmpty());
    QCOMPARE(last->remaining(list, 7), 6);
    QVERIFY(last->outPositions(list, 7).isEmpty());
    {
        EveningRun run(path);
        // A new run on this file must take up the last evening opened, although that one has no
        // winners yet, and not go back to evening 1, which has some.
        QCOMPARE(run.draw(1).first().evening, QStringLiteral("3"));
    }
    last = Evening::lastEvening(path);
    QCOMPARE(last->winners().size(), 1);
    QCOMPARE(last->winners().first().draw, 4u);
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &list);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    // No evening where the record opened none, or where there is no record.
    QVERIFY(appendDrawRow(dir.filePath(QStringLiteral("plain.csv")), namesDraw(1)));
    QVERIFY(!Evening::lastEvening(dir.filePath(QStringLiteral("plain.csv"))));
    QVERIFY(!Evening::lastEvening(dir.filePath(QStringLiteral("none.csv"))));
    // The path is a directory here, which cannot be read as a record. It gives no evening, just as
    // a file that does not exist.
    QVERIFY(!Evening::lastEvening(dir.path()));
}

void TestEvening::aNameTooLongToBeKeptStaysOut_data()
{
    QTest::addColumn<QString>("start");
    QTest::newRow("plain") << QStringLiteral("x");
    // Stored with the spreadsheet's apostrophe in front.
    QTest::newRow("like a formula") << QStringLiteral("=");
}

void TestEvening::aNameTooLongToBeKeptStaysOut()
{
    QFETCH(QString, start);
    // The record keeps only the beginning of the name, and its hash.
    const QString longName = start + QString(RecordReader::FieldKeepBytes, u'ب');
    const QStringList list = {QStringLiteral("علي"), longName, QStringLiteral("سارة")};
    const values::PackedTexts names = packed(list);
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    int seed = 1;
    // Looks for the first seed whose pick, with nobody out, falls on index 1, the long name. The
    // pick must be made as the run will make it, with the same list and count and an empty out
    // list.
    while (*eveningWinnerIndex(names, 3, {}, decidingValue(seedNumbered(seed).bytes)) != 1) {
        ++seed;
    }
    {
        EveningRun run(path, list);
        // The run raises the count before it uses it, so one less makes its first draw use exactly
        // the seed found above.
        run.seeds = seed - 1;
        QCOMPARE(run.draw(1).last().result, longName);
    }
    QVERIFY(parseDrawRecord(fileBytes(path)).rows.last().isCut(11));
    EveningRun again(path, list);
    QCOMPARE(again.evening.winners().size(), 1);
    // The new run has only the beginning of the name and the hash to go by, yet must recognise the
    // full text from the list. If it compared the kept beginning alone, the name would come back
    // into the draw.
    QVERIFY(again.evening.isOut(longName));
    QCOMPARE(again.evening.outPositions(names, 3), QList<qsizetype>{2});
    QCOMPARE(again.evening.remaining(names, 3), 2);
    const QList<DrawRow> rows = again.draw(2);
    QCOMPARE(rows.size(), 2);
    // The out field of the first place lists position 2 alone. The two remaining names then both
    // win, so the long name has not been drawn a second time.
    QCOMPARE(rows.first().out, QStringLiteral("2"));
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n').left(4000)));
}

void TestEvening::aCleanEveningHolds()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    EveningRun run(path);
    run.draw(1);
    run.draw(3, QStringLiteral("كتاب"));
    QVERIFY(run.markAbsent());
    run.draw(1);
    const values::PackedTexts names = packed(Seven);
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    // Winners' rows are what is counted: one, three and one. The opening and the absent row are
    // checked as well but are not part of this number.
    QCOMPARE(report.checked, 5);
    QVERIFY(saysOnLine(report, 2, QStringLiteral("holds: a new evening opens (evening 1)")));
    QVERIFY(saysOnLine(report, 5, QStringLiteral("holds: the result follows")));
    QVERIFY(saysOnLine(report, 5, QStringLiteral("evening 1, place 2, 3 out")));
    QVERIFY(saysOnLine(report, 7, QStringLiteral("holds: the winner of draw 3, place 3")));
}

void TestEvening::anEditedEveningDoesNotHold_data()
{
    // The value is read according to the field: for out, "-" drops the first position and anything
    // else is a position to add; for k the value is not looked at. An empty said means that only
    // the verdict is compared, not its wording.
    QTest::addColumn<int>("row"); // from 0: the opening, the first draw, three places, ...
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("said");

    // The record: the opening, draw 2 (1 winner), draw 3 (3 winners), the
    // third of them absent, draw 4 (1 winner).
    QTest::newRow("out: an empty entry listed") << 2 << "out"
                                                << "+3"
                                                << "the names out of the draw";
    QTest::newRow("out: an earlier winner left in") << 3 << "out"
                                                    << "-"
                                                    << "";
    // The number 4 is higher than the one before, as a new draw's would be. The row is found out
    // by its place, since places after the first must repeat their draw's number.
    QTest::newRow("place 2 with a number of its own") << 3 << "draw"
                                                      << "4"
                                                      << "repeats a draw number";
    QTest::newRow("place 1 repeating the number before") << 6 << "draw"
                                                         << "3"
                                                         << "inserted, moved or copied";
    QTest::newRow("place 3 after place 1") << 3 << "place"
                                           << "3"
                                           << "does not follow place 2";
    QTest::newRow("another prize for place 2") << 3 << "prize"
                                               << "قلم"
                                               << "with the same seed, list and prize";
    QTest::newRow("absent: not a winner") << 5 << "result"
                                          << "نور؟"
                                          << "no winner of evening 1";
    QTest::newRow("absent: another draw") << 5 << "draw"
                                          << "2"
                                          << "no winner of evening 1";
    // The absent row stands before draw 4 in the record, so it cannot belong to it. The number is
    // a real draw's, but it has not been given yet at that point.
    QTest::newRow("absent: a draw not yet made") << 5 << "draw"
                                                 << "4"
                                                 << "repeats a draw number";
    QTest::newRow("a winner of no evening") << 6 << "evening"
                                            << "2"
                                            << "evening 2 was not opened";
    // An opening row is number and evening in one: its evening must equal its own draw number,
    // here 1.
    QTest::newRow("an evening known by another number") << 0 << "evening"
                                                        << "7"
                                                        << "is not the number 1";
    QTest::newRow("k of place 1 for place 2") << 3 << "k"
                                              << "place1"
                                              << "k does not follow";
}

void TestEvening::anEditedEveningDoesNotHold()
{
    QFETCH(int, row);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, said);

    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    EveningRun run(path);
    run.draw(1);
    run.draw(3, QStringLiteral("كتاب"));
    QVERIFY(run.markAbsent());
    run.draw(1);
    QList<DrawRow> rows = rowsOf(fileBytes(path));
    QCOMPARE(rows.size(), 7);
    const values::PackedTexts names = packed(Seven);
    // The rows chained again without an edit must hold. That way a failure further down comes from
    // the edit and not from the chaining.
    QVERIFY(verifyDrawRecord(rechained(rows), QStringLiteral("names"), &names).holds());

    // A reference into the list, so the edit is part of what is chained below. Nothing may be
    // added to or removed from the list while it is in use.
    DrawRow &edited = rows[row];
    if (field == QLatin1String("out")) {
        QList<qsizetype> out = *readOutText(edited.out);
        if (value == QLatin1String("-")) {
            QVERIFY(!out.isEmpty());
            out.removeFirst();
        } else {
            out.append(value.toLongLong());
            // The positions are kept ascending, so the field can still be read. Unsorted, the row
            // would be refused for its form and the wrong position itself would not be tested.
            std::sort(out.begin(), out.end());
        }
        edited.out = outText(out);
    } else if (field == QLatin1String("draw")) {
        edited.draw = value;
    } else if (field == QLatin1String("place")) {
        edited.place = value;
        // The deciding value is computed again for the new place, so that k fits the row and only
        // the order of the places is wrong.
        edited.k = QString::number(
            placeDecidingValue(QByteArray::fromHex(edited.seed.toLatin1()), value.toInt()));
    } else if (field == QLatin1String("prize")) {
        edited.prize = value;
    } else if (field == QLatin1String("result")) {
        edited.result = value;
    } else if (field == QLatin1String("evening")) {
        edited.evening = value;
    } else if (field == QLatin1String("k")) {
        // This is the value that belongs to place 1 of the same seed. It is a genuine value of the
        // draw, but in the wrong row.
        edited.k = QString::number(decidingValue(QByteArray::fromHex(edited.seed.toLatin1())));
    }
    const VerifyReport report = verifyDrawRecord(rechained(rows), QStringLiteral("names"), &names);
    QVERIFY2(report.status() == RecordDoesNotHold, qPrintable(report.lines.join(u'\n')));
    QVERIFY2(said.isEmpty() || saysOnLine(report, row + 2, said),
             qPrintable(report.lines.join(u'\n')));
}

void TestEvening::anEarlierWinnerDrawnAgainDoesNotHold()
{
    // A forger who leaves an earlier winner in the draw: with a seed that
    // then picks that winner, the row's pick itself follows from its out.
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    EveningRun run(path);
    const QList<DrawRow> first = run.draw(1);
    const DrawRow &winner = first.last();
    const values::PackedTexts names = packed(Seven);
    // The run drew its first winner with seed 1, the same list and nobody out, so seed 1 already
    // picks that name again here. The upper bound only keeps the search from running on if the
    // pick should change.
    for (int s = 1; s < 200; ++s) {
        const DrawSeed seed = seedNumbered(s);
        const quint64 k = decidingValue(seed.bytes);
        const std::optional<qsizetype> index = eveningWinnerIndex(names, 7, {}, k);
        if (Seven.at(*index) != winner.result) {
            continue;
        }
        // The row is built with an empty out list, as if nobody had won yet, and names evening 1.
        // Its seed, k, position and result therefore agree with each other, and only the rows
        // before it speak against it.
        DrawRow again = eveningWinnerRow(QDateTime::currentDateTime(), seed, 1, 7, *index,
                                         Seven.at(*index), 1, {}, {});
        again.listSha256 = listFingerprint(names, 7);
        again.draw = QStringLiteral("3");
        QList<DrawRow> rows = rowsOf(fileBytes(path));
        rows.append(again);
        const VerifyReport report =
            verifyDrawRecord(rechained(rows), QStringLiteral("names"), &names);
        QCOMPARE(report.status(), RecordDoesNotHold);
        QVERIFY2(saysOnLine(report, 4, QStringLiteral("this name has won before in evening 1")),
                 qPrintable(report.lines.join(u'\n')));
        return;
    }
    QFAIL("no seed drew the first winner again");
}

void TestEvening::anUnknownKindIsNotChecked()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    EveningRun run(path);
    run.draw(1);
    QList<DrawRow> rows = rowsOf(fileBytes(path));
    DrawRow later = rows.last();
    later.kind = QStringLiteral("raffle");
    // The copy is given the next number, so that its kind is the only thing the check can object
    // to. It must neither pass the row as holding nor call the record false for it.
    later.draw = QStringLiteral("3");
    rows.append(later);
    const values::PackedTexts names = packed(Seven);
    const VerifyReport report = verifyDrawRecord(rechained(rows), QStringLiteral("names"), &names);
    QCOMPARE(report.status(), RecordNotFullyChecked);
    QVERIFY(saysOnLine(report, 4,
                       QStringLiteral("NOT CHECKED: a row of a kind this check does not know")));
    // The closing summary must mention the unknown row too. A reader who looks only at the end of
    // the report would otherwise take the record for fully checked.
    QVERIFY(std::any_of(report.lines.cbegin(), report.lines.cend(), [](const QString &line) {
        return line.startsWith(QStringLiteral("nothing in the record contradicts it")) &&
               line.contains(QStringLiteral("1 row(s) of an unknown kind"));
    }));
}

void TestEvening::withoutTheNamesFileAnEveningIsNotChecked()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    EveningRun run(path);
    run.draw(2);
    const QByteArray bytes = fileBytes(path);
    VerifyReport report = verifyDrawRecord(bytes, QStringLiteral("names"), nullptr);
    QCOMPARE(report.status(), RecordNotFullyChecked);
    // The two winners' rows could not be compared with a list. The opening row needs no list and
    // is not counted.
    QCOMPARE(report.listUnchecked, 2);
    // A winner twice in one evening shows even so.
    QList<DrawRow> rows = rowsOf(bytes);
    // Place 2 gets the result of place 1. Both names stand in the record itself, so this
    // contradiction can be found without the names file, and the verdict changes from not fully
    // checked to does not hold.
    rows[2].result = rows[1].result;
    report = verifyDrawRecord(rechained(rows), QStringLiteral("names"), nullptr);
    QCOMPARE(report.status(), RecordDoesNotHold);
    QVERIFY(saysOnLine(report, 4, QStringLiteral("has won before")));
}

void TestEvening::theReportEndsWithTheEveningsResult()
{
    QTemporaryDir dir;
    const QString path = drawRecordPath(dir.path());
    const QStringList list = {QStringLiteral("علي"), QStringLiteral("فاطمة الزهراء"),
                              QStringLiteral("سارة"), QStringLiteral("Omar\tal-Farouq")};
    EveningRun run(path, list);
    run.draw(1, QStringLiteral("الجائزة الكبرى"));
    run.draw(2);
    QVERIFY(run.markAbsent());
    QVERIFY(run.newEvening());
    const values::PackedTexts names = packed(list);
    const VerifyReport report = verifyDrawRecord(fileBytes(path), QStringLiteral("names"), &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));

    const QList<EveningWinner> &winners = run.evening.winners();
    // The new evening holds no winners, so the expected table further down is put together from
    // the rows in the file instead.
    QVERIFY(winners.isEmpty());
    const QList<DrawRow> rows = rowsOf(fileBytes(path));
    // A name is expected between U+2067 and U+2069, which isolate right-to-left text so that it
    // does not disturb the columns around it. The tab in one of the names appears as U+25CC, since
    // a real tab would shift the column. Rows 1 to 3 are the winners.
    const auto name = [&](int row) {
        QString shown = QChar(0x2067) + rows.at(row).result + QChar(0x2069);
        return shown.replace(u'\t', QChar(0x25CC));
    };
    // Pads by the columns a text takes up, leaving out format characters such as the two isolates.
    // An isolated prize of n letters has n + 2 characters and is still padded as n, so it lines up
    // with a cell that has no isolates.
    const auto pad = [](const QString &text, qsizetype width) {
        qsizetype columns = 0;
        for (const QChar c : text) {
            columns += c.category() == QChar::Other_Format ? 0 : 1;
        }
        return text + QString(width - columns, u' ');
    };
    // The 2 taken off are the isolates that name() puts around each text, because the width is in
    // visible columns. Only names that won count for it: one of the four entries did not.
    const qsizetype nameWidth =
        std::max<qsizetype>({name(1).size(), name(2).size(), name(3).size()}) - 2;
    const qsizetype prizeWidth = QStringLiteral("الجائزة الكبرى").size();
    const QString prize = QChar(0x2067) + QStringLiteral("الجائزة الكبرى") + QChar(0x2069);
    // Evening 1 has its table, with headings in Arabic and in English, and evening 4 is listed
    // although it has no winners. An empty prize is shown as a dash. The name is padded only where
    // the absent mark follows it, so the other lines end without blanks.
    const QStringList table = {
        QStringLiteral("نتيجة الأمسية 1: 3 فائزًا"),
        QStringLiteral("the result of evening 1: 3 winner(s)"),
        pad(QStringLiteral("السحب"), 5) + "  " + pad(QStringLiteral("الجائزة"), prizeWidth) + "  " +
            pad(QStringLiteral("المرتبة"), 7) + "  " + pad(QStringLiteral("الاسم"), nameWidth) +
            "  " + QStringLiteral("غائب"),
        pad("draw", 5) + "  " + pad("prize", prizeWidth) + "  " + pad("place", 7) + "  " +
            pad("name", nameWidth) + "  absent",
        pad("2", 5) + "  " + pad(prize, prizeWidth) + "  " + pad("1", 7) + "  " + name(1),
        pad("3", 5) + "  " + pad(QStringLiteral("—"), prizeWidth) + "  " + pad("1", 7) + "  " +
            name(2),
        pad("3", 5) + "  " + pad(QStringLiteral("—"), prizeWidth) + "  " + pad("2", 7) + "  " +
            pad(name(3), nameWidth) + "  " + QStringLiteral("غائب absent"),
        QStringLiteral("نتيجة الأمسية 4: 0 فائزًا"),
        QStringLiteral("the result of evening 4: 0 winner(s)"),
    };
    // Only the end of the report is compared, as many lines as the table has. The lines before it,
    // which tell of the single rows, may change without touching this test.
    QCOMPARE(report.lines.mid(report.lines.size() - table.size()), table);
}

// Starts the tests with a core application and no graphical one, so they run without a display.
// The generated file included after it is needed because the class with Q_OBJECT is declared in
// this source file and not in a header.
QTEST_GUILESS_MAIN(TestEvening)
#include "tst_evening.moc"
