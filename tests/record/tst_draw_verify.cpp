// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "record/draw_verify.h"
#include "record/record_append.h"
#include "record/record_reader.h"
#include "tests/support/chained_record.h"
#include "values/shown_name.h"
#include "values/values.h"

#include "tests/support/listed_draws.h"
#include "tests/support/record_file.h"

#include <QCryptographicHash>

#include <QTest>
#include <algorithm>

using namespace record;

namespace {

using testsupport::namesDraw;
using testsupport::packed;
using testsupport::saysOnLine;
using testsupport::seedNumbered;

// The test data leans on this order and length: the second entry's comma and quotation marks need
// CSV quoting, the fourth is empty, and the first three can be taken alone as a list with no empty
// name. aGoodRecordHolds expects the first draw to land on position 2 of 5, so adding, removing or
// moving an entry changes expected texts there.
const QStringList Names = {QStringLiteral("سارة"), QStringLiteral("Omar, \"the\" first"),
                           QStringLiteral("ليلى"), QString(), QStringLiteral("فاطمة الزهراء")};

// Derives k from the seed, then the result from k and the number read out of the maximum's text,
// so seed, k, maximum and result agree with each other. The time is the current clock, so two
// calls with the same seed can give rows that differ in that field.
DrawRow numberDraw(const DrawSeed &seed, const QString &maximumText)
{
    const quint64 k = decidingValue(seed.bytes);
    const double m = values::leadingNumber(maximumText);
    QString shown = values::numberText(numberFromDecidingValue(m, k));
    // The row holds the number without the leading space that the text form may carry.
    if (shown.startsWith(u' ')) {
        shown.remove(0, 1);
    }
    return numberRow(QDateTime::currentDateTime(), seed, k, maximumText, m, shown);
}

// Takes the rows as const, so whatever number and hash are written for them do not reach the
// caller's copies. Tests that alter a row before this call get an intact chain around the altered
// row.
QByteArray recordOf(const QList<DrawRow> &rows)
{
    return testsupport::chainedRecord(rows);
}

// The record's lines without their line ends, the header first.
QList<QByteArray> linesOf(const QByteArray &record)
{
    // The record ends with a line end, so the split leaves an empty piece at the back, dropped
    // next; the chop then takes the '\r' from each line. This holds only while no quoted field
    // contains a line break. In the result, index 0 is the header and index n is row n, which
    // stands on line n + 1 of the file.
    QList<QByteArray> lines = record.split('\n');
    lines.removeLast();
    for (QByteArray &line : lines) {
        line.chop(1);
    }
    return lines;
}

// Undoes linesOf() for lines it returned. Nothing is hashed or numbered again, so reordered or
// edited lines keep the hashes they were first written with.
QByteArray joined(const QList<QByteArray> &lines)
{
    QByteArray bytes;
    for (const QByteArray &line : lines) {
        bytes += line + "\r\n";
    }
    return bytes;
}

// Three names draws (one with the public seed) and two number draws.
QList<DrawRow> goodRows()
{
    PublicSeedSource announced(QStringLiteral("lottery 2026-12-18: 04 11 23 35 41 47"));
    // Braces evaluate their items from left to right, so the number row takes the first announced
    // seed and the last names row the second. By index, 0, 2 and 4 are names rows, 1 and 3 number
    // rows, and 3 and 4 carry the public seed; the tests count on these places.
    return {namesDraw(seedNumbered(1), Names), numberDraw(seedNumbered(2), QStringLiteral("7")),
            namesDraw(seedNumbered(3), Names.mid(0, 3)),
            numberDraw(announced.nextSeed(), QStringLiteral("-5")),
            namesDraw(announced.nextSeed(), Names)};
}

// Replaces one character by a different one and keeps the length: '0' becomes '1', anything else
// becomes '0', save the one Arabic letter that gets its dotted twin. A hex seed therefore stays
// hex, so its row is refused for what it says and not for its form. The index must lie inside the
// text.
QString flipped(const QString &text, qsizetype at)
{
    QString changed = text;
    changed[at] = changed[at] == u'0' ? u'1' : (changed[at] == u'ر' ? u'ز' : u'0');
    return changed;
}

} // namespace

