// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// The number draw as an operator runs it: the real program in a folder of
// its own, on the real display, driven by mouse clicks and keystrokes.
#include "tests/end_to_end/desktop.h"
#include "tests/end_to_end/shown_results.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

#include <optional>

using namespace end_to_end;

namespace {

// One run of the program, in a folder of its own: every case starts its own,
// so that none depends on what an earlier one left on the screen.
struct NumberRun
{
    ProgramRun run{QStringLiteral("number")};
    QString window;
    QRect inner;
    QRect frame;
    QImage beforeDraw;
};

// Starts the program and waits until its window stands centred and drawn.
void startNumber(NumberRun &n)
{
    QVERIFY2(QFile::exists(n.run.filePath("number")), "the build has no number program");
    QVERIFY(n.run.start(n.run.filePath("number")));
    const WindowInfo window = n.run.waitForWindow(30000);
    QVERIFY2(!window.id.isEmpty(), "the number window did not come up");
    n.window = window.id;
    n.inner = waitForCentredWindow(n.window);
    QVERIFY2(!n.inner.isEmpty(), "the window was not centred and drawn");
    n.frame = frameGeometry(n.window);
    n.beforeDraw = grabScreen(NumberWindowSpots(n.inner).number());
}

// Types the maximum into its box and clicks "اختر".
void drawUpTo(const NumberWindowSpots &spots, const QString &maximum)
{
    clickAt(spots.maximumBox());
    typeText(maximum);
    clickAt(spots.chooseButton());
}

} // namespace

class TestEndToEndNumber : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void startsCentred();
    void anEmptyMaximumBringsUpTheMessage();
    void aDrawOfSevenLeavesOneNumber();
    void closingDuringTheNoiseEndsTheProgram();

private:
    std::optional<NumberRun> m_run;
};

void TestEndToEndNumber::init()
{
    m_run.emplace();
    startNumber(*m_run);
}

void TestEndToEndNumber::cleanup()
{
    m_run.reset();
}

void TestEndToEndNumber::startsCentred()
{
    saveScreenshot(grabScreen(m_run->frame), QStringLiteral("number_start"));
}

void TestEndToEndNumber::anEmptyMaximumBringsUpTheMessage()
{
    const NumberRun &n = *m_run;
    const NumberWindowSpots spots(n.inner);
    clickAt(spots.chooseButton());
    WindowInfo message;
    QVERIFY2(waitFor(
                 [&] {
                     for (const WindowInfo &w : windowsOf(n.run.pid())) {
                         if (w.id != n.window) {
                             message = w;
                             return true;
                         }
                     }
                     return false;
                 },
                 10000),
             "no message came up");
    // Its text and OK button drawn before the picture is taken.
    QVERIFY2(waitFor(
                 [&] {
                     const QImage shot = grabScreen(windowGeometry(message.id));
                     return !shot.isNull() && shareOfColour(shot, shot.rect(), Qt::black, 10) < 0.1;
                 },
                 10000),
             "the message was not drawn");
    QVERIFY(!waitUntilStill(windowGeometry(message.id), 200, 10000).isNull());
    saveScreenshot(grabScreen(n.frame), QStringLiteral("number_message"));

    pressKey(QStringLiteral("Return"));
    QVERIFY2(waitFor([&] { return windowsOf(n.run.pid()).size() == 1; }, 10000),
             "Enter did not close the message");
    QCOMPARE(windowsOf(n.run.pid()).first().id, n.window);
}

void TestEndToEndNumber::aDrawOfSevenLeavesOneNumber()
{
    const NumberRun &n = *m_run;
    const NumberWindowSpots spots(n.inner);
    QElapsedTimer clock;
    drawUpTo(spots, QStringLiteral("7"));
    clock.start();

    // The noise and the numbers run for about one and a half seconds, then
    // everything stands still.
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != n.beforeDraw; }, 5000));
    QVERIFY(waitFor([&] { return clock.elapsed() > 700; }, 5000));
    saveScreenshot(grabScreen(n.frame), QStringLiteral("number_draw"));
    const QImage last = waitForRest(spots.number(), 10000);
    QVERIFY2(!last.isNull(), "the window did not come to rest after the draw");
    const qint64 elapsed = clock.elapsed();
    qInfo("the draw came to rest about %lld ms after the click", elapsed);
    QVERIFY2(elapsed > 1300, qPrintable(QString::number(elapsed)));
    saveScreenshot(grabScreen(n.frame), QStringLiteral("number_result"));

    const int number = readDigit(last, n.beforeDraw);
    QVERIFY2(number >= 1 && number <= 7, qPrintable(QString::number(number)));
}

void TestEndToEndNumber::closingDuringTheNoiseEndsTheProgram()
{
    NumberRun &n = *m_run;
    const NumberWindowSpots spots(n.inner);
    drawUpTo(spots, QStringLiteral("7"));
    QVERIFY(waitFor([&] { return grabScreen(spots.number()) != n.beforeDraw; }, 5000));

    // Alt+F4 asks the window manager to close the window, as its title
    // bar's close button does.
    QElapsedTimer clock;
    clock.start();
    pressKey(QStringLiteral("alt+F4"));
    QVERIFY2(n.run.waitForExit(5000), "the program did not end when its window was closed");
    qInfo("the program ended %lld ms after the close", clock.elapsed());
    QVERIFY(n.run.endedWithStatusZero());
}

END_TO_END_MAIN(TestEndToEndNumber)

#include "tst_e2e_number.moc"
