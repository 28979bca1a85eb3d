// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/program_end.h"
#include "toolkit/timer.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

using namespace toolkit;

class TestTimer : public QObject
{
    Q_OBJECT

private slots:
    void aTickNeverRunsInsideItsOwnHandler();
    void disablingStopsAndEnablingRestartsTheCount();
    void firedTicksRunTheHandlerWithoutWaiting();
    void fiftyMillisecondTicksKeepTheirPace();
};

void TestTimer::aTickNeverRunsInsideItsOwnHandler()
{
    QObject owner;
    Timer timer(&owner, 5, true);
    int depth = 0;
    int deepest = 0;
    int ticks = 0;
    timer.onTimer([&] {
        ++ticks;
        ++depth;
        deepest = std::max(deepest, depth);
        QElapsedTimer clock;
        clock.start();
        // About twelve intervals of 5 ms pass while the handler pumps events. A nested tick would
        // raise depth to 2, and deepest keeps that even after depth falls back.
        while (clock.elapsed() < 60) {
            doEvents();
        }
        --depth;
    });
    QTRY_VERIFY(ticks >= 3);
    QCOMPARE(deepest, 1);
}

void TestTimer::disablingStopsAndEnablingRestartsTheCount()
{
    QObject owner;
    Timer timer(&owner, 200, false);
    QElapsedTimer clock;
    qint64 reenabledAt = -1;
    QList<qint64> ticksAt;
    timer.onTimer([&] {
        ticksAt.append(clock.elapsed());
        timer.setEnabled(false);
    });
    clock.start();
    timer.setEnabled(true);
    // Three quarters of the way to the first tick, off and on again.
    QTimer::singleShot(150, Qt::PreciseTimer, &owner, [&] {
        timer.setEnabled(false);
        timer.setEnabled(true);
        // Without a restart the tick would come at 200 ms; with one it is due at about 350. The
        // check allows 1 ms for rounding to whole milliseconds.
        reenabledAt = clock.elapsed();
    });
    QTRY_COMPARE(ticksAt.size(), 1);
    // The count began again at the second enabling.
    QVERIFY2(
        ticksAt[0] >= reenabledAt + 199,
        qPrintable(
            QStringLiteral("tick at %1, enabled again at %2").arg(ticksAt[0]).arg(reenabledAt)));
    // Disabled by its own tick, it stays silent until long after its next one
    // would have come.
    bool wellPast = false;
    QTimer::singleShot(450, &owner, [&] { wellPast = true; });
    QTRY_VERIFY(wellPast);
    QCOMPARE(ticksAt.size(), 1);
}

void TestTimer::firedTicksRunTheHandlerWithoutWaiting()
{
    QObject owner;
    // Disabled and far too slow to tick by itself, so both ticks come from fire(), which runs the
    // handler before it returns.
    Timer timer(&owner, 100000, false);
    int ticks = 0;
    timer.onTimer([&] { ++ticks; });
    timer.fire();
    timer.fire();
    QCOMPARE(ticks, 2);
}

void TestTimer::fiftyMillisecondTicksKeepTheirPace()
{
    QObject owner;
    Timer timer(&owner, 50, false);
    QElapsedTimer clock;
    qint64 at31 = 0;
    int ticks = 0;
    timer.onTimer([&] {
        if (++ticks == 31) {
            at31 = clock.elapsed();
            timer.setEnabled(false);
        }
    });
    clock.start();
    timer.setEnabled(true);
    // 31 ticks of 50 ms are due at 1550 ms. The upper limit leaves under 5 ms a tick, so a small
    // delay that adds up, such as 5 ms each time, ends at 1705 and fails.
    QTRY_COMPARE_WITH_TIMEOUT(ticks, 31, 5000);
    // Never early; late only by scheduling noise on a loaded machine.
    QVERIFY2(at31 >= 1549 && at31 < 1700, qPrintable(QString::number(at31)));
}

QTEST_MAIN(TestTimer)
#include "tst_timer.moc"