// Each slot builds its own record, usually from goodRows() through recordOf(), hands the bytes to
// verifyDrawRecord() and reads the counts and lines of the report; the class has no fields, so
// slots can run in any order. Qt Test calls a slot ending in _data first and then runs its partner
// once for each row of the table. Changes made before recordOf() test the rows themselves, while
// changes made to the finished bytes test the chain and the reader.
class TestDrawVerify : public QObject
{
    Q_OBJECT

private slots:
    void aGoodRecordHolds_data();
    void aGoodRecordHolds();
    void aTamperedRowDoesNotHold_data();
    void aTamperedRowDoesNotHold();
    void aChangedListIsToldApartFromAWrongDraw();
    void withoutANamesFileTheDrawsAreStillChecked();
    void aMalformedRowIsToldByItsLine_data();
    void aMalformedRowIsToldByItsLine();
    void aChangedRecordIsNamedAtItsFirstBreak_data();
    void aChangedRecordIsNamedAtItsFirstBreak();
    void aLostDrawIsAGapInAWholeChain();
    void noNumberFollowsTheLastOne_data();
    void noNumberFollowsTheLastOne();
    void aTornLineIsIncompleteAndTheRowsAfterItAreChecked();
    void anUnnumberedRecordContinuesInTheNewFormat();
    void nothingToCheckIsNotHolding();
    void anyListVerifies_data();
    void anyListVerifies();
    void aPublicSeedUsedAgainIsNoted();
    void aWitnessedDrawIsBoundToWhatTheHallSaw_data();
    void aWitnessedDrawIsBoundToWhatTheHallSaw();
};

void TestDrawVerify::aGoodRecordHolds_data()
{
    // Either program checks every row of both.
    QTest::addColumn<QString>("program");
    QTest::newRow("names") << "names";
    QTest::newRow("number") << "number";
}

void TestDrawVerify::aGoodRecordHolds()
{
    QFETCH(QString, program);
    const values::PackedTexts names = packed(Names);
    const QByteArray bytes = recordOf(goodRows());
    const VerifyReport report = verifyDrawRecord(bytes, program, &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, 5);
    QCOMPARE(report.listChanged, 0);
    // Two lines, Arabic then English, for each row, two with the names
    // file's fingerprint, two that sum up and two with the record's head:
    // the last draw's number and its line's hash.
    QCOMPARE(report.lines.size(), 2 * 5 + 6);
    // With 16 lines in the report, the fingerprint pair is at indexes 10 and 11, the summary at 12
    // and 13 and the head at 14 and 15. English is the second of each pair, hence size - 5 = 11
    // here and size - 3 = 13 below.
    QCOMPARE(report.lines.at(report.lines.size() - 5),
             QStringLiteral("names.txt beside the record: 5 name(s), list fingerprint %1")
                 .arg(listFingerprint(names, names.count())));
    QCOMPARE(report.lines.at(report.lines.size() - 3),
             QStringLiteral("every draw in the record holds: 5 (names 3, number 2); the numbering "
                            "and the chain are whole"));
    // The head's hash covers the line without its "\r\n", which linesOf() has already taken off;
    // the report shows the first 16 of its 64 hex digits.
    const QByteArray last = linesOf(bytes).last();
    QCOMPARE(report.lines.last(),
             QStringLiteral("head of the record: draw 5, %1")
                 .arg(QCryptographicHash::hash(last, QCryptographicHash::Sha256).toHex().left(16)));
    QVERIFY(report.lines[0].startsWith(QStringLiteral("السطر ")));
    QVERIFY(report.lines[1].startsWith(QStringLiteral("line ")));
    QVERIFY(report.lines[1].contains(QStringLiteral(": holds: the result follows from the seed")));
    if (program == QLatin1String("names")) {
        // A names row's verdict, word for word in both languages.
        const QString name = values::shownName(Names.at(1));
        QCOMPARE(report.lines[0],
                 QStringLiteral("السطر 2: صحيح: النتيجة تنتج عن البذرة (الترتيب 2 من 5: ") + name +
                     QStringLiteral(")؛ والقائمة كما كانت"));
        QCOMPARE(
            report.lines[1],
            QStringLiteral("line 2: holds: the result follows from the seed (position 2 of 5: ") +
                name + QStringLiteral("); the list is unchanged"));
    }
}

void TestDrawVerify::aTamperedRowDoesNotHold_data()
{
    // A zero-based index into goodRows(); the line of the file is this plus 2.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("reason");
    QTest::newRow("one letter of a winner") << 0 << "result"
                                            << "not the name at position";
    QTest::newRow("one digit of a names seed") << 0 << "seed"
                                               << "k does not follow from the seed";
    QTest::newRow("one digit of a number seed") << 1 << "seed"
                                                << "k does not follow";
    QTest::newRow("k changed with the seed left") << 2 << "k"
                                                  << "k does not follow";
    QTest::newRow("the position") << 2 << "position"
                                  << "does not follow from the seed, which";
    QTest::newRow("a number's result") << 1 << "result"
                                       << "does not follow from the seed, which";
    QTest::newRow("the maximum") << 1 << "maximum"
                                 << "the maximum is not the one";
    // On a row with a public seed, the report is expected to name the public seed as the cause,
    // where the same change on rows 0 and 1 is told as k not following.
    QTest::newRow("one digit of a public seed's seed") << 3 << "seed"
                                                       << "public seed";
    // Here and in the next case seed, k, position and result still agree with each other, so the
    // fault shows only when the seed is derived anew from the public text and its sequence number.
    QTest::newRow("the public seed's text") << 4 << "public_seed"
                                            << "public seed";
    QTest::newRow("the sequence number") << 4 << "sequence"
                                         << "public seed";
}

