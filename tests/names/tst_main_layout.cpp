// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/main_layout.h"

#include <QTest>

using namespace names;

namespace {

double bottom(const Box &b)
{
    return double(b.top) + b.height;
}

double right(const Box &b)
{
    return double(b.left) + b.width;
}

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

class TestMainLayout : public QObject
{
    Q_OBJECT

private slots:
    void rulesPlaceTheControls_data();
    void rulesPlaceTheControls();
    void sizesOtherThanTheListsStayAsDefined();
    void runningTwiceGivesTheSamePlaces();
};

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
    QTest::newRow("even W - 6405 and H - 1185: whole")
        << 0.0f << 10001.0f << 5001.0f << 1798.0 << 1908.0 << 2751.0;
    QTest::newRow("negative Left")
        << -60.0f << 28920.0f << 16320.0f << 11257.5 << 7567.5 << 14070.0;
    QTest::newRow("Left far off screen")
        << -40000.0f << 12000.0f << 9000.0f << 2797.5 << 3907.5 << 6750.0;
    QTest::newRow("exactly 2250 high") << 300.0f << 9000.0f << 2250.0f << 1297.5 << 532.5 << 0.0;
    QTest::newRow("lower than 2250") << 300.0f << 9000.0f << 1500.0f << 1297.5 << 157.5 << 0.0;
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
    const MainControls before;
    MainControls c = before;
    layOutMainWindow({-8, 20490, 11520}, c);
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

QTEST_APPLESS_MAIN(TestMainLayout)
#include "tst_main_layout.moc"
