// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/main_layout.h"

#include <QTest>

using namespace names;

namespace {

// The sum is taken in double, so half twips such as 7507.5 + 1185 reach COMPARE_EXACT unrounded.
double bottom(const Box &b)
{
    return double(b.top) + b.height;
}

double right(const Box &b)
{
    return double(b.left) + b.width;
}

// Exact equality without a tolerance: both boxes must come from the same arithmetic on the same
// input, or a difference in the last bit fails the test.
bool sameBox(const Box &a, const Box &b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Values are compared exactly: a half twip must stay a half twip.
#define COMPARE_EXACT(actual, expected)                                                            \
    QVERIFY2(double(actual) == double(expected),                                                   \
             qPrintable(QStringLiteral("%1 is %2, expected %3")                                    \
                            .arg(#actual)                                                          \
                            .arg(double(actual), 0, 'f', 3)                                        \
                            .arg(double(expected), 0, 'f', 3)))

} // namespace

// Each test fills plain structs, calls the layout functions and compares the resulting boxes; no
// widget is created. Qt Test runs a slot ending in _data first and then calls its partner once per
// row. All lengths are twips, and layOutMainWindow changes the controls it is given in place, so a
// test that needs the earlier state copies it beforehand.
class TestMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void rulesPlaceTheControls_data();
    void rulesPlaceTheControls();
    void sizesOtherThanTheListsStayAsDefined();
    void runningTwiceGivesTheSamePlaces();
    void theEveningsControlsStandInTheFreeBand_data();
    void theEveningsControlsStandInTheFreeBand();
};

// The expected values follow from W and H alone: label2Left is (W - 6405) / 2, label2Top is (H -
// 1185) / 2 and listHeight is H - 2250, but not below 0. For 28800 by 16200 that gives 11197.5,
// 7507.5 and 13950.
void TestMainLayout::rulesPlaceTheControls_data()
{
    QTest::addColumn<float>("L");
    QTest::addColumn<float>("W");
    QTest::addColumn<float>("H");
    QTest::addColumn<double>("label2Left");
    QTest::addColumn<double>("label2Top");
    QTest::addColumn<double>("listHeight");

    // 15 twips to the pixel at 96 DPI.
    QTest::newRow("1920x1080") << 0.0f << 28800.0f << 16200.0f << 11197.5 << 7507.5 << 13950.0;
    QTest::newRow("1366x768") << 0.0f << 20490.0f << 11520.0f << 7042.5 << 5167.5 << 9270.0;
    QTest::newRow("odd W and H: halves")
        << 0.0f << 10000.0f << 5000.0f << 1797.5 << 1907.5 << 2750.0;
    // 10001 - 6405 = 3596 and 5001 - 1185 = 3816 are even, so the halves 1798 and 1908 are whole;
    // the row above has odd differences and must keep its .5.
    QTest::newRow("even W - 6405 and H - 1185: whole")
        << 0.0f << 10001.0f << 5001.0f << 1798.0 << 1908.0 << 2751.0;
    // Left must not enter the centring: (28920 - 6405) / 2 = 11257.5, with no -60 in it. Only the
    // bottom left controls shift with L.
    QTest::newRow("negative Left")
        << -60.0f << 28920.0f << 16320.0f << 11257.5 << 7567.5 << 14070.0;
    QTest::newRow("Left far off screen")
        << -40000.0f << 12000.0f << 9000.0f << 2797.5 << 3907.5 << 6750.0;
    // The boundary of the list's height: 2250 - 2250 is exactly 0, before any clamping is needed.
    QTest::newRow("exactly 2250 high") << 300.0f << 9000.0f << 2250.0f << 1297.5 << 532.5 << 0.0;
    // 1500 - 2250 would be -750, so the list height stops at 0, while the label is still centred:
    // (1500 - 1185) / 2 = 157.5.
    QTest::newRow("lower than 2250") << 300.0f << 9000.0f << 1500.0f << 1297.5 << 157.5 << 0.0;
    // Only the list height is clamped. The label's position may go negative, here -6405 / 2 and
    // -1185 / 2.
    QTest::newRow("no height at all") << 0.0f << 0.0f << 0.0f << -3202.5 << -592.5 << 0.0;
}

void TestMainLayout::rulesPlaceTheControls()
{
    QFETCH(float, L);
    QFETCH(float, W);
    QFETCH(float, H);
    QFETCH(double, label2Left);
    QFETCH(double, label2Top);
    QFETCH(double, listHeight);

    // The default-constructed controls already carry their defined sizes; the layout supplies the
    // places and the list's height.
    MainControls c;
    layOutMainWindow({L, W, H}, c);

    // Centre: the winner's name centred on the outer size, the congratulation
    // line resting on it with the same left edge.
    COMPARE_EXACT(c.winnerLabel.left, label2Left);
    COMPARE_EXACT(c.winnerLabel.top, label2Top);
    COMPARE_EXACT(bottom(c.congratulationLine), c.winnerLabel.top);
    COMPARE_EXACT(c.congratulationLine.left, c.winnerLabel.left);

    // Right-hand column: three buttons stacked without gaps, right edges
    // 200 twips inside W, the draw button's lower edge at H - 300.
    COMPARE_EXACT(bottom(c.drawButton), double(H) - 300);
    // From the bottom up the column is draw button, entry toggle, list toggle. Each is placed
    // against the one below it, so a change of one height moves those above.
    COMPARE_EXACT(c.drawButton.top, bottom(c.entryToggle));
    COMPARE_EXACT(c.entryToggle.top, bottom(c.listToggle));
    for (const Box *b : {&c.drawButton, &c.listToggle, &c.entryToggle, &c.namesList}) {
        COMPARE_EXACT(right(*b), double(W) - 200);
    }
    COMPARE_EXACT(c.namesList.top, 20);
    COMPARE_EXACT(c.namesList.height, listHeight);
    QVERIFY(c.namesList.height >= 0);

    // Entry row beside the middle button.
    COMPARE_EXACT(double(c.entryToggle.left) - right(c.entryPrompt), 25);
    COMPARE_EXACT(double(c.entryPrompt.left) - right(c.entryBox), 10);
    COMPARE_EXACT(c.entryPrompt.top, c.entryToggle.top);
    COMPARE_EXACT(c.entryBox.top, c.entryToggle.top);

    // Bottom left: the exit picture and the editor button, 90 twips apart,
    // lower edges level at H - 200, moving with Left.
    COMPARE_EXACT(c.exitPicture.left, double(L) + 10);
    COMPARE_EXACT(double(c.editNamesButton.left) - right(c.exitPicture), 90);
    COMPARE_EXACT(bottom(c.exitPicture), double(H) - 200);
    COMPARE_EXACT(bottom(c.editNamesButton), double(H) - 200);
}

void TestMainLayout::sizesOtherThanTheListsStayAsDefined()
{
    // Kept untouched as the reference; the layout works on the copy.
    const MainControls before;
    MainControls c = before;
    layOutMainWindow({-8, 20490, 11520}, c);
    // The names list is missing here because its height is computed from H; its width alone is
    // checked after the loop.
    const std::pair<const Box *, const Box *> pairs[] = {
        {&before.drawButton, &c.drawButton},
        {&before.listToggle, &c.listToggle},
        {&before.entryToggle, &c.entryToggle},
        {&before.editNamesButton, &c.editNamesButton},
        {&before.entryPrompt, &c.entryPrompt},
        {&before.winnerLabel, &c.winnerLabel},
        {&before.congratulationLine, &c.congratulationLine},
        {&before.entryBox, &c.entryBox},
        {&before.exitPicture, &c.exitPicture},
    };
    for (const auto &[was, is] : pairs) {
        QCOMPARE(is->width, was->width);
        QCOMPARE(is->height, was->height);
    }
    QCOMPARE(c.namesList.width, before.namesList.width);
}

// The second call starts from controls that are already placed. A rule that read an old position,
// instead of only sizes and the window, would drift and fail here.
void TestMainLayout::runningTwiceGivesTheSamePlaces()
{
    MainControls once;
    layOutMainWindow({-8, 10001, 5001}, once);
    MainControls twice = once;
    layOutMainWindow({-8, 10001, 5001}, twice);
    const std::pair<const Box *, const Box *> pairs[] = {
        {&once.drawButton, &twice.drawButton},
        {&once.listToggle, &twice.listToggle},
        {&once.entryToggle, &twice.entryToggle},
        {&once.editNamesButton, &twice.editNamesButton},
        {&once.namesList, &twice.namesList},
        {&once.entryPrompt, &twice.entryPrompt},
        {&once.winnerLabel, &twice.winnerLabel},
        {&once.congratulationLine, &twice.congratulationLine},
        {&once.entryBox, &twice.entryBox},
        {&once.exitPicture, &twice.exitPicture},
    };
    for (const auto &[a, b] : pairs) {
        QVERIFY(sameBox(*a, *b));
    }
}

// W and H are pixels times 15, for example 1024 * 15 = 15360 and 768 * 15 = 11520. The witnessed
// rows leave 2000 twips less height for the same controls.
void TestMainLayout::theEveningsControlsStandInTheFreeBand_data()
{
    QTest::addColumn<float>("W");
    QTest::addColumn<float>("H");
    QTest::addColumn<float>("top");
    // 15 twips to the pixel; the band begins 200 twips down, or below a
    // witnessed line.
    QTest::newRow("1920x1080") << 28800.0f << 16200.0f << 200.0f;
    QTest::newRow("1024x768") << 15360.0f << 11520.0f << 200.0f;
    QTest::newRow("1366x768, witnessed") << 20490.0f << 11520.0f << 2200.0f;
    QTest::newRow("1024x768, witnessed") << 15360.0f << 11520.0f << 2200.0f;
}

// Lays the evening's controls out twice, first with the winner label at its own height and then
// with it grown to winnersRoom, and checks the second result for overlaps. The main layout has to
// run before layOutEvening each time, since the free space depends on where the window's controls
// stand.
void TestMainLayout::theEveningsControlsStandInTheFreeBand()
{
    QFETCH(float, W);
    QFETCH(float, H);
    QFETCH(float, top);
    MainControls c;
    layOutMainWindow({0, W, H}, c);
    // The sizes that the captions' type gives them on a screen of 96 DPI.
    EveningControls e;
    // Only sizes matter here. winnersSoFar gets none and prizeLine no width, so layOutEvening has
    // to supply them; the loop below demands a positive width and height of both.
    e.countPrompt = {0, 0, 2200, 560};
    e.countBox = {0, 0, 900, 560};
    e.prizePrompt = {0, 0, 1400, 560};
    e.prizeBox = {0, 0, 6000, 560};
    e.absentButton = {0, 0, 1300, 710};
    e.newEveningButton = {0, 0, 2500, 710};
    e.prizeLine = {0, 0, 0, 800};
    layOutEvening(c, top, e);
    // Room for five winners of one draw at least, in rows of the list's 12
    // points as the Arabic face spaces them (34 pixels).
    QVERIFY2(e.winnersRoom >= 5 * 510 + 60, qPrintable(QString::number(e.winnersRoom)));
    // The winner label as high as that, laid out again as the window does.
    const EveningControls sizes = e;
    c.winnerLabel.height = e.winnersRoom;
    layOutMainWindow({0, W, H}, c);
    e = sizes;
    layOutEvening(c, top, e);
    // The room must not depend on the label's current height. Otherwise feeding the result back as
    // the height would change it again at the next layout.
    QCOMPARE(e.winnersRoom, sizes.winnersRoom);

    const Box *evening[] = {&e.countPrompt,  &e.countBox,     &e.prizePrompt,      &e.prizeBox,
                            &e.winnersSoFar, &e.absentButton, &e.newEveningButton, &e.prizeLine};
    // With the entry box and its prompt open.
    const Box *window[] = {&c.drawButton,  &c.listToggle,        &c.entryToggle, &c.editNamesButton,
                           &c.namesList,   &c.entryPrompt,       &c.entryBox,    &c.exitPicture,
                           &c.winnerLabel, &c.congratulationLine};
    const auto overlap = [](const Box &a, const Box &b) {
        // The comparisons are strict, so boxes that merely share an edge do not overlap: one
        // ending at 200 and one beginning at 200 pass. The lines stacked above the winner label
        // rely on this.
        return a.left < right(b) && b.left < right(a) && a.top < bottom(b) && b.top < bottom(a);
    };
    for (const Box *a : evening) {
        QVERIFY(a->width > 0 && a->height > 0);
        QVERIFY(a->left >= 0 && right(*a) <= W && a->top >= top && bottom(*a) <= H);
        for (const Box *b : evening) {
            // Both loops walk the same array, so comparing the pointers skips a box against
            // itself.
            QVERIFY(a == b || !overlap(*a, *b));
        }
        for (const Box *b : window) {
            QVERIFY2(!overlap(*a, *b), qPrintable(QStringLiteral("%1 %2 %3 %4")
                                                      .arg(a->left)
                                                      .arg(a->top)
                                                      .arg(b->left)
                                                      .arg(b->top)));
        }
    }
    for (const Box *b : window) {
        // The label itself and the line resting on it are left out; the line's place is checked
        // exactly below.
        QVERIFY(b == &c.winnerLabel || b == &c.congratulationLine || !overlap(c.winnerLabel, *b));
    }
    COMPARE_EXACT(bottom(e.prizeLine), c.congratulationLine.top);
    COMPARE_EXACT(bottom(c.congratulationLine), c.winnerLabel.top);

    // A label of its own height stays in the middle.
    MainControls plain;
    layOutMainWindow({0, W, H}, plain);
    const MainControls centred = plain;
    e = sizes;
    // The controls are passed in as well, so the label and its line are compared with the copy
    // taken before the call.
    layOutEvening(plain, top, e);
    QVERIFY(sameBox(plain.winnerLabel, centred.winnerLabel));
    QVERIFY(sameBox(plain.congratulationLine, centred.congratulationLine));
}

// No application object is created, which is enough because the tests only do arithmetic on
// structs. The moc include that follows is needed because the Q_OBJECT class is defined in this
// source file.
QTEST_APPLESS_MAIN(TestMainLayout)
#include "tst_main_layout.moc"
