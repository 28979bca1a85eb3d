// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/recording_messages.h"
#include "toolkit/program_end.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using number::NumberWindow;

namespace {

// The program's own generator, with a record of the values that went into
// numbers (those taken inside tickTimer's handler) and when.
class WatchedRandom final : public values::RandomSource
{
public:
    void seedFromClock() override { m_source.seedFromClock(); }
    double next() override
    {
        if (form && form->tickTimer.isRunningHandler()) {
            numberTimes.append(clock.elapsed());
        }
        return m_source.next();
    }

    NumberWindow *form = nullptr;
    QElapsedTimer clock;
    QList<qint64> numberTimes;

private:
    values::StdRandomSource m_source;
};

} // namespace

class TestNumberRealTime : public QObject
{
    Q_OBJECT

private slots:
    void aWholeDrawTakesThirtyOneTicks();
    void endingDuringTheNoiseExitsCleanly_data();
    void endingDuringTheNoiseExitsCleanly();
};

void TestNumberRealTime::aWholeDrawTakesThirtyOneTicks()
{
    WatchedRandom random;
    testsupport::RecordingMessages messages;
    qint64 endedAt = -1;
    QStringList shown;
    int dots = 0;
    QTemporaryDir folder;
    testsupport::FixedSeeds seeds;
    record::DrawRecorder recorder(record::drawRecordPath(folder.path()));
    NumberWindow form({random, messages, seeds, recorder, [&] {
                           // The real pump, watched after each dot.
                           toolkit::doEvents();
                           ++dots;
                           if (shown.size() < random.numberTimes.size() + seeds.taken()) {
                               shown.append(form.resultLabel.caption());
                           }
                           if (endedAt < 0 && !form.tickTimer.isEnabled()) {
                               endedAt = random.clock.elapsed();
                           }
                       }, nullptr});
    random.form = &form;
    form.load();
    form.showForm();
    form.maximumBox.setText("7");
    random.clock.start();
    form.chooseButton.click();
    QTRY_VERIFY_WITH_TIMEOUT(endedAt >= 0, 5000);
    QTRY_VERIFY(!form.noiseTimer.isRunningHandler());

    // 29 numbers from the run's stream; the 30th, which stays, from the draw's seed.
    QCOMPARE(random.numberTimes.size(), 29);
    QCOMPARE(seeds.taken(), 1);
    QCOMPARE(shown.size(), 30);
    for (const QString &n : shown) {
        QVERIFY2(QStringList({" 1", " 2", " 3", " 4", " 5", " 6", " 7"}).contains(n),
                 qPrintable(n));
    }
    QCOMPARE(form.resultLabel.caption(), shown.last());
    // The 31st tick, 31 x 50 ms after the click; a loaded machine may be late.
    QVERIFY2(endedAt >= 1500 && endedAt < 2200, qPrintable(QString::number(endedAt)));
    QVERIFY(dots > 1000);

    // The noise stopped with the draw: nothing more is drawn.
    const int dotsAtEnd = dots;
    const QImage drawn = form.drawing();
    QTest::qWait(100);
    QCOMPARE(dots, dotsAtEnd);
    QCOMPARE(form.drawing(), drawn);
    QVERIFY(!form.tickTimer.isEnabled());
    QVERIFY(!form.noiseTimer.isEnabled());
}

void TestNumberRealTime::endingDuringTheNoiseExitsCleanly_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("exit button") << "exit";
    QTest::newRow("closing the window") << "close";
}

void TestNumberRealTime::endingDuringTheNoiseExitsCleanly()
{
    QFETCH(QString, how);
    QProcess probe;
    probe.setProgram(QCoreApplication::applicationDirPath() + "/number_exit_probe");
    probe.setArguments({how});
    QElapsedTimer clock;
    clock.start();
    probe.start();
    QVERIFY(probe.waitForStarted());
    QVERIFY(probe.waitForFinished(10000));
    const QString out = QString::fromUtf8(probe.readAllStandardOutput());
    QCOMPARE(probe.exitStatus(), QProcess::NormalExit);
    QCOMPARE(probe.exitCode(), 0);
    QCOMPARE(out, QString("ending during the noise\n"));
    // It ended at the 600 ms mark, not after the draw had run its course.
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(TestNumberRealTime)
#include "tst_number_realtime.moc"
