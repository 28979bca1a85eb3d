// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/number_window.h"
#include "number/pixel_noise.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/colours.h"
#include "toolkit/program_end.h"
#include "values/values.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <random>

using number::NumberWindow;
using testsupport::SequenceRandom;

namespace {

// A pixel counts by its alpha and not its colour, so that a black dot is told apart from a place
// with no dot. Two dots on one pixel count once, so the result can be lower than the number of
// dots drawn.
int dotsOn(const QImage &drawing, QRect *bounds = nullptr)
{
    int dots = 0;
    QRect area;
    for (int y = 0; y < drawing.height(); ++y) {
        // Reading a line as QRgb values needs an image with 32 bits per pixel.
        const auto *line = reinterpret_cast<const QRgb *>(drawing.constScanLine(y));
        for (int x = 0; x < drawing.width(); ++x) {
            if (qAlpha(line[x]) != 0) {
                ++dots;
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    if (bounds) {
        *bounds = area;
    }
    return dots;
}

// Random values that spread the dots over the window, the same in every run.
QList<double> scattered()
{
    std::mt19937_64 engine(20240521);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    QList<double> values;
    // The longest run here draws about 20000 dots of three values, some 60000 in all, so the list
    // does not start over within a test.
    for (int i = 0; i < 100003; ++i) {
        values.append(uniform(engine));
    }
    return values;
}

// The window whose noise loop runs a scripted event pump instead of the real
// one: the script sees the number of dots drawn so far and does what the
// operator or the clock would do between two dots.
struct NoiseWindow
{
    explicit NoiseWindow(QList<double> values = scattered()) : random(std::move(values))
    {
        // pumps goes up before the script is called, so the script sees 1 after the first dot. The
        // script is looked up at each call, which lets a test set it after the window has been
        // built.
        form = new NumberWindow({random, messages, seeds, recorder, [this] {
                                     ++pumps;
                                     if (script) {
                                         script(pumps);
                                     }
                                 }, nullptr});
        form->load();
        form->showForm();
    }
    // Closing the window can destroy the form before this runs. The pointer is null by then, and
    // deleting null does nothing.
    ~NoiseWindow() { delete form.data(); }

    // The noise loop runs inside this last fire(), so the call comes back only when the loop has
    // ended. A script has to end the draw or the program at some pump, or the test would hang.
    void startDraw()
    {
        form->maximumBox.setText("7");
        form->chooseButton.click();
        form->noiseTimer.fire();
    }

    // What the clock does when the draw runs out: 30 numbers, then the end.
    void endDraw()
    {
        // The script calls this from within the noise loop. The 31st tick disables noiseTimer,
        // which is how the loop learns that it is over.
        for (int i = 0; i < 31; ++i) {
            form->tickTimer.fire();
        }
    }

    SequenceRandom random;
    testsupport::RecordingMessages messages;
    QTemporaryDir folder;
    testsupport::FixedSeeds seeds;
    record::DrawRecorder recorder{record::drawRecordPath(folder.path())};
    // A QPointer becomes null when the form is destroyed, so a test can watch for that and the
    // destructor does not delete twice.
    QPointer<NumberWindow> form;
    int pumps = 0;
    std::function<void(int)> script;
};

} // namespace

class TestPixelNoise : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();
    void blackAndWhiteComeUpHalfAsOften();
    void aDotLandsInTheInnerAreaOfTheMoment_data();
    void aDotLandsInTheInnerAreaOfTheMoment();
    void everyDotTakesThreeValuesAndThePumpRunsAfterEach();
    void theWindowIsClearedAfterEvery9998Dots();
    void oneMoreDotAfterTheLastTick();
    void dotsStayAfterTheDrawAndTheNextDrawStartsClear();
    void newDuringTheNoiseClearsAndTheNoiseGoesOn();
    void aTickDuringTheLoopStartsNoSecondLoop();
    void dotsFollowTheWindowWhenResized_data();
    void dotsFollowTheWindowWhenResized();
    void endingTheProgramStopsTheLoopAtOnce_data();
    void endingTheProgramStopsTheLoopAtOnce();
};

void TestPixelNoise::cleanup()
{
    // The end sequence is shared by the whole program and may hold a lambda that refers to a
    // finished test's local variables, so it is emptied after each test.
    toolkit::setEndSequence({});
}

void TestPixelNoise::blackAndWhiteComeUpHalfAsOften()
{
    QList<int> counts(16, 0);
    const int steps = 30000;
    for (int k = 0; k < steps; ++k) {
        // The index is the random value x 15, rounded. Indices 1 to 14 are reached from a stretch
        // of width 1, 0 and 15 from half of one, so 30000 even steps give 2000 and 1000. No step
        // falls on a boundary, as (k + 0.5) / 2000 never ends in exactly one half.
        const qint16 index = number::dotColourIndex((k + 0.5) / steps);
        QVERIFY(index >= 0 && index <= 15);
        ++counts[index];
    }
    QCOMPARE(counts.first(), 1000);
    QCOMPARE(counts.last(), 1000);
    for (int i = 1; i < 15; ++i) {
        QCOMPARE(counts.at(i), 2000);
    }
}

void TestPixelNoise::aDotLandsInTheInnerAreaOfTheMoment_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QList<double>>("randoms");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<quint32>("colour");
    // 446 x 344 pixels is the window's inner area of 6690 x 5160 twips.
    QTest::newRow("as defined, white")
        << QSize(446, 344) << QList<double>{0.5, 0.25, 0.99} << QPoint(223, 86) << 0xFFFFFFu;
    QTest::newRow("as defined, black at the origin")
        << QSize(446, 344) << QList<double>{0.0, 0.0, 0.0} << QPoint(0, 0) << 0x000000u;
    QTest::newRow("a half goes to the even colour")
        << QSize(446, 344) << QList<double>{0.5, 0.5, 0.5} << QPoint(223, 172) << 0x808080u;
    QTest::newRow("resized smaller")
        << QSize(200, 100) << QList<double>{0.5, 0.5, 0.2} << QPoint(100, 50) << 0x808000u;
    QTest::newRow("resized larger")
        << QSize(800, 600) << QList<double>{0.9, 0.9, 0.6} << QPoint(720, 540) << 0xFF0000u;
}

void TestPixelNoise::aDotLandsInTheInnerAreaOfTheMoment()
{
    QFETCH(QSize, size);
    QFETCH(QList<double>, randoms);
    QFETCH(QPoint, pixel);
    QFETCH(quint32, colour);
    toolkit::Form form;
    form.setInnerSize(6690, 5160);
    // The size differs from the defined one in some rows, so a dot placed by the defined size
    // would miss the expected pixel.
    form.resize(size);
    SequenceRandom random(randoms);
    number::drawDot(form, random);
    QCOMPARE(random.taken(), 3);
    QCOMPARE(dotsOn(form.drawing()), 1);
    const QColor expected = toolkit::toQColor(colour);
    // The expected value is fully opaque, so a black dot does not pass for an untouched,
    // transparent pixel.
    QCOMPARE(form.drawing().pixel(pixel), expected.rgb());
}

void TestPixelNoise::everyDotTakesThreeValuesAndThePumpRunsAfterEach()
{
    NoiseWindow w;
    QList<int> takenAtPump;
    w.script = [&](int pumps) {
        // The count is noted before the draw is ended, since the ticks take values from the same
        // sequence.
        takenAtPump.append(w.random.taken());
        if (pumps == 5) {
            w.endDraw();
        }
    };
    w.startDraw();
    QCOMPARE(takenAtPump, (QList<int>{3, 6, 9, 12, 15}));
}

void TestPixelNoise::theWindowIsClearedAfterEvery9998Dots()
{
    NoiseWindow w;
    // A pixel left from before the noise has to be gone at the first pump, where one dot alone is
    // expected.
    w.form->setPixel(10, 10, 0xFFFFFF);
    QMap<int, int> dotsAt;
    const QList<int> checks{1, 9997, 9998, 9999, 19996, 19997};
    w.script = [&](int pumps) {
        if (checks.contains(pumps)) {
            dotsAt[pumps] = dotsOn(w.form->drawing());
        }
        if (pumps == 20000) {
            w.endDraw();
        }
    };
    w.startDraw();
    QCOMPARE(dotsAt.value(1), 1);
    // The 9997 dots fall on 446 x 344 = 153424 pixels, so a few hundred of them hit a pixel
    // already taken; the bound leaves room for that.
    QVERIFY(dotsAt.value(9997) > 9000);
    // The clearing comes after dot 9998 and before the pump that follows it, so that pump sees an
    // empty window, and so does the one at 2 x 9998 = 19996.
    QCOMPARE(dotsAt.value(9998), 0);
    QCOMPARE(dotsAt.value(9999), 1);
    QCOMPARE(dotsAt.value(19996), 0);
    QCOMPARE(dotsAt.value(19997), 1);
}

void TestPixelNoise::oneMoreDotAfterTheLastTick()
{
    NoiseWindow w;
    w.script = [&](int pumps) {
        if (pumps == 50) {
            w.endDraw();
        }
    };
    w.startDraw();
    // Once the draw has ended inside pump 50, the loop draws dot 51 and leaves without pumping
    // again.
    QCOMPARE(w.pumps, 50);
    // 51 dots of three values each, and the 29 numbers of the draw for show; the 30th
    // comes from the draw's own seed.
    QCOMPARE(w.random.taken(), 51 * 3 + 29);
    QVERIFY(!w.form->noiseTimer.isEnabled());
    QVERIFY(!w.form->noiseTimer.isRunningHandler());
}

void TestPixelNoise::dotsStayAfterTheDrawAndTheNextDrawStartsClear()
{
    NoiseWindow w;
    int dotsAtFirstPump = -1;
    w.script = [&](int pumps) {
        if (pumps == 1) {
            dotsAtFirstPump = dotsOn(w.form->drawing());
        }
        if (pumps == 300) {
            w.endDraw();
        }
    };
    w.startDraw();
    const int left = dotsOn(w.form->drawing());
    QVERIFY(left > 290);
    QCOMPARE(dotsAtFirstPump, 1);

    // The script compares with this count, so it has to start at 0 for the second draw to be
    // measured at its first pump and ended at its 300th.
    w.pumps = 0;
    dotsAtFirstPump = -1;
    w.startDraw();
    QCOMPARE(dotsAtFirstPump, 1);
}

void TestPixelNoise::newDuringTheNoiseClearsAndTheNoiseGoesOn()
{
    NoiseWindow w;
    int dotsAfterNew = -1;
    w.script = [&](int pumps) {
        if (pumps == 50) {
            // New is disabled until a number has been shown, so one tick comes before the click at
            // pump 100.
            w.form->tickTimer.fire();
        }
        if (pumps == 100) {
            w.form->newButton.click();
            dotsAfterNew = dotsOn(w.form->drawing());
        }
        if (pumps == 200) {
            w.endDraw();
        }
    };
    w.startDraw();
    QCOMPARE(dotsAfterNew, 0);
    QCOMPARE(w.form->maximumBox.text(), QString());
    const int dots = dotsOn(w.form->drawing());
    // Dots 101 to 200 and the one after the last tick make at most 101; the lower bound allows for
    // dots that share a pixel.
    QVERIFY(dots > 95 && dots <= 101);
}

void TestPixelNoise::aTickDuringTheLoopStartsNoSecondLoop()
{
    NoiseWindow w;
    int takenBefore = -1;
    int takenAfter = -1;
    w.script = [&](int pumps) {
        if (pumps == 10) {
            takenBefore = w.random.taken();
            // This fires the timer while its own handler is still running. A second loop would
            // take values at once, so an unchanged count shows that none was started.
            w.form->noiseTimer.fire();
            takenAfter = w.random.taken();
        }
        if (pumps == 20) {
            w.endDraw();
        }
    };
    w.startDraw();
    QCOMPARE(takenAfter, takenBefore);
    QCOMPARE(w.pumps, 20);
}

void TestPixelNoise::dotsFollowTheWindowWhenResized_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("smaller") << QSize(200, 100);
    QTest::newRow("larger") << QSize(700, 500);
}

