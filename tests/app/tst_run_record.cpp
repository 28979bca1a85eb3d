// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/command_line.h"
#include "app/run_record.h"
#include "record/draw_record.h"
#include "tests/support/recording_messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Tests how one run's record is seeded, written and closed. Rows go to the run's recorder as names
// rows with one entry, finish() is called with messages that are kept instead of shown, and the
// tests then look at the count of written rows and at the prompts. Runs write to temporary
// folders. The real end of a program is watched in a separate process, since it would end the test
// program too.
record::DrawRow namesRow(const QString &winner)
{
    record::DrawRow row;
    row.program = QStringLiteral("names");
    row.entries = QStringLiteral("1");
    row.result = winner;
    return row;
}

} // namespace

class TestRunRecord : public QObject
{
    Q_OBJECT

private slots:
    void theEndWritesThePendingRowsAndTellsNothingWhenAllWentIn();
    void aRowThatCouldNotBeWrittenIsToldOnceAtTheEnd();
    void aPublicSeedIsUsedWhenTheCommandLineGivesOne();
    void theEndWritesTheRowsThenStopsTheSoundThenExitsWithItsStatus();
};

void TestRunRecord::theEndWritesThePendingRowsAndTellsNothingWhenAllWentIn()
{
    QTemporaryDir dir;
    app::RunRecord run({}, dir.path());
    run.recorder().add({namesRow(QStringLiteral("سارة")), {}});
    testsupport::RecordingMessages messages;
    run.finish(messages, nullptr);
    QCOMPARE(run.recorder().written(), 1);
    QVERIFY(messages.prompts.isEmpty());
}

void TestRunRecord::aRowThatCouldNotBeWrittenIsToldOnceAtTheEnd()
{
    QTemporaryDir dir;
    // A folder where the record should be: no row can go in.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("draws.csv")));
    app::RunRecord run({}, dir.path());
    run.recorder().add({namesRow(QStringLiteral("سارة")), {}});
    run.recorder().add({namesRow(QStringLiteral("عمر")), {}});
    testsupport::RecordingMessages messages;
    run.finish(messages, nullptr);
    // Two rows failed, yet one prompt is expected: the failure is told for the run, not for each
    // row.
    QCOMPARE(messages.prompts.size(), 1);
    QVERIFY(messages.prompts[0].contains(QStringLiteral("سجل السحوبات")));
}

void TestRunRecord::aPublicSeedIsUsedWhenTheCommandLineGivesOne()
{
    QTemporaryDir dir;
    const app::DrawCommandLine line = app::parseDrawCommandLine(
        {QStringLiteral("names"), QStringLiteral("--public-seed"), QStringLiteral("حفل ٢٠٢٦")});
    app::RunRecord run(line, dir.path());
    const record::DrawSeed first = run.seeds().nextSeed();
    app::RunRecord again(line, dir.path());
    // Both runs take their first seed from the same command line, so anyone with the public text
    // can repeat the draws.
    QCOMPARE(again.seeds().nextSeed().bytes, first.bytes);
}

void TestRunRecord::theEndWritesTheRowsThenStopsTheSoundThenExitsWithItsStatus()
{
    QProcess probe;
    probe.start(QCoreApplication::applicationDirPath() + "/end_sequence_probe");
    // The probe's loop has no exit of its own, so a broken end sequence shows here as a time-out.
    QVERIFY(probe.waitForFinished(20000));
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 3);
    // The whole output is compared, so any line printed after the end fails the test as surely as
    // a wrong order.
    QCOMPARE(QString::fromUtf8(probe.readAllStandardOutput()),
             QStringLiteral("ending\nrows written\nsound stopped\n"));
}

QTEST_MAIN(TestRunRecord)
#include "tst_run_record.moc"
