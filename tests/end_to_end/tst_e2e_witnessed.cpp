// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Witnessed draws as the operator holds them: the real programs with
// --witnessed in folders of their own on the real display, their boxes found
// where the accessibility bus says they are, driven with real clicks and
// keystrokes, and the record checked with --verify.
#include "record/draw_record.h"
#include "record/evening.h"
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/screen_reader_client.h"
#include "tests/end_to_end/shown_results.h"
#include "tests/support/record_file.h"

#include <QApplication>
#include <QFile>
#include <QTest>

#include <csignal>

using namespace end_to_end;

namespace {

using testsupport::recordRows;

const QString MaximumBox = QStringLiteral("أدخل الحد الأقصى");
const QString ValueBox = QStringLiteral("قيمة القاعة");
const QString Text = QStringLiteral("text");

// The rows' kinds and numbers: "commitment 1", "draw 1", "withdrawn 1".
QStringList kindsOf(const QList<record::DrawRow> &rows)
{
    QStringList kinds;
    for (const record::DrawRow &row : rows) {
        kinds.append((row.kind.isEmpty() ? QStringLiteral("draw") : row.kind) + u' ' + row.draw);
    }
    return kinds;
}

// The program's names file, written in UTF-8 with these lines.
bool writeNames(const ProgramRun &run, const QString &lines)
{
    QFile names(run.filePath("names.txt"));
    return names.open(QIODevice::WriteOnly) && names.write(lines.toUtf8()) > 0;
}

// Alt+F4 to the window in front, and the program's end.
bool closedByItsWindow(ProgramRun &run)
{
    pressKey(QStringLiteral("alt+F4"));
    return run.waitForExit(5000);
}

// Waits until the record holds this many rows.
bool waitForRows(const ProgramRun &run, int count)
{
    return waitFor([&] { return recordRows(run.filePath("draws.csv")).size() >= count; }, 15000);
}

// The program started with --witnessed (and the options given) on the bus,
// its window up.
WindowInfo startWitnessed(ProgramRun &run, const QString &program, QStringList options = {})
{
    useAccessibilityBus(run.process());
    options.prepend(QStringLiteral("--witnessed"));
    if (!run.start(run.filePath(program), options)) {
        return {};
    }
    return run.waitForWindow(30000);
}

int verifyStatus(ProgramRun &run, const QString &program, QString *out = nullptr)
{
    int status = -1;
    const QString text =
        runCommand(run.filePath(program), {QStringLiteral("--verify")}, 20000, &status);
    qInfo("%s --verify:\n%s", qPrintable(program), qPrintable(text));
    if (out) {
        *out = text;
    }
    return status;
}

} // namespace

class TestEndToEndWitnessed : public QObject
{
    Q_OBJECT

private slots:
    void theValueTypedAfterTheMessageGoesIntoItsBox();
    void pastedCellsGoInAsSeenAndTheRecordVerifies();
    void aProgramKilledWithItsLineUpLeavesItsCommitment();
    void anEveningOfWitnessedDrawsGoesOnAfterARestart();
};

// "Type the hall's value first": the message goes with Enter, and what is
// typed next is the hall's value, not more digits of the maximum.
void TestEndToEndWitnessed::theValueTypedAfterTheMessageGoesIntoItsBox()
{
    ProgramRun run(QStringLiteral("number"));
    const WindowInfo window = startWitnessed(run, QStringLiteral("number"));
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    const QRect inner = waitForCentredWindow(window.id);
    QVERIFY2(!inner.isEmpty(), "the number window was not centred and drawn");
    const NumberWindowSpots spots(inner);
    const QImage before = grabScreen(spots.number());
    clickAt(controlCentre(run.pid(), Text, MaximumBox));
    typeText(QStringLiteral("75"));
    // Enter puts the line up for the maximum; the record has its commitment.
    pressKey(QStringLiteral("Return"));
    QVERIFY(waitForRows(run, 1));
    // Enter again chooses, and the value is missing.
    pressKey(QStringLiteral("Return"));
    QTest::qWait(1000);
    saveScreenshot(grabScreen(), QStringLiteral("witnessed_value_first"));
    pressKey(QStringLiteral("Return"));
    QTest::qWait(500);
    typeText(QStringLiteral("4711"));
    pressKey(QStringLiteral("Return"));
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != before; }, 5000));
    QVERIFY2(!waitForRest(spots.number(), 10000).isNull(),
             "the window did not come to rest after the draw");
    QVERIFY(waitForRows(run, 3));
    const QList<record::DrawRow> rows = recordRows(run.filePath("draws.csv"));
    QCOMPARE(kindsOf(rows), (QStringList{QStringLiteral("commitment 1"), QStringLiteral("draw 1"),
                                         QStringLiteral("commitment 2")}));
    QCOMPARE(rows[1].maximumText, QStringLiteral("75"));
    QCOMPARE(rows[1].witness, QStringLiteral("4711"));
    QVERIFY2(closedByItsWindow(run), "the program did not end when its window was closed");
    QVERIFY(run.endedWithStatusZero());
    QCOMPARE(verifyStatus(run, QStringLiteral("number")), 0);
}

