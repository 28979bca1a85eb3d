// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/number_window.h"
#include "record/draw_record.h"
#include "record/draw_recorder.h"
#include "tests/support/fixed_seeds.h"
#include "tests/support/gui_input.h"
#include "tests/support/recording_messages.h"
#include "tests/support/sequence_random.h"
#include "toolkit/focus_mark.h"
#include "toolkit/program_end.h"
#include "values/values.h"

#include <QFile>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using number::NumberWindow;
using testsupport::SequenceRandom;

namespace {

// The window with a fixed random sequence, fixed draw seeds, its record in a
// folder of its own and no modal boxes. Ticks are fired by hand; the noise
// loop is never started here, so each tick but the 30th takes exactly one
// random value, and the 30th takes a draw seed.
struct Window
{
    // The members are built before this body runs, so load() finds the generator, the message
    // recorder, the seeds and the draw recorder ready. The window is loaded but not shown; a test
    // that needs focus, geometry or painting calls showForm() itself.
    explicit Window(QList<double> values) : random(std::move(values)) { form.load(); }

    // Fires tickTimer the given number of times and returns what resultLabel showed
    // after each tick.
    QStringList tick(int count)
    {
        // The caption is copied straight after each fire, so entry i of the result belongs to tick
        // i + 1, even when the number shown does not change.
        QStringList shown;
        for (int i = 0; i < count; ++i) {
            form.tickTimer.fire();
            shown.append(form.resultLabel.caption());
        }
        return shown;
    }

    // Ticks until the draw ends; returns the number of m_ticks that took.
    int ticksToTheEnd()
    {
        int m_ticks = 0;
        // The limit of 1000 turns a draw that never ends into a wrong count, which the caller's
        // comparison reports, instead of a test that hangs.
        while (form.tickTimer.isEnabled() && m_ticks < 1000) {
            form.tickTimer.fire();
            ++m_ticks;
        }
        return m_ticks;
    }

    // Setting the text and clicking Choose are one step here. Called during a draw, it starts the
    // draw over with the new maximum, or is refused if the text is empty.
    void start(const QString &maximum)
    {
        form.maximumBox.setText(maximum);
        form.chooseButton.click();
    }

    // The rows of the record so far.
    QList<record::DrawRow> rows()
    {
        // The recorder has to write out what it holds before the file is read back. If the file
        // cannot be opened the list stays empty, so a check on the number of rows fails rather
        // than passing unnoticed.
        recorder.flush();
        QFile file(recorder.path());
        QList<record::DrawRow> found;
        if (file.open(QIODevice::ReadOnly)) {
            for (const record::RecordLine &line : record::parseDrawRecord(file.readAll()).rows) {
                found.append(record::DrawRow::fromFields(line.fields));
            }
        }
        return found;
    }

    // The order of these members matters: folder must exist before recorder asks for its path, and
    // form comes last because it is given the others. Destruction runs the other way, so the
    // window goes before the things it was given.
    SequenceRandom random;
    testsupport::RecordingMessages messages;
    QTemporaryDir folder;
    testsupport::FixedSeeds seeds;
    record::DrawRecorder recorder{record::drawRecordPath(folder.path())};
    NumberWindow form{{random, messages, seeds, recorder, toolkit::doEvents, nullptr}};
};

QString thousandDigits()
{
    // This is 10 to the power 999, written out in full, far beyond the largest double of about
    // 1.8E+308.
    return QStringLiteral("1") + QString(999, u'0');
}

} // namespace

