// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "record/draw_verify.h"
#include "tests/support/gui_input.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/program_end.h"

#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The number window of one run started with a public seed, its record in a
// folder of its own; its ticks are fired by hand.
struct PublicSeedRun
{
    // load() runs in the body, when all the members below have been built.
    explicit PublicSeedRun(const QString &text) : seeds(text) { form.load(); }

    QString draw(const QString &maximum)
    {
        form.maximumBox.setText(maximum);
        return drawNow();
    }

    QString drawNow()
    {
        form.chooseButton.click();
        for (int i = 0; i < 31; ++i) {
            form.tickTimer.fire();
        }
        return form.resultLabel.caption();
    }

    QByteArray record()
    {
        // Flushed first, so that rows still held by the recorder are in the file when it is read.
        recorder.flush();
        QFile file(recorder.path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // These values feed the passing numbers only; the result that stays comes from seeds.
    testsupport::SequenceRandom random{{0.25, 0.75}};
    testsupport::RecordingMessages messages;
    QTemporaryDir folder;
    record::PublicSeedSource seeds;
    // Needs folder to be built already, so it must stay declared after it, and form after both.
    record::DrawRecorder recorder{record::drawRecordPath(folder.path())};
    number::NumberWindow form{{random, messages, seeds, recorder, toolkit::doEvents, nullptr}};
};

} // namespace

class TestNumberRecord : public QObject
{
    Q_OBJECT

private slots:
    void aPublicSeedGivesTheSameNumbersInTwoRuns();
    void aPastedCellIsTakenAsSeenAndTheRecordHolds();
};

void TestNumberRecord::aPublicSeedGivesTheSameNumbersInTwoRuns()
{
    const QString announced = QStringLiteral("lottery 2026-12-18: 04 11 23 35 41 47");
    const QStringList maxima = {"1000000", "7", "٩٩", "-5"};
    QList<QStringList> shown;
    QList<QByteArray> records;
    // The third text differs by a single full stop, which must be enough to change the results.
    for (const QString &text : {announced, announced, announced + u'.'}) {
        PublicSeedRun run(text);
        QStringList numbers;
        for (const QString &maximum : maxima) {
            numbers.append(run.draw(maximum));
        }
        shown.append(numbers);
        // Read while run is alive, since its temporary folder is deleted with it at the end of the
        // round.
        records.append(run.record());
        const record::VerifyReport report =
            record::verifyDrawRecord(records.last(), "number", nullptr);
        QVERIFY2(report.holds(), qPrintable(report.lines.join(u'\n')));
        QCOMPARE(report.checked, maxima.size());
    }
    QCOMPARE(shown[1], shown[0]);
    QVERIFY(shown[2] != shown[0]);
    const QList<record::RecordLine> rows = record::parseDrawRecord(records[0]).rows;
    QCOMPARE(rows.size(), maxima.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const record::DrawRow row = record::DrawRow::fromFields(rows[i].fields);
        QCOMPARE(row.publicSeed, announced);
        // The draws of a run are numbered from 1, while i starts at 0.
        QCOMPARE(row.sequence, QString::number(i + 1));
        QCOMPARE(row.maximumText, maxima[i]);
        // As shown, without the leading space.
        QCOMPARE(row.result, shown[0][i].trimmed());
    }
}

// A maximum copied from a spreadsheet's cell comes with a line end, which
// the box would show as a blank: the draw is recorded with the maximum as
// seen, and the record holds, draw after draw, as --verify reads it.
void TestNumberRecord::aPastedCellIsTakenAsSeenAndTheRecordHolds()
{
    PublicSeedRun run(QStringLiteral("lottery 2026-12-18"));
    const QStringList cells = {"1000\n", "7\r\n", "٩٩\n"};
    for (const QString &cell : cells) {
        run.form.newButton.click();
        testsupport::pasteText(run.form.maximumBox.lineEdit(), cell);
        run.drawNow();
    }
    const QByteArray bytes = run.record();
    const record::VerifyReport report = record::verifyDrawRecord(bytes, "number", nullptr);
    QVERIFY2(report.status() == record::RecordHolds, qPrintable(report.lines.join(u'\n')));
    QCOMPARE(report.checked, cells.size());
    const QList<record::RecordLine> rows = record::parseDrawRecord(bytes).rows;
    QCOMPARE(rows.size(), cells.size());
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QCOMPARE(record::DrawRow::fromFields(rows[i].fields).maximumText, cells[i].trimmed());
    }
}

QTEST_MAIN(TestNumberRecord)
#include "tst_number_record.moc"
