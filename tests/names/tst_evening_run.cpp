// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The evening of prizes as the names window holds it, without a window:
// the count box's number, when a draw may start, the rows of each draw and
// act, and the winners so far as the window lists them.
#include "names/evening_run.h"
#include "record/draw_record.h"
#include "tests/support/fixed_seeds.h"

#include "tests/support/listed_draws.h"

#include <QSet>
#include <QTest>

#include <optional>

using names::EveningRun;

namespace {

using testsupport::packed;

// Puts names::EveningRun through whole evenings in memory, with numbered seeds and one fixed time
// in place of chance and the clock. A test starts from no evening or from one with a number, asks
// refusal whether a draw may start, calls draw with the packed list, and compares the returned
// rows with the evening's winners. The run holds who is out and the list is passed in on each
// call, so the order of draw, markAbsent and openNew decides what the next refusal says. The two
// data-driven tests cover the text of the count box and the reasons a draw is refused.
record::DrawSeed seedNumbered(int number)
{
    record::DrawSeed seed;
    seed.bytes = testsupport::FixedSeeds::seedNumbered(number);
    return seed;
}

// One fixed time with its own +03:00 offset goes into the draws and acts, so no row depends on the
// clock or time zone of the machine.
const QDateTime Moment =
    QDateTime::fromString(QStringLiteral("2026-12-19T19:00:00+03:00"), Qt::ISODate);

// An evening whose draws gave these winners, one a draw.
EveningRun eveningWon(const values::PackedTexts &names, int draws)
{
    // No evening is passed in, so the first draw also opens one; with zero draws the caller gets a
    // run that has not opened yet.
    EveningRun run(std::nullopt);
    // Draw i takes seed i, so the winners are the same in each run of the tests. Nothing here
    // checks refusal, so the caller must leave enough names: three names allow three draws, as in
    // the row "none left".
    for (int i = 0; i < draws; ++i) {
        run.draw(names, names.count(), seedNumbered(i), 1, {}, Moment);
    }
    return run;
}

} // namespace

class TestEveningRun : public QObject
{
    Q_OBJECT

private slots:
    void theCountBoxTakesAWholeNumberOfWinners_data();
    void theCountBoxTakesAWholeNumberOfWinners();
    void aDrawStartsOnlyWithEnoughNamesLeft_data();
    void aDrawStartsOnlyWithEnoughNamesLeft();
    void nobodyWinsTwiceUntilNobodyIsLeft();
    void theFirstDrawOfANewEveningOpensItInTheSameRows();
    void aDrawOfSeveralGivesThemAllOnOneSeed();
    void onlyTheLastWinnerIsMarkedAbsentOnce();
    void aNewEveningPutsEveryoneBackIn();
    void theWinnersSoFarListEachDrawsPrizeOnce();
    void theNamesOutFollowTheListAsItGrows();
};

void TestEveningRun::theCountBoxTakesAWholeNumberOfWinners_data()
{
    // The text is what an operator could type. Blanks at the ends are accepted, while other
    // characters beside the digits refuse the whole text instead of giving the part that reads as
    // a number.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("winners"); // 0: none
    QTest::newRow("one") << "1" << 1;
    QTest::newRow("blanks around") << " 3 " << 3;
    QTest::newRow("Arabic-Indic digits") << "١٠" << 10;
    QTest::newRow("Eastern Arabic digit") << "۴" << 4;
    // Both sides of the upper limit come from the constant, so these two rows move along when the
    // limit changes.
    QTest::newRow("the most") << QString::number(names::MostWinnersInOneDraw)
                              << names::MostWinnersInOneDraw;
    QTest::newRow("one more than the most")
        << QString::number(names::MostWinnersInOneDraw + 1) << 0;
    QTest::newRow("none") << "0" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("a word after") << "3 فائزين" << 0;
    QTest::newRow("negative") << "-2" << 0;
    QTest::newRow("a fraction") << "2.5" << 0;
}

void TestEveningRun::theCountBoxTakesAWholeNumberOfWinners()
{
    QFETCH(QString, text);
    QFETCH(int, winners);
    // A refused text comes back as an empty optional, which value_or turns into the 0 that the
    // data column uses for "none".
    QCOMPARE(names::winnersAsked(text).value_or(0), winners);
}