// The row is altered first and the record chained afterwards, so the chain is whole around it. The
// refusal must then come from checking the row's own fields, and exactly one row may fail.
void TestDrawVerify::aTamperedRowDoesNotHold()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, reason);
    QList<DrawRow> rows = goodRows();
    // A reference into the list, so that recordOf(rows) below sees the change.
    DrawRow &target = rows[row];
    if (column == "result") {
        // For a maximum of 7, r % 7 + 1 moves a result to the next one and wraps round: 3 becomes
        // 4 and 7 becomes 1. The new result is still within 1 to 7, so a range check alone would
        // not catch it.
        target.result = target.program == "names" ? flipped(target.result, 0)
                                                  : QString::number(target.result.toInt() % 7 + 1);
    } else if (column == "seed") {
        target.seed = flipped(target.seed, 10);
    } else if (column == "k") {
        // Flipping the lowest bit gives a different k at any value, 8 to 9 or 9 to 8, and cannot
        // overflow as adding 1 could.
        target.k = QString::number(target.k.toULongLong() ^ 1);
    } else if (column == "position") {
        // The row drew from three names, so 1 becomes 2, 2 becomes 3 and 3 becomes 1: another
        // position that exists in the list.
        target.position = QString::number(target.position.toInt() % 3 + 1);
    } else if (column == "maximum") {
        // Changes the parsed maximum alone; maximumText still says 7, and the two no longer match.
        target.maximum = QStringLiteral("8");
    } else if (column == "public_seed") {
        target.publicSeed += u'.';
    } else if (column == "sequence") {
        target.sequence = QStringLiteral("1");
    }
    const QString program = target.program;
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(recordOf(rows), program, &names);
    QVERIFY(!report.holds());
    QCOMPARE(report.failed, 1);
    const QString line = QStringLiteral("line %1: DOES NOT HOLD: ").arg(row + 2);
    bool found = false;
    for (const QString &text : report.lines) {
        found = found || (text.startsWith(line) && text.contains(reason));
    }
    QVERIFY2(found, qPrintable(report.lines.join(u'\n')));
}

void TestDrawVerify::aChangedListIsToldApartFromAWrongDraw()
{
    QStringList edited = Names;
    // Index 1 lies within the first three names, so the fingerprints of all three names rows
    // change, the one drawn from three names included. Editing index 3 would touch only the two
    // five-name rows and give a count of 2.
    edited[1] = QStringLiteral("عمر");
    const values::PackedTexts names = packed(edited + QStringList{QStringLiteral("added later")});
    const VerifyReport report = verifyDrawRecord(recordOf(goodRows()), "names", &names);
    QCOMPARE(report.status(), RecordNotFullyChecked);
    // The rows still follow from their seeds. A list edited later leaves them unconfirmed, which
    // is a different status from a wrong draw.
    QCOMPARE(report.failed, 0);
    QCOMPARE(report.listChanged, 3);
    QVERIFY(report.lines[1].contains(QStringLiteral(": NOT CHECKED: ")));
    QVERIFY(report.lines[1].contains(QStringLiteral("have changed since the draw")));

    // Names added after a draw leave its first entries, and its fingerprint, as they were.
    const values::PackedTexts grown = packed(Names + QStringList{QStringLiteral("added later")});
    QCOMPARE(verifyDrawRecord(recordOf(goodRows()), "names", &grown).listChanged, 0);
}