// Each test body builds its own Window, so no count of values taken, no seed and no row of the
// record carries over from one test or data row to the next.
class TestNumberWindow : public QObject
{
    Q_OBJECT

private slots:
    void aDrawShowsThirtyNumbersAndKeepsTheLast_data();
    void aDrawShowsThirtyNumbersAndKeepsTheLast();
    void fiveAndAHalfGivesSixHalfAsOften();
    void everyNumberUpToAHundredMillionCanComeUp_data();
    void everyNumberUpToAHundredMillionCanComeUp();
    void editingTheMaximumDuringADrawTakesEffectOnTheNextTick();
    void newDuringADrawClearsButTheDrawGoesOn();
    void chooseDuringADraw_data();
    void chooseDuringADraw();
    void onlyAnEmptyMaximumIsRefused_data();
    void onlyAnEmptyMaximumIsRefused();
    void newIsDisabledUntilTheFirstNumber();
    void startsCentredWithTheFocusInTheTextBox();
    void tabGoesFromChooseToTheTextBoxThenNewThenExit();
    void captionsFitTheirControls();
    void numbersGrowFromTheMiddleClearOfTheButtons_data();
    void numbersGrowFromTheMiddleClearOfTheButtons();
    void theMaximumsBoxShowsTheWholeMaximum_data();
    void theMaximumsBoxShowsTheWholeMaximum();
};

void TestNumberWindow::aDrawShowsThirtyNumbersAndKeepsTheLast_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QList<double>>("randoms");
    QTest::addColumn<QStringList>("expected");

    // The expected texts follow from random x maximum + 1 with the fraction cut off. For 7, 0.15
    // gives 2.05 and so 2, 0.5 gives 4.5 and so 4, and 0.99999 gives 7.99993 and so 7. The list of
    // expected texts is either as long as the list of randoms or a single text that holds for them
    // all.
    const QList<double> spread{0.0, 0.15, 0.5, 0.9, 0.99999};
    QTest::newRow("seven") << "7" << spread << QStringList{" 1", " 2", " 4", " 7", " 7"};
    QTest::newRow("one") << "1" << spread << QStringList{" 1"};
    // With a maximum of 0 the product vanishes and 1 is left whatever the random value. Text
    // without a leading number, as in the next two rows, behaves the same way.
    QTest::newRow("zero") << "0" << spread << QStringList{" 1"};
    QTest::newRow("letters") << "abc" << spread << QStringList{" 1"};
    QTest::newRow("blanks") << "   " << spread << QStringList{" 1"};
    QTest::newRow("twelve then letters")
        << "12abc" << spread << QStringList{" 1", " 2", " 7", " 11", " 12"};
    // The fraction of the maximum counts: 0.99999 x 5.5 + 1 is 6.49 and gives 6, a number above
    // the maximum itself.
    QTest::newRow("five and a half")
        << "5.5" << spread << QStringList{" 1", " 1", " 3", " 5", " 6"};
    // A negative maximum shows that the fraction is cut towards zero and not rounded down: 0.3 x
    // -5 + 1 is -0.5 and shows 0, and 0.9 x -5 + 1 is -3.5 and shows -3. A minus sign takes the
    // place of the leading space.
    QTest::newRow("minus five") << "-5" << QList<double>{0.0, 0.1, 0.3, 0.5, 0.9, 0.99999}
                                << QStringList{" 1", " 0", " 0", "-1", "-3", "-3"};
    QTest::newRow("arabic-indic seven")
        << "٧" << spread << QStringList{" 1", " 2", " 4", " 7", " 7"};
    QTest::newRow("a thousand in groups")
        << "1,000" << spread << QStringList{" 1", " 151", " 501", " 901", " 1000"};
    QTest::newRow("an Arabic thousand in groups")
        << "١٬٠٠٠" << spread << QStringList{" 1", " 151", " 501", " 901", " 1000"};
    // A maximum too large for a double counts as the largest double, about 1.797E+308, so a random
    // value of 0.5 shows half of that. At 0.0 the result is still 1.
    QTest::newRow("beyond double range")
        << "1e999" << QList<double>{0.0, 0.5} << QStringList{" 1", " 8.98846567431158E+307"};
    QTest::newRow("a thousand digits") << thousandDigits() << QList<double>{0.0, 0.5}
                                       << QStringList{" 1", " 8.98846567431158E+307"};
}