void TestEveningRun::aDrawStartsOnlyWithEnoughNamesLeft_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<int>("draws");
    QTest::addColumn<int>("asked");    // 0: the count box holds no number
    QTest::addColumn<QString>("told"); // empty: the draw starts
    QTest::addColumn<int>("mostAtOnce");

    // The rows share this list of three, so the number left is three less the draws made before:
    // after two draws one name is left, and asking for two is refused with "1" in the message.
    const QStringList three{"علي", "سارة", "عمر"};
    QTest::newRow("one of three") << three << 0 << 1 << "" << 10;
    QTest::newRow("all three") << three << 0 << 3 << "" << 10;
    QTest::newRow("no number of winners") << three << 0 << 0 << "«عدد الفائزين»" << 10;
    // The blank after the digit belongs to the expected text: it ends the number, so a message
    // that said 30 would not pass for 3.
    QTest::newRow("four of three") << three << 0 << 4 << "بقي في السحب 3 " << 10;
    QTest::newRow("two of the one left") << three << 2 << 2 << "بقي في السحب 1 " << 10;
    QTest::newRow("the one left") << three << 2 << 1 << "" << 10;
    QTest::newRow("none left") << three << 3 << 1 << "لم يبقَ في السحب أي اسم" << 10;
    // The list counts three entries but one name, so what is left has to be counted without the
    // empty ones: two are asked for, one can win.
    QTest::newRow("empty entries take no prize")
        << QStringList{"", "علي", ""} << 0 << 2 << "بقي في السحب 1 " << 10;
    QTest::newRow("an empty list") << QStringList{} << 0 << 1 << "لم يبقَ في السحب أي اسم" << 10;
    // Three names are left and three are asked for, so the names would do; it is the last
    // argument, 2, that refuses the draw.
    QTest::newRow("more than the window shows at once")
        << three << 0 << 3 << "لا يتسع وسط الشاشة لأكثر من 2 فائزين" << 2;
    // Two are left and the window shows two, so asking for three breaks both limits. The message
    // about the names left is the one expected, which fixes the order of the two checks.
    QTest::newRow("a count the window cannot show, fewer left")
        << three << 1 << 3 << "بقي في السحب 2 " << 2;
    QTest::newRow("as many as the window shows") << three << 0 << 2 << "" << 2;
    // The range told to the operator ends at what the window can show, here 2, and not at the
    // general limit.
    QTest::newRow("no number, the window's most") << three << 0 << 0 << "من 1 إلى 2" << 2;
    // A name listed twice leaves with both of its entries.
    QTest::newRow("a name twice, won once")
        << QStringList{"علي", "علي"} << 1 << 1 << "لم يبقَ في السحب أي اسم" << 10;
}

void TestEveningRun::aDrawStartsOnlyWithEnoughNamesLeft()
{
    QFETCH(QStringList, names);
    QFETCH(int, draws);
    QFETCH(int, asked);
    QFETCH(QString, told);
    QFETCH(int, mostAtOnce);
    const values::PackedTexts list = packed(names);
    EveningRun run = eveningWon(list, draws);
    // An asked value of 0 becomes an empty optional here, the form in which refusal learns that
    // the count box holds no number.
    const std::optional<QString> refusal = run.refusal(
        list, list.count(), asked > 0 ? std::optional<int>(asked) : std::nullopt, mostAtOnce);
    if (told.isEmpty()) {
        QVERIFY2(!refusal, qPrintable(refusal.value_or(QString())));
    } else {
        // The check for a refusal has to come before its text is read: QVERIFY leaves the test on
        // failure, so the empty optional is not dereferenced below.
        QVERIFY(refusal);
        QVERIFY2(refusal->contains(told), qPrintable(*refusal));
    }
}

void TestEveningRun::nobodyWinsTwiceUntilNobodyIsLeft()
{
    const QStringList seven{"علي", "فاطمة", "سارة", "عمر", "ليلى", "يوسف", "نور"};
    const values::PackedTexts list = packed(seven);
    EveningRun run(std::nullopt);
    QSet<QString> winners;
    // Seven names allow exactly seven draws of one. The set of winners must grow by one each
    // round: a second win for the same name would leave it at, say, 3 after the fourth draw, where
    // 4 is expected.
    for (int draw = 0; draw < 7; ++draw) {
        QVERIFY(!run.refusal(list, list.count(), 1));
        const record::EveningPick pick =
            run.draw(list, list.count(), seedNumbered(draw), 1, {}, Moment);
        QCOMPARE(pick.winners.size(), 1);
        winners.insert(pick.winners.first().name);
        QCOMPARE(winners.size(), draw + 1);
    }
    // The eighth request must be refused. Just the first ten characters are compared, the vowel
    // mark counting as one of them, and a missing refusal gives an empty text that does not match.
    QCOMPARE(run.refusal(list, list.count(), 1).value_or(QString()).left(10),
             QStringLiteral("لم يبقَ في السحب أي اسم").left(10));
}