void TestDrawVerify::withoutANamesFileTheDrawsAreStillChecked()
{
    // A null list stands for a missing names file. Seeds and results can still be checked without
    // it, so checked stays at 5 and only the three lists go unconfirmed.
    const VerifyReport report = verifyDrawRecord(recordOf(goodRows()), "names", nullptr);
    QCOMPARE(report.status(), RecordNotFullyChecked);
    QCOMPARE(report.checked, 5);
    QCOMPARE(report.listUnchecked, 3);
    QVERIFY(report.lines[1].contains(QStringLiteral(": NOT CHECKED: ")));
    QVERIFY(report.lines[1].contains(QStringLiteral("there is no names.txt")));
    // The names rows are lines 2, 4 and 6; the number rows hold as ever.
    for (const QString &line : report.lines) {
        const bool namesRow = line.startsWith(QStringLiteral("line 2:")) ||
                              line.startsWith(QStringLiteral("line 4:")) ||
                              line.startsWith(QStringLiteral("line 6:"));
        // Of the report's English row lines, a names row must not say "holds" and a number row
        // must. Lines that do not start with "line ", such as the Arabic ones and the summary,
        // pass through the second condition.
        QVERIFY2(namesRow != line.contains(QStringLiteral(": holds: ")) ||
                     !line.startsWith(QStringLiteral("line ")),
                 qPrintable(line));
    }
}

void TestDrawVerify::aMalformedRowIsToldByItsLine_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("line");
    const QByteArray good = recordOf(goodRows());
    const QByteArray start = recordStart();
    const QByteArray row = recordOf({goodRows()[0]}).mid(start.size());
    // The byte order mark is three bytes long in UTF-8.
    QTest::newRow("no byte order mark") << good.mid(3) << 1;
    QTest::newRow("another header") << QByteArray("\xEF\xBB\xBFtime,program\r\n") + row << 1;
    QTest::newRow("an empty file") << QByteArray() << 1;
    // Cutting at the last comma removes the last field together with the line end, so the line end
    // is put back; otherwise the row would also count as torn.
    QTest::newRow("a field too few") << start + row.left(row.lastIndexOf(',')) + "\r\n" << 2;
    QTest::newRow("a quote never closed") << start + row + "\"" + row << 3;
    QTest::newRow("a quote inside a field") << start + "a\"b" + row << 2;
    QTest::newRow("text after a closing quote") << start + row + "\"a\"b," + row << 3;
    // The byte 0xFF cannot occur in UTF-8. The replacement works on a copy because it changes the
    // array in place and the row is used again below.
    QTest::newRow("not UTF-8") << start + row + QByteArray(row).replace("names", "nam\xff") << 3;
    QTest::newRow("an empty line") << start + row + "\r\n" + row << 3;
    QTest::newRow("an unknown program")
        << start + QByteArray(row).replace(",names,", ",raffle,") << 2;
    QByteArray shortSeed = row;
    // goodRows() is built anew here, but its seeds are fixed by number, so the seed is found in
    // the row made earlier.
    shortSeed.replace(goodRows()[0].seed.toLatin1(), "abc");
    QTest::newRow("a seed too short") << start + shortSeed << 2;
    QByteArray badTime = row;
    badTime.replace(0, 4, "when");
    QTest::newRow("a time that is no time") << start + badTime << 2;
    // In the very form the programs write, but no moment at all.
    for (const char *time : {"2026-02-30T08:19:12.404+00:00", "2026-12-19T24:00:00.000+00:00",
                             "2026-12-19T08:19:12.404+00:60"}) {
        QByteArray noMoment = row;
        // Only the length is taken from the new goodRows(), since its clock reading may differ
        // from the one in the row. The time is the first field, so it starts at byte 0.
        noMoment.replace(0, goodRows()[0].time.size(), time);
        QTest::addRow("the time %s", time) << start + noMoment << 2;
    }
    QByteArray noK = row;
    // The commas on both sides tie the replacement to a whole field; the digits of k alone might
    // also occur inside the seed or a hash.
    noK.replace(("," + goodRows()[0].k + ",").toLatin1(), ",-1,");
    QTest::newRow("k below zero") << start + noK << 2;
}

void TestDrawVerify::aMalformedRowIsToldByItsLine()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, line);
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(bytes, "names", &names);
    QVERIFY(!report.holds());
    const QString english = QStringLiteral("line %1: ").arg(line);
    const QString arabic = QStringLiteral("السطر %1: ").arg(line);
    bool found = false;
    // The Arabic line must come directly before its English partner and both must name the same
    // line, so a report that gets one language wrong fails. The bound i + 1 keeps the second index
    // inside the list.
    for (qsizetype i = 0; i + 1 < report.lines.size(); ++i) {
        found = found ||
                (report.lines[i].startsWith(arabic) && report.lines[i + 1].startsWith(english));
    }
    QVERIFY2(found, qPrintable(report.lines.join(u'\n')));
}