// A witnessed number draw whose maximum and hall's value are pasted from the
// desktop's clipboard, as copied from a spreadsheet's cells, each with the
// line end that such a copy brings.
void TestEndToEndWitnessed::pastedCellsGoInAsSeenAndTheRecordVerifies()
{
    ProgramRun run(QStringLiteral("number"));
    const WindowInfo window = startWitnessed(run, QStringLiteral("number"));
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    const QRect inner = waitForCentredWindow(window.id);
    QVERIFY2(!inner.isEmpty(), "the number window was not centred and drawn");
    const NumberWindowSpots spots(inner);
    const QImage before = grabScreen(spots.number());
    // Each paste shows in its box before the clipboard takes the next text;
    // leaving the maximum's box puts the line up for it.
    for (const auto &[box, cell] : {std::pair{MaximumBox, QStringLiteral("1000\n")},
                                    std::pair{ValueBox, QStringLiteral("4711\r\n")}}) {
        const QRect area = controlOnScreen(run.pid(), Text, box);
        QVERIFY2(!area.isEmpty(), qPrintable(box));
        clickAt(area.center());
        if (box == ValueBox) {
            QVERIFY(waitForRows(run, 1));
        }
        const QImage empty = grabScreen(area);
        QVERIFY(copyToClipboard(cell));
        pressKey(QStringLiteral("ctrl+v"));
        QVERIFY2(waitFor([&] { return grabScreen(area) != empty; }, 5000),
                 "the pasted text did not show in its box");
    }
    saveScreenshot(grabScreen(frameGeometry(window.id)), QStringLiteral("record_pasted_cells"));
    // Enter in the hall's value's box draws.
    pressKey(QStringLiteral("Return"));
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != before; }, 5000));
    QVERIFY2(!waitForRest(spots.number(), 10000).isNull(),
             "the window did not come to rest after the draw");
    QVERIFY(waitForRows(run, 3));
    QVERIFY2(closedByItsWindow(run), "the program did not end when its window was closed");
    QVERIFY(run.endedWithStatusZero());

    // The end withdrew the commitment that went up after the draw.
    const QList<record::DrawRow> rows = recordRows(run.filePath("draws.csv"));
    QCOMPARE(kindsOf(rows),
             (QStringList{QStringLiteral("commitment 1"), QStringLiteral("draw 1"),
                          QStringLiteral("commitment 2"), QStringLiteral("withdrawn 2")}));
    QCOMPARE(rows[1].maximumText, QStringLiteral("1000"));
    QCOMPARE(rows[1].witness, QStringLiteral("4711"));
    QCOMPARE(rows[3].result, QLatin1String(record::ProgramEndedReason));
    QCOMPARE(verifyStatus(run, QStringLiteral("number")), 0);
}

