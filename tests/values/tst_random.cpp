// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/sequence_random.h"
#include "values/random_source.h"
#include "values/values.h"

#include <QList>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <vector>

using values::StdRandomSource;

namespace {

// Checks how random numbers turn into picks, and the sources that supply them. pickFromCount is
// fed an even grid and then a million numbers from StdRandomSource, with the hits counted for each
// index; the remaining tests read the sources directly for range, seeding, fineness and the
// cycling of SequenceRandom. firstValues draws from wherever the source stands and leaves it
// advanced, so a sequence can only be repeated from a new or newly seeded source.
QList<double> firstValues(values::RandomSource &source, int count)
{
    QList<double> values;
    for (int i = 0; i < count; ++i)
        values.append(source.next());
    return values;
}

} // namespace

class TestRandom : public QObject
{
    Q_OBJECT

private slots:
    void everyIndexGetsItsShare_data();
    void everyIndexGetsItsShare();
    void picksLookUniform_data();
    void picksLookUniform();
    void nextStaysBelowOne();
    void seedsGiveTheirOwnSequences();
    void clockSeedsDiffer();
    void valuesCarryMoreThanFloatBits_data();
    void valuesCarryMoreThanFloatBits();
    void sequenceRandomCyclesAndCounts();
};

void TestRandom::everyIndexGetsItsShare_data()
{
    QTest::addColumn<int>("count");

    // 1 and 2 divide the grid of 4096 evenly; the others leave a remainder, which is 96 for 1000.
    for (int count : {1, 2, 3, 7, 10, 1000})
        QTest::addRow("%d", count) << count;
}

// Every r on a grid of 2^12 equally spaced values is fed in: a fair pick gives each index the
// same number of them, up to one for the remainder.
void TestRandom::everyIndexGetsItsShare()
{
    QFETCH(int, count);
    constexpr int bits = 12;
    constexpr int gridSize = 1 << bits;
    // Picks count from 1, so slot 0 is there only to let the pick serve as the index.
    std::vector<int> hits(static_cast<std::size_t>(count) + 1, 0);
    for (int k = 0; k < gridSize; ++k) {
        // Exactly k / 4096, from 0 up to 4095 / 4096, so 1 itself is never fed in.
        const double pick = values::pickFromCount(count, std::ldexp(double(k), -bits));
        // Has to come before the pick is used as an index, since a value out of range would write
        // outside the vector.
        QVERIFY2(pick >= 1 && pick <= count && pick == std::floor(pick),
                 qPrintable(QStringLiteral("k=%1 gave %2").arg(k).arg(pick)));
        ++hits[static_cast<std::size_t>(pick)];
    }
    // For 10 indexes this gives 409, and most is 410 because 4096 leaves 6 over; for 2 both are
    // 2048.
    const int fewest = gridSize / count;
    const int most = fewest + (gridSize % count == 0 ? 0 : 1);
    for (int index = 1; index <= count; ++index) {
        const int got = hits[static_cast<std::size_t>(index)];
        QVERIFY2(got == fewest || got == most,
                 qPrintable(QStringLiteral("index %1 got %2").arg(index).arg(got)));
    }
}

void TestRandom::picksLookUniform_data()
{
    QTest::addColumn<int>("count");

    // Even the largest count leaves about 30 expected hits for each index, enough for the
    // chi-square sum to mean something.
    for (int count : {7, 1000, 32767})
        QTest::addRow("%d", count) << count;
}