void TestNumberWindow::aDrawShowsThirtyNumbersAndKeepsTheLast()
{
    QFETCH(QString, maximum);
    QFETCH(QList<double>, randoms);
    QFETCH(QStringList, expected);

    Window w(randoms);
    w.start(maximum);
    QCOMPARE(w.form.maximumBox.text(), maximum);
    const QStringList shown = w.tick(30);
    // The random sequence starts over when it runs out, and the expected texts are cycled in step
    // with it. The loop stops at 29 because the 30th number does not come from that sequence.
    for (int i = 0; i < 29; ++i) {
        QCOMPARE(shown.at(i), expected.at(i % expected.size()));
    }
    // The 30th number, which stays, comes from the draw's own seed.
    const QByteArray seed = testsupport::FixedSeeds::seedNumbered(0);
    // The last number is worked out here from the seed and the maximum alone, the way the record
    // is meant to be checked, so the window has to agree with the record's own functions.
    const double last = record::numberFromDecidingValue(values::leadingNumber(maximum),
                                                        record::decidingValue(seed));
    QCOMPARE(shown.last(), values::numberText(last));
    // Both timers still run after the 30th number. It takes the 31st tick to stop them, and that
    // tick changes neither the caption nor the counts of values and seeds taken.
    QVERIFY(w.form.tickTimer.isEnabled());
    QVERIFY(w.form.noiseTimer.isEnabled());

    w.form.tickTimer.fire();
    QVERIFY(!w.form.tickTimer.isEnabled());
    QVERIFY(!w.form.noiseTimer.isEnabled());
    QCOMPARE(w.form.resultLabel.caption(), shown.last());
    QCOMPARE(w.random.taken(), 29);
    QCOMPARE(w.seeds.taken(), 1);

    // The record holds the draw as it was shown.
    const QList<record::DrawRow> rows = w.rows();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].program, QStringLiteral("number"));
    QCOMPARE(rows[0].maximumText, maximum);
    QCOMPARE(rows[0].seed, QString::fromLatin1(seed.toHex()));
    // The record leaves out the space that stands in front of a number that is not negative. A
    // negative number has a minus sign there, which must stay.
    const QString withoutSpace = shown.last().startsWith(u' ') ? shown.last().mid(1) : shown.last();
    QCOMPARE(rows[0].result, withoutSpace);
}

void TestNumberWindow::fiveAndAHalfGivesSixHalfAsOften()
{
    // Evenly spread random values, none on a boundary between two numbers.
    QList<double> grid;
    // Of a range 5.5 wide, the numbers 1 to 5 have a share of 1 each and 6 has 0.5. Over 1100
    // values that makes 200 for each of the five and 100 for 6. The product is (k + 0.5) / 200,
    // which is never a whole number, so rounding cannot move a value to its neighbour.
    for (int k = 0; k < 1100; ++k) {
        grid.append((k + 0.5) / 1100);
    }
    Window w(grid);
    QMap<QString, int> counts;
    // Each pass clicks Choose while the draw before it is still running, which starts the count of
    // ticks afresh, so the 30th tick is never reached. 37 passes take 29 values each, 1073 in all,
    // and the last takes the remaining 27.
    for (int draw = 0; w.random.taken() < 1100; ++draw) {
        w.start("5.5");
        // 29 numbers a draw: the 30th would come from the draw's seed.
        for (const QString &n : w.tick(std::min(29, 1100 - w.random.taken()))) {
            ++counts[n];
        }
    }
    const QMap<QString, int> expected{{" 1", 200}, {" 2", 200}, {" 3", 200},
                                      {" 4", 200}, {" 5", 200}, {" 6", 100}};
    QCOMPARE(counts, expected);
}

void TestNumberWindow::everyNumberUpToAHundredMillionCanComeUp_data()
{
    QTest::addColumn<double>("random");
    QTest::addColumn<QString>("expected");
    // A single-precision random value could reach none of the odd numbers
    // above 16,777,216; the 53-bit value reaches each of them.
    for (const int n : {1, 2, 16777217, 16777219, 33554431, 99999999, 100000000}) {
        // The random value is the middle of n's share: (n - 0.5) / 1e8 x 1e8 + 1 is n + 0.5, which
        // is cut to n. A small rounding error in the division therefore cannot change the number.
        QTest::addRow("%d", n) << (n - 0.5) / 1e8 << QStringLiteral(" %1").arg(n);
    }
    // At the upper end the sum comes just short of 100000001 and must be cut to the maximum, not
    // rounded up past it.
    QTest::newRow("largest value below one") << std::nextafter(1.0, 0.0) << " 100000000";
}