// Killed with its line up, the program cannot withdraw the commitment: the
// record keeps it, --verify reports it, and the number stays taken when the
// program starts again.
void TestEndToEndWitnessed::aProgramKilledWithItsLineUpLeavesItsCommitment()
{
    ProgramRun run(QStringLiteral("names"));
    QVERIFY(writeNames(run, QStringLiteral("علي\r\nسارة\r\nعمر\r\n")));
    QVERIFY(!startWitnessed(run, QStringLiteral("names")).id.isEmpty());
    QVERIFY(waitForRows(run, 1));
    ::kill(pid_t(run.pid()), SIGKILL);
    QVERIFY(run.waitForExit(5000));
    QString out;
    QCOMPARE(verifyStatus(run, QStringLiteral("names"), &out), 2);
    QVERIFY2(out.contains(QStringLiteral("ABANDONED")), qPrintable(out));

    QVERIFY(!startWitnessed(run, QStringLiteral("names")).id.isEmpty());
    QVERIFY(waitForRows(run, 2));
    QVERIFY2(closedByItsWindow(run), "the program did not end when its window was closed");
    const QList<record::DrawRow> rows = recordRows(run.filePath("draws.csv"));
    QCOMPARE(kindsOf(rows),
             (QStringList{QStringLiteral("commitment 1"), QStringLiteral("commitment 2"),
                          QStringLiteral("withdrawn 2")}));
    QCOMPARE(rows[2].result, QLatin1String(record::ProgramEndedReason));
    // The first still stands unexplained.
    QCOMPARE(verifyStatus(run, QStringLiteral("names")), 2);
}

// An evening of witnessed draws, held as the operator holds it: two winners
// asked for (which puts up a commitment to them), the hall's value, the end;
// started again, the evening goes on with both winners out of the next
// draw's commitment, and the whole record verifies.
void TestEndToEndWitnessed::anEveningOfWitnessedDrawsGoesOnAfterARestart()
{
    ProgramRun run(QStringLiteral("names"));
    QVERIFY(writeNames(run, QStringLiteral("علي\r\nسارة\r\nعمر\r\nليلى\r\n")));
    const QStringList evening{QStringLiteral("--evening")};
    QVERIFY(!startWitnessed(run, QStringLiteral("names"), evening).id.isEmpty());
    // The evening's opening row and the first commitment.
    QVERIFY(waitForRows(run, 2));
    clickAt(controlCentre(run.pid(), Text, QStringLiteral("عدد الفائزين")));
    pressKey(QStringLiteral("ctrl+a"));
    typeText(QStringLiteral("2"));
    pressKey(QStringLiteral("Return"));
    QVERIFY(waitForRows(run, 4));
    clickAt(controlCentre(run.pid(), Text, ValueBox));
    typeText(QStringLiteral("4711"));
    pressKey(QStringLiteral("Return"));
    // The two winners' rows once the winners are on show, and the next commitment.
    QVERIFY(waitForRows(run, 7));
    saveScreenshot(grabScreen(), QStringLiteral("witnessed_evening_two_winners"));
    QVERIFY2(closedByItsWindow(run), "the program did not end when its window was closed");
    QVERIFY(run.endedWithStatusZero());

    QVERIFY(!startWitnessed(run, QStringLiteral("names"), evening).id.isEmpty());
    QVERIFY(waitForRows(run, 9));
    clickAt(controlCentre(run.pid(), Text, ValueBox));
    typeText(QStringLiteral("99"));
    pressKey(QStringLiteral("Return"));
    QVERIFY(waitForRows(run, 11));
    QVERIFY2(closedByItsWindow(run), "the program did not end when its window was closed");
    const QList<record::DrawRow> rows = recordRows(run.filePath("draws.csv"));
    QCOMPARE(kindsOf(rows),
             (QStringList{QStringLiteral("evening 1"), QStringLiteral("commitment 2"),
                          QStringLiteral("withdrawn 2"), QStringLiteral("commitment 3"),
                          QStringLiteral("draw 3"), QStringLiteral("draw 3"),
                          QStringLiteral("commitment 4"), QStringLiteral("withdrawn 4"),
                          QStringLiteral("commitment 5"), QStringLiteral("draw 5"),
                          QStringLiteral("commitment 6"), QStringLiteral("withdrawn 6")}));
    // After the restart: the same evening, its two winners out.
    QCOMPARE(rows[8].evening, QStringLiteral("1"));
    QCOMPARE(rows[8].out, rows[6].out);
    QCOMPARE(record::readOutText(rows[8].out)->size(), 2);
    QVERIFY(rows[9].result != rows[4].result && rows[9].result != rows[5].result);
    QCOMPARE(verifyStatus(run, QStringLiteral("names")), 0);
}

END_TO_END_MAIN_ON_THE_BUS(TestEndToEndWitnessed)
#include "tst_e2e_witnessed.moc"