void TestRandom::picksLookUniform()
{
    QFETCH(int, count);
    constexpr int picks = 1'000'000;
    // A fixed seed for each count, so a row gives the same result on every run.
    StdRandomSource source(20240611u + static_cast<unsigned>(count));
    std::vector<int> hits(static_cast<std::size_t>(count) + 1, 0);
    for (int i = 0; i < picks; ++i)
        ++hits[static_cast<std::size_t>(values::pickFromCount(count, source.next()))];

    QCOMPARE(hits[0], 0);
    const double expected = double(picks) / count;
    double chiSquare = 0.0;
    for (int index = 1; index <= count; ++index) {
        const double difference = hits[static_cast<std::size_t>(index)] - expected;
        chiSquare += difference * difference / expected;
    }
    // Six standard deviations above the mean of the chi-square distribution: a fair source
    // practically never gets there, an uneven one goes far beyond it.
    const double freedom = count - 1;
    // The distribution has mean freedom and variance twice that. For 7 indexes the limit is 6 + 6
    // * sqrt(12), about 26.8; for 1000 it is about 1267.
    const double limit = freedom + 6.0 * std::sqrt(2.0 * freedom);
    QVERIFY2(chiSquare < limit,
             qPrintable(QStringLiteral("chi-square %1, limit %2").arg(chiSquare).arg(limit)));
}

void TestRandom::nextStaysBelowOne()
{
    StdRandomSource source(7u);
    // Both start at the wrong end, so the first number drawn replaces them.
    double smallest = 1.0;
    double largest = 0.0;
    for (int i = 0; i < 1'000'000; ++i) {
        const double r = source.next();
        // Seventeen digits tell any two doubles apart, so a number just below 1 isn't printed as
        // 1.
        QVERIFY2(r >= 0.0 && r < 1.0, qPrintable(QString::number(r, 'g', 17)));
        smallest = std::min(smallest, r);
        largest = std::max(largest, r);
    }
    // The values also spread over the whole interval rather than a corner of it.
    QVERIFY(smallest < 1e-5);
    QVERIFY(largest > 1.0 - 1e-5);
}

void TestRandom::seedsGiveTheirOwnSequences()
{
    StdRandomSource first(1u);
    StdRandomSource second(2u);
    const QList<double> fromFirst = firstValues(first, 16);
    QVERIFY(fromFirst != firstValues(second, 16));

    // A new source is needed here, as the first one has already moved on by 16 numbers.
    StdRandomSource again(1u);
    QCOMPARE(firstValues(again, 16), fromFirst);
}

void TestRandom::clockSeedsDiffer()
{
    StdRandomSource source;
    source.seedFromClock();
    const QList<double> first = firstValues(source, 16);
    // Seeded again at once, so two seedings very close together must still give different
    // sequences.
    source.seedFromClock();
    const QList<double> second = firstValues(source, 16);
    QVERIFY(first != second);

    StdRandomSource unseeded;
    QVERIFY(first != firstValues(unseeded, 16));
}

void TestRandom::valuesCarryMoreThanFloatBits_data()
{
    QTest::addColumn<int>("bits");

    QTest::newRow("float mantissa") << 24;
    QTest::newRow("32 bits") << 32;
    QTest::newRow("all but the last bit") << 52;
}

void TestRandom::valuesCarryMoreThanFloatBits()
{
    QFETCH(int, bits);
    StdRandomSource source(99u);
    bool finer = false;
    for (int i = 0; i < 1000 && !finer; ++i) {
        // Scaling by a power of two is exact, so a fraction survives only if the number has bits
        // below that place. With 24 bits, 0.5 + 2^-30 becomes 8388608.015625, while a number with
        // just 24 binary places becomes whole.
        const double scaled = std::ldexp(source.next(), bits);
        finer = scaled != std::floor(scaled);
    }
    QVERIFY(finer);
}

void TestRandom::sequenceRandomCyclesAndCounts()
{
    testsupport::SequenceRandom source({0.25, 0.5, 0.75});
    // Seeding is only counted: the values below still start from the first one given.
    source.seedFromClock();
    QCOMPARE(source.seeds(), 1);
    // Seven draws from three values go round twice and begin a third time.
    QCOMPARE(firstValues(source, 7), QList<double>({0.25, 0.5, 0.75, 0.25, 0.5, 0.75, 0.25}));
    QCOMPARE(source.taken(), 7);
    QCOMPARE(source.seeds(), 1);
}

QTEST_APPLESS_MAIN(TestRandom)
#include "tst_random.moc"