void TestDrawVerify::aChangedRecordIsNamedAtItsFirstBreak_data()
{
    // Numbers are indexes into linesOf(), where 0 is the header. A negative number means that row
    // with its time edited.
    QTest::addColumn<QList<int>>("order");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("words");
    // Rows 1 to 5 of the good record, as they stand after the change.
    QTest::newRow("a row removed")
        << QList<int>{1, 2, 4, 5} << 4 << "removed before this line (draw 3)";
    QTest::newRow("re-runs removed, the chosen one kept")
        << QList<int>{1, 2, 5} << 4 << "removed before this line (draw 3–4)";
    QTest::newRow("a row moved to the end") << QList<int>{2, 3, 4, 5, 1} << 2 << "removed";
    QTest::newRow("a row copied") << QList<int>{1, 2, 3, 3, 4, 5} << 5
                                  << "inserted, moved or copied";
    QTest::newRow("two rows swapped") << QList<int>{1, 3, 2, 4, 5} << 3 << "removed";
    QTest::newRow("a row edited") << QList<int>{1, -2, 3, 4, 5} << 4 << "was changed";
}

void TestDrawVerify::aChangedRecordIsNamedAtItsFirstBreak()
{
    QFETCH(QList<int>, order);
    QFETCH(int, line);
    QFETCH(QString, words);
    const QList<QByteArray> lines = linesOf(recordOf(goodRows()));
    QList<QByteArray> changed{lines[0]};
    for (const int row : order) {
        QByteArray text = lines[qAbs(row)];
        // The time opens the line, so bytes 11 and 12 are the hour, as the 08 in 2026-12-19T08:19.
        // It becomes 00, or 01 if it was 00, which is a different and still valid time in either
        // case.
        if (row < 0) {
            // Another time of day: the row still holds on its own.
            text.replace(11, 2, text.mid(11, 2) == "00" ? "01" : "00");
        }
        changed.append(text);
    }
    const values::PackedTexts names = packed(Names);
    for (const QString &program : {QStringLiteral("names"), QStringLiteral("number")}) {
        const VerifyReport report = verifyDrawRecord(joined(changed), program, &names);
        QCOMPARE(report.status(), RecordDoesNotHold);
        // Every row still agrees with its own seed, so none counts as failed; the chain alone
        // makes the record not hold.
        QCOMPARE(report.failed, 0);
        QVERIFY2(saysOnLine(report, line, QStringLiteral("CHAIN BROKEN: ")) &&
                     saysOnLine(report, line, words),
                 qPrintable(report.lines.join(u'\n')));
        QVERIFY(report.lines.at(report.lines.size() - 3)
                    .contains(QStringLiteral("the first break is on line %1").arg(line)));
    }
}

void TestDrawVerify::aLostDrawIsAGapInAWholeChain()
{
    QList<DrawRow> rows = goodRows();
    // The tail carries the last number and the last line's hash from one chain() call to the next,
    // so rows must be chained in the order they are appended. chain() also writes the number it
    // gave into the row passed to it.
    RecordTail tail = RecordTail::ofNewRecord();
    QByteArray bytes = recordStart();
    bytes += tail.chain(rows[0]);
    // The second draw's row could not be written: the third takes number 3.
    bytes += tail.chain(rows[2], 2);
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(bytes, "names", &names);
    // The third draw is linked to the first one's line, so the hashes agree and only a number is
    // absent. That lowers the status to not fully checked instead of counting as a broken chain.
    QCOMPARE(report.status(), RecordNotFullyChecked);
    QCOMPARE(report.lost, quint64(1));
    // Nothing tells a row never written from one removed and chained over.
    QVERIFY(saysOnLine(report, 3,
                       QStringLiteral("MISSING: rows are missing before this line (removed, or "
                                      "never written): draw 2")));
    QVERIFY(saysOnLine(report, 3, QStringLiteral(": holds: ")));
    QVERIFY(report.lines.at(report.lines.size() - 3).contains(QStringLiteral("1 missing draw")));
    for (const QString &line : report.lines) {
        QVERIFY2(!line.contains(QStringLiteral("could not be written")), qPrintable(line));
    }
}

void TestDrawVerify::noNumberFollowsTheLastOne_data()
{
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<int>("line");
    // After the last draw number, as a writer whose count came round again
    // would number its rows.
    QTest::newRow("1 after the last") << QStringList{"1"} << 3;
    QTest::newRow("0 after the last, then 1") << QStringList{"0", "1"} << 4;
}