void TestNumberWindow::everyNumberUpToAHundredMillionCanComeUp()
{
    QFETCH(double, random);
    QFETCH(QString, expected);
    Window w({random});
    w.start("100000000");
    QCOMPARE(w.tick(1), QStringList{expected});
}

void TestNumberWindow::editingTheMaximumDuringADrawTakesEffectOnTheNextTick()
{
    Window w({0.99999});
    // The 30th number ignores the random sequence, so the draw's seed is chosen to give 100 out of
    // 100. Without it the last of the twenty texts below would be some other number.
    w.seeds.setSeeds({testsupport::seedForNumber(100, 100)});
    w.start("7");
    QCOMPARE(w.tick(10), QStringList(10, " 7"));
    // With the old text selected, the typed digits replace it; otherwise they would be added to
    // the 7.
    w.form.maximumBox.lineEdit()->selectAll();
    testsupport::typeText(w.form.maximumBox.lineEdit(), "100");
    QCOMPARE(w.form.maximumBox.text(), QString("100"));
    // The maximum is read again at each tick: 0.99999 x 100 + 1 is 100.99999 and shows 100 from
    // the first tick after the edit, without another click on Choose.
    QCOMPARE(w.tick(20), QStringList(20, " 100"));
    w.form.tickTimer.fire();
    QVERIFY(!w.form.tickTimer.isEnabled());
}

void TestNumberWindow::newDuringADrawClearsButTheDrawGoesOn()
{
    Window w({0.99999});
    // The window must be shown for the focus check below to mean anything.
    w.form.showForm();
    w.start("7");
    w.tick(10);
    // The place is given in twips, 15 to a pixel, so 300, 300 is the pixel 20, 20 looked at below.
    // Clearing must bring it back to 0, which is fully transparent.
    w.form.setPixel(300, 300, 0xFFFFFF);
    w.form.newButton.click();

    QCOMPARE(w.form.maximumBox.text(), QString());
    QCOMPARE(w.form.resultLabel.caption(), QString());
    QVERIFY(w.form.maximumBox.hasFocus());
    QVERIFY(w.form.newButton.isEnabled());
    QCOMPARE(w.form.drawing().pixel(20, 20), 0u);
    // The rest of the draw comes from the empty text: every number is 1.
    QCOMPARE(w.tick(20), QStringList(20, " 1"));
    // 10 ticks before New and 20 after it leave one, the 31st: New does not start the count over.
    QCOMPARE(w.ticksToTheEnd(), 1);
}

void TestNumberWindow::chooseDuringADraw_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("refused");
    QTest::addColumn<int>("ticksLeft");
    // Refused: the draw goes on to its 31st tick. Accepted: 30 more numbers.
    QTest::newRow("empty text") << "" << true << 21;
    QTest::newRow("new maximum") << "9" << false << 31;
}

void TestNumberWindow::chooseDuringADraw()
{
    QFETCH(QString, maximum);
    QFETCH(bool, refused);
    QFETCH(int, ticksLeft);
    Window w({0.5});
    w.start("7");
    w.tick(10);
    w.start(maximum);
    QCOMPARE(w.messages.prompts.size(), refused ? 1 : 0);
    QVERIFY(w.form.tickTimer.isEnabled());
    QCOMPARE(w.ticksToTheEnd(), ticksLeft);
    // Every number but the last of the draw from the run's stream.
    QCOMPARE(w.random.taken(), 10 + ticksLeft - 2);
    QCOMPARE(w.seeds.taken(), 1);
}

void TestNumberWindow::onlyAnEmptyMaximumIsRefused_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("refused");
    QTest::newRow("empty") << "" << true;
    // The text is not trimmed before the test for emptiness. A blank or a letter is accepted and
    // draws with a maximum of 0.
    QTest::newRow("one blank") << " " << false;
    QTest::newRow("a letter") << "x" << false;
}

