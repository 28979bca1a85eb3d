// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/colours.h"

#include <QTest>

#include <limits>
#include <stdexcept>

// Checks that paletteColour gives a fixed colour for each index from 0 to 15 and throws
// std::out_of_range for an index on either side. Each test runs once for every row of its _data
// slot. Only numbers are compared, so no application object is needed.
class TestColours : public QObject
{
    Q_OBJECT

private slots:
    void paletteColour_data();
    void paletteColour();
    void paletteColourOutOfRange_data();
    void paletteColourOutOfRange();
};

void TestColours::paletteColour_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("colour");

    QTest::newRow("black") << 0 << 0x000000u;
    // The colours hold blue in the high byte and red in the low one: dark blue is 0x800000 and
    // dark red, at index 4, is 0x000080.
    QTest::newRow("dark blue") << 1 << 0x800000u;
    QTest::newRow("dark green") << 2 << 0x008000u;
    QTest::newRow("dark cyan") << 3 << 0x808000u;
    QTest::newRow("dark red") << 4 << 0x000080u;
    QTest::newRow("dark magenta") << 5 << 0x800080u;
    QTest::newRow("dark yellow") << 6 << 0x008080u;
    QTest::newRow("light grey") << 7 << 0xC0C0C0u;
    QTest::newRow("dark grey") << 8 << 0x808080u;
    QTest::newRow("blue") << 9 << 0xFF0000u;
    QTest::newRow("green") << 10 << 0x00FF00u;
    QTest::newRow("cyan") << 11 << 0xFFFF00u;
    QTest::newRow("red") << 12 << 0x0000FFu;
    QTest::newRow("magenta") << 13 << 0xFF00FFu;
    QTest::newRow("yellow") << 14 << 0x00FFFFu;
    QTest::newRow("white") << 15 << 0xFFFFFFu;
}

void TestColours::paletteColour()
{
    QFETCH(int, index);
    QFETCH(quint32, colour);
    QCOMPARE(toolkit::paletteColour(index), colour);
}

void TestColours::paletteColourOutOfRange_data()
{
    QTest::addColumn<int>("index");

    // The first two lie just outside the range; the extremes would expose an index that is cut
    // down or wrapped before it is checked.
    QTest::newRow("-1") << -1;
    QTest::newRow("16") << 16;
    QTest::newRow("smallest int") << std::numeric_limits<int>::min();
    QTest::newRow("largest int") << std::numeric_limits<int>::max();
}

void TestColours::paletteColourOutOfRange()
{
    QFETCH(int, index);
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, toolkit::paletteColour(index));
}

QTEST_APPLESS_MAIN(TestColours)
#include "tst_colours.moc"