void TestEveningRun::theFirstDrawOfANewEveningOpensItInTheSameRows()
{
    const values::PackedTexts list = packed({"علي", "سارة", "عمر"});
    EveningRun fresh(std::nullopt);
    QVERIFY(fresh.opensWithNextDraw());
    const record::EveningPick first = fresh.draw(list, 3, seedNumbered(1), 1, {}, Moment);
    // Two rows for one winner: the opening first, then the winner's row, whose kind is empty. The
    // later draw of the same evening adds a single row.
    QCOMPARE(first.rows.size(), 2);
    QCOMPARE(first.rows[0].kind, QLatin1String(record::OpeningKind));
    QVERIFY(first.rows[1].kind.isEmpty());
    QVERIFY(!fresh.opensWithNextDraw());
    QCOMPARE(fresh.draw(list, 3, seedNumbered(2), 1, {}, Moment).rows.size(), 1);

    // An evening the record holds goes on under its own number.
    EveningRun goingOn(record::Evening(5));
    // A run given an evening counts as opened already, so its first draw writes the winner's row
    // alone, with the evening's number 5 in it.
    QVERIFY(!goingOn.opensWithNextDraw());
    const record::EveningPick next = goingOn.draw(list, 3, seedNumbered(1), 1, {}, Moment);
    QCOMPARE(next.rows.size(), 1);
    QCOMPARE(next.rows[0].evening, QStringLiteral("5"));
}

void TestEveningRun::aDrawOfSeveralGivesThemAllOnOneSeed()
{
    const values::PackedTexts list = packed({"علي", "سارة", "عمر", "ليلى", "يوسف"});
    EveningRun run(record::Evening(1));
    const record::EveningPick pick =
        run.draw(list, 5, seedNumbered(3), 3, QStringLiteral("دراجة"), Moment);
    // The evening is already open, so no opening row shifts the indexes: place 1 is row 0 and
    // place 3 is row 2. The three rows share one seed and one prize and differ in place and name.
    QCOMPARE(pick.rows.size(), 3);
    QSet<QString> names;
    for (int place = 1; place <= 3; ++place) {
        const record::DrawRow &row = pick.rows[place - 1];
        QCOMPARE(row.place, QString::number(place));
        QCOMPARE(row.prize, QStringLiteral("دراجة"));
        QCOMPARE(row.seed, pick.rows[0].seed);
        names.insert(row.result);
    }
    QCOMPARE(names.size(), 3);
    // They are out of the next draw: two are left.
    QVERIFY(run.refusal(list, 5, 3)->contains(QStringLiteral("بقي في السحب 2 ")));
}

void TestEveningRun::onlyTheLastWinnerIsMarkedAbsentOnce()
{
    const values::PackedTexts list = packed({"علي", "سارة", "عمر"});
    EveningRun run(record::Evening(1));
    // Before the first draw there is no winner to mark, so markAbsent must return no row instead
    // of touching an empty list of winners.
    QVERIFY(!run.canMarkAbsent());
    QVERIFY(!run.markAbsent(Moment));
    const record::EveningPick pick = run.draw(list, 3, seedNumbered(4), 2, {}, Moment);
    QVERIFY(run.canMarkAbsent());
    const std::optional<record::DrawRow> row = run.markAbsent(Moment);
    QVERIFY(row);
    QCOMPARE(row->kind, QLatin1String(record::AbsentKind));
    QCOMPARE(row->result, pick.winners.last().name);
    // With two winners in the draw the mark goes to the second, and the row repeats that winner's
    // name and place. A second call finds the same winner marked already and returns nothing.
    QCOMPARE(row->place, QStringLiteral("2"));
    QVERIFY(!run.canMarkAbsent());
    QVERIFY(!run.markAbsent(Moment));
    QVERIFY(run.evening().winners().last().absent);
    QVERIFY(!run.evening().winners().first().absent);
    // Absent, and still out: one name is left.
    QVERIFY(!run.refusal(list, 3, 1));
    QVERIFY(run.refusal(list, 3, 2));
}

void TestEveningRun::aNewEveningPutsEveryoneBackIn()
{
    const values::PackedTexts list = packed({"علي", "سارة"});
    EveningRun run = eveningWon(list, 2);
    QVERIFY(run.refusal(list, 2, 1));
    // Both names have won, so the list is used up until openNew clears the winners. It returns the
    // opening row itself, and after it both names may be drawn in one draw again.
    const record::DrawRow opening = run.openNew(Moment);
    QCOMPARE(opening.kind, QLatin1String(record::OpeningKind));
    QVERIFY(!run.refusal(list, 2, 2));
    QVERIFY(run.evening().winners().isEmpty());
    QVERIFY(!run.canMarkAbsent());
    // Opened at once: the next draw writes no opening row of its own.
    QCOMPARE(run.draw(list, 2, seedNumbered(1), 1, {}, Moment).rows.size(), 1);
}