void TestNumberWindow::onlyAnEmptyMaximumIsRefused()
{
    QFETCH(QString, maximum);
    QFETCH(bool, refused);
    Window w({0.5});
    w.start(maximum);
    if (refused) {
        QCOMPARE(w.messages.prompts, QStringList{"من فضلك أدخل الرقم"});
        // The message is given the window as its parent, so that it belongs to the window and not
        // to the desktop.
        QCOMPARE(w.messages.parents, QList<QWidget *>{&w.form});
    } else {
        QVERIFY(w.messages.prompts.isEmpty());
    }
    QCOMPARE(w.form.tickTimer.isEnabled(), !refused);
    QCOMPARE(w.form.noiseTimer.isEnabled(), !refused);
}

void TestNumberWindow::newIsDisabledUntilTheFirstNumber()
{
    Window w({0.5});
    QVERIFY(!w.form.newButton.isEnabled());
    // A refused click comes first, to show that neither it nor the start of a draw enables New;
    // the first tick does.
    w.start("");
    w.start("7");
    QVERIFY(!w.form.newButton.isEnabled());
    w.tick(1);
    QVERIFY(w.form.newButton.isEnabled());
    // Once enabled, New stays so: neither its own click, nor the end of the draw, nor the start of
    // the next one disables it again.
    w.form.newButton.click();
    w.ticksToTheEnd();
    w.start("3");
    QVERIFY(w.form.newButton.isEnabled());
}

void TestNumberWindow::startsCentredWithTheFocusInTheTextBox()
{
    Window w({0.5});
    // Loading the window seeds the generator once. The same check at the end shows that showing
    // the window does not seed it again.
    QCOMPARE(w.random.seeds(), 1);
    w.form.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    QTRY_VERIFY(w.form.maximumBox.hasFocus());
    QCOMPARE(w.form.innerWidth(), 6690.0f);
    QCOMPARE(w.form.innerHeight(), 5160.0f);
    const QRect screen = w.form.screen()->availableGeometry();
    // One pixel of difference is allowed because the centre of a rectangle with an even width or
    // height is rounded to a whole pixel.
    QVERIFY(std::abs(w.form.geometry().center().x() - screen.center().x()) <= 1);
    QVERIFY(std::abs(w.form.geometry().center().y() - screen.center().y()) <= 1);
    QCOMPARE(w.form.windowTitle(), QString("برنامج سحب رقم"));
    QCOMPARE(w.random.seeds(), 1);
}

void TestNumberWindow::tabGoesFromChooseToTheTextBoxThenNewThenExit()
{
    Window w({0.5});
    w.form.showForm();
    QVERIFY(QTest::qWaitForWindowActive(&w.form));
    w.start("7");
    // New is disabled until the first number, and Tab passes over a disabled button, so one tick
    // is needed to have it in the chain.
    w.tick(1);
    w.form.chooseButton.setFocus();
    QList<QWidget *> chain;
    // The fourth Tab has to come back to Choose, which shows that the chain is closed and holds no
    // other control.
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        chain.append(QApplication::focusWidget());
    }
    const QList<QWidget *> expected{w.form.maximumBox.widget(), w.form.newButton.widget(),
                                    w.form.exitButton.widget(), w.form.chooseButton.widget()};
    QCOMPARE(chain, expected);
}

void TestNumberWindow::captionsFitTheirControls()
{
    Window w({0.5});
    w.form.showForm();
    const auto fits = [](QWidget *widget, const QString &text) {
        // Giving the widget to the metrics measures the text at that widget's resolution, and
        // contentsRect() leaves out its frame and margins.
        const QFontMetricsF metrics(widget->font(), widget);
        return metrics.horizontalAdvance(text) <= widget->contentsRect().width() &&
               metrics.height() <= widget->contentsRect().height();
    };
    QVERIFY(fits(w.form.maximumPrompt.label(), w.form.maximumPrompt.caption()));
    for (toolkit::Button *b : {&w.form.chooseButton, &w.form.newButton, &w.form.exitButton}) {
        QVERIFY2(fits(b->button(), b->caption()), qPrintable(b->caption()));
    }
}