void TestDrawVerify::noNumberFollowsTheLastOne()
{
    QFETCH(QStringList, numbers);
    QFETCH(int, line);
    QList<DrawRow> rows = goodRows();
    // The largest 64-bit unsigned value, 18446744073709551615; adding 1 would wrap round to 0.
    rows[0].draw = QString::number(LastDrawNumber);
    QByteArray bytes = recordOf({rows[0]});
    RecordReader reader(bytes);
    RecordTail tail = RecordTail::of(reader);
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        // Chained as a writer chains, with the number it gave.
        DrawRow next = rows[i + 1];
        next.draw = numbers[i];
        // Must be set before fields() is read below, because the hash is part of the line that
        // gets written and then hashed in its turn.
        next.previous = QString::fromLatin1(tail.lastLineSha256.toHex());
        const QByteArray text = csvLine(next.fields()).value();
        bytes += text;
        // The hash leaves out the two bytes of "\r\n". Hashing them as well would break the chain
        // at the next row, and the test would fail for the wrong reason.
        tail.lastLineSha256 = QCryptographicHash::hash(text.chopped(2), QCryptographicHash::Sha256);
    }
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(bytes, "names", &names);
    QCOMPARE(report.status(), RecordDoesNotHold);
    QVERIFY2(saysOnLine(report, line,
                        QStringLiteral("CHAIN BROKEN: no draw number follows "
                                       "18446744073709551615, the last there is (this row "
                                       "states 1)")),
             qPrintable(report.lines.join(u'\n')));
}

void TestDrawVerify::aTornLineIsIncompleteAndTheRowsAfterItAreChecked()
{
    const QByteArray good = recordOf(goodRows());
    RecordReader goodReader(good);
    RecordTail goodTail = RecordTail::of(goodReader);
    // With a single name in the list the winner is known beforehand, and its first letter takes
    // two bytes in UTF-8.
    DrawRow sixth = namesDraw(seedNumbered(9), {QStringLiteral("سارة")});
    const QByteArray whole = goodTail.chain(sixth).chopped(2);
    const qsizetype winner = whole.indexOf(sixth.result.toUtf8());
    // The high bit shows that the winner starts with a multi-byte letter, so the cut at winner + 1
    // really does split a character and leaves invalid UTF-8 at the end of the record.
    QVERIFY(winner > 0 && sixth.result.toUtf8().at(0) & 0x80);
    // Cut inside the winner's first letter, inside a field, and inside the hash.
    for (const qsizetype cut : {winner + 1, qsizetype(40), whole.size() - 10}) {
        QByteArray torn = good + whole.left(cut);
        RecordReader reader(torn);
        RecordTail tail = RecordTail::of(reader);
        QVERIFY(!tail.endsWithLineEnd);
        DrawRow next = goodRows()[2];
        torn += tail.chain(next);
        const values::PackedTexts names = packed(Names);
        const VerifyReport report = verifyDrawRecord(torn, "names", &names);
        QCOMPARE(report.status(), RecordDoesNotHold);
        QCOMPARE(report.incomplete, 1);
        // The new row is chained to the torn line as it stands, so the interruption counts as an
        // incomplete line and not as a break in the chain.
        QCOMPARE(report.breaks, 0);
        QVERIFY2(saysOnLine(report, 7,
                            QStringLiteral("INCOMPLETE: the line is incomplete (the program "
                                           "stopped while writing it)")),
                 qPrintable(report.lines.join(u'\n')));
        // The torn draw keeps its number; the honest draw after it holds.
        QCOMPARE(next.draw, QStringLiteral("7"));
        QVERIFY(saysOnLine(report, 8, QStringLiteral(": holds: ")));
    }
}

void TestDrawVerify::anUnnumberedRecordContinuesInTheNewFormat()
{
    QByteArray bytes = QByteArray("\xEF\xBB\xBF") + UnnumberedRecordHeader + "\r\n";
    const QList<DrawRow> rows = goodRows();
    for (const DrawRow &row : rows.mid(0, 2)) {
        // Leaves out the fields after the first UnnumberedColumns, so these rows carry neither a
        // draw number nor a hash.
        bytes += csvLine(row.fields().mid(0, UnnumberedColumns)).value();
    }
    RecordReader reader(bytes);
    RecordTail tail = RecordTail::of(reader);
    DrawRow next = rows[2];
    bytes += tail.chain(next);
    // The two unnumbered rows are counted as draws 1 and 2, so the numbering goes on with 3.
    QCOMPARE(next.draw, QStringLiteral("3"));
    // Index 2 is the second unnumbered row, the last line before the new one. It states no hash
    // itself, but it is hashed all the same, which ties the older part of the record to the chain.
    QCOMPARE(next.previous,
             QString::fromLatin1(
                 QCryptographicHash::hash(linesOf(bytes)[2], QCryptographicHash::Sha256).toHex()));
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(bytes, "names", &names);
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, 3);
    QCOMPARE(report.headDraw, quint64(3));
    // An unnumbered row after the numbered ones is no row of either kind.
    bytes += csvLine(rows[0].fields().mid(0, UnnumberedColumns)).value();
    QCOMPARE(verifyDrawRecord(bytes, "names", &names).status(), RecordDoesNotHold);
}