void TestPixelNoise::dotsFollowTheWindowWhenResized()
{
    QFETCH(QSize, size);
    NoiseWindow w;
    QRect bounds;
    w.script = [&](int pumps) {
        if (pumps == 5) {
            // The resize happens in the middle of the loop, so the size has to be read anew for
            // each dot.
            w.form->resize(size);
        }
        if (pumps == 12000) {
            // Dots 9999 to 12000, all drawn after the resize and the clear.
            dotsOn(w.form->drawing(), &bounds);
            w.endDraw();
        }
    };
    w.startDraw();
    QVERIFY(QRect(QPoint(0, 0), size).contains(bounds));
    // Spread over the whole new area, not only the part the old one covered.
    QVERIFY(bounds.width() > size.width() * 9 / 10);
    QVERIFY(bounds.height() > size.height() * 9 / 10);
}

void TestPixelNoise::endingTheProgramStopsTheLoopAtOnce_data()
{
    QTest::addColumn<bool>("closeWindow");
    QTest::newRow("exit button") << false;
    QTest::newRow("closing the window") << true;
}

void TestPixelNoise::endingTheProgramStopsTheLoopAtOnce()
{
    QFETCH(bool, closeWindow);
    int ends = 0;
    // Counting in place of really ending lets the test go on and shows that the end is asked for
    // exactly once.
    toolkit::setEndSequence([&](int) { ++ends; });
    NoiseWindow w;
    w.script = [&](int pumps) {
        if (pumps == 20) {
            if (closeWindow) {
                w.form->close();
            } else {
                w.form->exitButton.click();
            }
        }
    };
    w.startDraw();
    QCOMPARE(ends, 1);
    QCOMPARE(w.pumps, 20);
    // Here the loop stops without the extra dot that follows an ordinary end: 20 dots of three
    // values and nothing more.
    QCOMPARE(w.random.taken(), 20 * 3);
    if (closeWindow) {
        // The closed form is not destroyed at once but later, from the event loop, so the check
        // has to wait for it.
        QTRY_VERIFY(w.form.isNull());
    }
}

QTEST_MAIN(TestPixelNoise)
#include "tst_pixel_noise.moc"