void TestNumberWindow::numbersGrowFromTheMiddleClearOfTheButtons_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<QString>("shown");
    QTest::newRow("one digit") << "7"
                               << " 7";
    QTest::newRow("three digits") << "250"
                                  << " 250";
    QTest::newRow("four digits") << "9999"
                                 << " 9999";
}

void TestNumberWindow::numbersGrowFromTheMiddleClearOfTheButtons()
{
    QFETCH(QString, maximum);
    QFETCH(QString, shown);
    // 0.99999 makes the first number the maximum itself, so the text has the full number of
    // digits: 0.99999 x 9999 + 1 is 9999.9 and shows 9999.
    Window w({0.99999});
    w.form.showForm();
    w.start(maximum);
    QCOMPARE(w.tick(1), QStringList{shown});
    const QWidget *number = w.form.resultLabel.widget();
    // The middle of the result label's place in the window's table of controls.
    QVERIFY(std::abs(number->geometry().center().x() - (3240 + 435 / 2) / 15) <= 1);
    // An empty label would intersect nothing, and the two checks that follow would pass without
    // meaning.
    QVERIFY(number->width() > 0);
    QVERIFY(!number->geometry().intersects(w.form.chooseButton.widget()->geometry()));
    QVERIFY(!number->geometry().intersects(w.form.newButton.widget()->geometry()));
    // and the number is drawn beneath the buttons, never over them.
    const QObjectList &stack = w.form.children();
    QVERIFY(stack.indexOf(w.form.resultLabel.widget()) <
            stack.indexOf(w.form.chooseButton.widget()));
}

void TestNumberWindow::theMaximumsBoxShowsTheWholeMaximum_data()
{
    QTest::addColumn<QString>("maximum");
    QTest::addColumn<bool>("smaller");
    QTest::newRow("75") << QStringLiteral("75") << false;
    QTest::newRow("8 digits") << QStringLiteral("12345678") << true;
    QTest::newRow("16 digits") << QStringLiteral("1234567890123456") << true;
    QTest::newRow("16 Arabic-Indic digits") << QStringLiteral("١٢٣٤٥٦٧٨٩٠١٢٣٤٥٦") << true;
    QTest::newRow("thousands set apart") << QStringLiteral("1,234,567,890") << true;
}

// Every character of the maximum stays in sight as it is typed, between the
// box's edges and clear of the focus mark's ring: a long one in smaller
// type, in the box's own place and size.
void TestNumberWindow::theMaximumsBoxShowsTheWholeMaximum()
{
    QFETCH(QString, maximum);
    QFETCH(bool, smaller);
    Window w({0.5});
    w.form.showForm();
    QVERIFY(QTest::qWaitForWindowExposed(&w.form));
    QLineEdit *box = w.form.maximumBox.lineEdit();
    const QRect place = box->geometry();
    // The size is noted before anything is typed, because typing a long maximum changes the font.
    const double ownPoints = box->font().pointSizeF();
    w.form.maximumBox.setFocus();
    testsupport::typeText(box, maximum);
    QCOMPARE(w.form.maximumBox.text(), maximum);
    QCOMPARE(box->cursorPosition(), maximum.size());
    // The box finds where its text stands as it paints it.
    box->repaint();
    const int middle = box->height() / 2;
    const int ring = toolkit::FocusMark::Width;
    // Position 0 just inside the left ring and the last position just inside the right one mean
    // that both ends of the text are in view. A text scrolled sideways would give a later position
    // at the left edge.
    QCOMPARE(box->cursorPositionAt(QPoint(ring + 1, middle)), 0);
    QCOMPARE(box->cursorPositionAt(QPoint(box->width() - ring - 2, middle)), maximum.size());
    QCOMPARE(box->geometry(), place);
    QCOMPARE(box->font().pointSizeF() < ownPoints, smaller);
    // Cleared, it is back at its own size.
    w.form.newButton.setEnabled(true);
    w.form.newButton.click();
    QCOMPARE(box->font().pointSizeF(), ownPoints);
}

QTEST_MAIN(TestNumberWindow)
#include "tst_number_window.moc"