void TestDrawVerify::nothingToCheckIsNotHolding()
{
    const values::PackedTexts names = packed(Names);
    // A commitment withdrawn is no draw either.
    QList<DrawRow> rows{numberCommitmentRow(QDateTime::currentDateTime(), QString(64, u'c'),
                                            QStringLiteral("10"), 10)};
    QByteArray withdrawn = recordOf(rows);
    RecordReader reader(withdrawn);
    RecordTail tail = RecordTail::of(reader);
    // recordOf() left this copy of the row without a number, so it is set by hand; the withdrawal
    // is made from this row and has to refer to draw 1.
    rows.first().draw = QStringLiteral("1");
    DrawRow withdrawal = withdrawnRow(QDateTime::currentDateTime(), rows.first(),
                                      QLatin1String(MaximumChangedReason));
    withdrawn += tail.chainRepeat(withdrawal);
    // One record has nothing after its header, the other a commitment and its withdrawal. Neither
    // contains a draw, and an empty check must not read as success.
    for (const QByteArray &bytes : {recordStart(), withdrawn}) {
        for (const QString &program : {QStringLiteral("names"), QStringLiteral("number")}) {
            const VerifyReport report = verifyDrawRecord(bytes, program, &names);
            QVERIFY2(report.status() == RecordNotFullyChecked,
                     qPrintable(report.lines.join(u'\n')));
            QCOMPARE(report.abandoned, 0);
            QVERIFY2(report.lines.at(report.lines.size() - 3)
                         .contains(QStringLiteral("not everything was checked: the record holds "
                                                  "no draw")),
                     qPrintable(report.lines.join(u'\n')));
        }
    }
}

void TestDrawVerify::anyListVerifies_data()
{
    QTest::addColumn<QStringList>("names");
    // An unpaired surrogate has no UTF-8 form, so the winner read back from the file cannot be the
    // same text, unit for unit, as the name in the list. The draw must verify all the same.
    QTest::newRow("a lone surrogate")
        << QStringList{QString(QChar(0xD800)) + QStringLiteral("علي"),
                       QStringLiteral("x") + QChar(0xDC00) + QStringLiteral("y")};
    // A NUL would cut the name short wherever it was handled as a C string, and U+FFFD is the
    // character decoders put in for bad input, here as a genuine part of a name.
    QTest::newRow("a NUL and U+FFFD") << QStringList{
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QString(QChar(0xFFFD))};
    QTest::newRow("names a spreadsheet takes for formulas")
        << QStringList{QStringLiteral("=1+1"), QStringLiteral("+SUM(1,2)"), QStringLiteral("@x"),
                       QStringLiteral("'quoted"), QStringLiteral("-minus")};
    // The letter takes two bytes in UTF-8, so 3/2 of the limit in characters comes to three times
    // the limit in bytes. As the list's only name, it wins all six draws.
    QTest::newRow("a name longer than the reader keeps")
        << QStringList{QString(3 * int(RecordReader::FieldKeepBytes) / 2, u'ع')};
    // Each repeat is 11 characters or 17 bytes in UTF-8, so the name runs to about 1.7 million
    // bytes, before the quotation marks in it are doubled for CSV.
    QTest::newRow("a name longer than the reader keeps, quoted, taken for a formula")
        << QStringList{u'=' + QStringLiteral("علي, \"نور\" ").repeated(100'000),
                       QStringLiteral("x")};
}

void TestDrawVerify::anyListVerifies()
{
    QFETCH(QStringList, names);
    const values::PackedTexts list = packed(names);
    QList<DrawRow> rows;
    for (int i = 0; i < 6; ++i) {
        rows.append(namesDraw(seedNumbered(i), names));
    }
    const VerifyReport report = verifyDrawRecord(recordOf(rows), "names", &list);
    // The report can quote names of a million characters, so the failure message is cut to 2000.
    QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n').left(2000)));
    QCOMPARE(report.checked, 6);
}

void TestDrawVerify::aPublicSeedUsedAgainIsNoted()
{
    // Two sources with the same text both start at the beginning of their sequence, as when the
    // program is started twice with one announcement, so both rows get the same seed.
    PublicSeedSource first(QStringLiteral("announced"));
    PublicSeedSource again(QStringLiteral("announced"));
    const QList<DrawRow> rows{namesDraw(first.nextSeed(), Names),
                              namesDraw(again.nextSeed(), Names)};
    const values::PackedTexts names = packed(Names);
    const VerifyReport report = verifyDrawRecord(recordOf(rows), "names", &names);
    QVERIFY(saysOnLine(report, 3,
                       QStringLiteral("note: the same public seed and sequence number "
                                      "as line 2")));
}

// A witnessed names draw and a witnessed number draw, as the programs make them.
QList<DrawRow> witnessedRows(const QStringList &names, const QString &witness,
                             const QString &maximumText)
{
    WitnessedSeedSource seeds;
    const QString list = listFingerprint(packed(names), names.size());
    // bind() has to come before nextSeed(), since the seed depends on the hall's value and on what
    // is drawn from: the list's fingerprint here, the maximum as typed for the second draw. The
    // number bound must equal the one set in the row afterwards.
    seeds.bind(witness, list, 1);
    DrawRow first = namesDraw(seeds.nextSeed(), names);
    first.draw = QStringLiteral("1");
    seeds.bind(witness, maximumText, 2);
    DrawRow second = numberDraw(seeds.nextSeed(), maximumText);
    second.draw = QStringLiteral("2");
    return {first, second};
}

void TestDrawVerify::aWitnessedDrawIsBoundToWhatTheHallSaw_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("words");
    QTest::newRow("as drawn") << "" << 0 << "witnessed: the screen showed draw 1, list ";
    // Only the secret changes, so its hash no longer matches the commitment. In the next case the
    // commitment is remade to fit the new secret, and the mismatch moves on to the seed.
    QTest::newRow("a forged secret") << "secret" << 1 << "not the one whose commitment was shown";
    QTest::newRow("another secret, committed to afterwards")
        << "secret and commitment" << 1 << "does not follow from the secret, the hall's value";
    QTest::newRow("another hall's value") << "witness" << 1 << "the hall's value, the list";
    QTest::newRow("the list reordered") << "order" << 1 << "the hall's value, the list";
    QTest::newRow("another maximum") << "maximum" << 1 << "the hall's value, the maximum";
}