void TestEveningRun::theWinnersSoFarListEachDrawsPrizeOnce()
{
    const values::PackedTexts list = packed({"علي", "سارة", "عمر", "ليلى"});
    EveningRun run(record::Evening(1));
    run.draw(list, 4, seedNumbered(1), 1, {}, Moment);
    run.draw(list, 4, seedNumbered(2), 2, QStringLiteral("كتاب"), Moment);
    run.markAbsent(Moment);
    run.draw(list, 4, seedNumbered(3), 1, QStringLiteral("كتاب"), Moment);
    const QList<record::EveningWinner> &w = run.evening().winners();
    // The numbers run on through the evening, 1 to 4, while the prize heads a draw and not a
    // winner. The last two draws give the same prize and still get a heading each; the first has
    // no prize and no heading. The absence was marked before the last draw, so it stays with
    // winner 3.
    QCOMPARE(names::winnersSoFarLines(run.evening(), names::TextForm::Read),
             (QStringList{"1. " + w[0].name, "كتاب:", "2. " + w[1].name,
                          "3. " + w[2].name + " (غائب)", "كتاب:", "4. " + w[3].name}));

    // A name of any length is listed cut to what a line can show.
    EveningRun longName(record::Evening(1));
    // Five thousand letters must come out as one line of under 200 characters, its number
    // included.
    const QString name(5000, QChar(0x0628));
    longName.draw(packed({name}), 1, seedNumbered(1), 1, {}, Moment);
    const QStringList lines = names::winnersSoFarLines(longName.evening(), names::TextForm::Read);
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines.first().size() < 200);
}

// What the window marks and counts is what the record's rule gives for the
// whole list, whatever came between: draws of several, names listed twice,
// empty entries, names typed after the draws, a new evening.
void TestEveningRun::theNamesOutFollowTheListAsItGrows()
{
    values::PackedTexts list = packed({"علي", "", "سارة", "علي", "عمر", "ليلى", "نور", "", "يوسف"});
    EveningRun run(std::nullopt);
    // The record counts positions from 1 and the run counts indexes from 0, hence the subtraction.
    // Both lambdas hold the list and the run by reference, so the same check is valid after names
    // are appended or a new evening is opened.
    const auto followsTheRule = [&] {
        QList<qsizetype> rule;
        for (const qsizetype position : run.evening().outPositions(list, list.count())) {
            rule.append(position - 1);
        }
        return run.outIndexes(list, list.count()) == rule;
    };
    // As many may win as the rule leaves in the draw, and no more.
    const auto countsTheRule = [&] {
        // With nobody left there is no number to allow, so that half is skipped. Otherwise as many
        // as are left, at most ten, must be accepted, and one more than are left must be refused.
        const auto left = int(run.evening().remaining(list, list.count()));
        return (left == 0 || !run.refusal(list, list.count(), std::min(left, 10))) &&
               run.refusal(list, list.count(), left + 1);
    };
    QVERIFY(run.outIndexes(list, list.count()).isEmpty());
    for (int draw = 0; draw < 2; ++draw) {
        run.draw(list, list.count(), seedNumbered(draw), 2, {}, Moment);
        QVERIFY(followsTheRule());
        QVERIFY(countsTheRule());
    }
    // Typed after the draws: an earlier winner, a new name and an empty entry.
    list.append(run.evening().winners().first().name);
    list.append(QStringLiteral("مريم"));
    list.append(QString());
    QVERIFY(followsTheRule());
    QVERIFY(countsTheRule());
    // The list began with nine entries, indexes 0 to 8, so the earlier winner typed again stands
    // at index 9 and must be out without another draw.
    QVERIFY(run.outIndexes(list, list.count()).contains(9));
    // Counted before the draw that uses it: one draw then takes everybody who is left, the newly
    // typed name among them, and the next request finds nobody.
    const auto left = int(run.evening().remaining(list, list.count()));
    run.draw(list, list.count(), seedNumbered(9), left, {}, Moment);
    QVERIFY(followsTheRule());
    QVERIFY(run.refusal(list, list.count(), 1)->startsWith(QStringLiteral("لم يبقَ")));

    // The list keeps its twelve entries, the typed ones included; it is the new evening alone that
    // brings them back into the draw.
    run.openNew(Moment);
    QVERIFY(run.outIndexes(list, list.count()).isEmpty());
    QVERIFY(countsTheRule());
    run.draw(list, list.count(), seedNumbered(10), 1, {}, Moment);
    QVERIFY(followsTheRule());
    QVERIFY(countsTheRule());
}

// No window is needed, so the tests run on a plain core application and do not depend on a
// display.
QTEST_GUILESS_MAIN(TestEveningRun)
#include "tst_evening_run.moc"