void TestDrawVerify::aWitnessedDrawIsBoundToWhatTheHallSaw()
{
    QFETCH(QString, change);
    QFETCH(int, status);
    QFETCH(QString, words);
    const QStringList names = Names.mid(0, 3);
    QList<DrawRow> rows = witnessedRows(names, QStringLiteral("٤٧١١ banknote"), "9");
    QStringList list = names;
    const QByteArray other = QByteArray(32, '\x07');
    if (change == "secret") {
        rows[0].secret = QString::fromLatin1(other.toHex());
    } else if (change == "secret and commitment") {
        rows[0].secret = QString::fromLatin1(other.toHex());
        // The commitment is the SHA-256 of the secret's 32 raw bytes, not of their hex text.
        rows[0].commitment = QString::fromLatin1(
            QCryptographicHash::hash(other, QCryptographicHash::Sha256).toHex());
    } else if (change == "witness") {
        rows[0].witness = QStringLiteral("4712");
    } else if (change == "order") {
        // The same names in another order: the winner's place and the
        // fingerprint follow the new list, the seed does not.
        std::reverse(list.begin(), list.end());
        // Positions start at 1, hence the - 1. A winner at position 1 of the three becomes the
        // name that was last before the reversal. Position, result and fingerprint then all fit
        // the new list, and only the seed still belongs to the old one.
        const DrawRow drawn = rows[0];
        rows[0].listSha256 = listFingerprint(packed(list), list.size());
        rows[0].result = list.at(drawn.position.toInt() - 1);
    } else if (change == "maximum") {
        // Both forms of the maximum change together, so they agree with each other and the
        // mismatch left to find is between the seed and the maximum it was bound to.
        rows[1].maximumText = QStringLiteral("8");
        rows[1].maximum = QStringLiteral("8");
    }
    // Packed after the reordering, so today's names file matches the rewritten fingerprint and the
    // failure cannot be put down to a changed list.
    const values::PackedTexts today = packed(list);
    const QByteArray bytes = recordOf(rows);
    const QString program =
        change == "maximum" ? QStringLiteral("number") : QStringLiteral("names");
    const VerifyReport report = verifyDrawRecord(bytes, program, &today);
    QCOMPARE(report.status(), status);
    QVERIFY2(report.lines.join(u'\n').contains(words), qPrintable(report.lines.join(u'\n')));
    if (status == 0) {
        // The sixteen digits of the commitment as the screen showed them.
        QVERIFY(report.lines.join(u'\n').contains(shownCommitment(rows[0].commitment)));
        // The number program must accept the same record, the witnessed names row included.
        QCOMPARE(verifyDrawRecord(bytes, "number", &today).status(), 0);
    }
}

// Runs the slots without a GUI application object, so no display is needed. The moc file is
// included below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDrawVerify)
#include "tst_draw_verify.moc"
