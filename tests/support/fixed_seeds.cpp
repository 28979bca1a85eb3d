// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/fixed_seeds.h"

#include <QCryptographicHash>

#include <utility>

namespace testsupport {

FixedSeeds::FixedSeeds(QList<QByteArray> seeds) : m_seeds(std::move(seeds)) {}

void FixedSeeds::setSeeds(QList<QByteArray> seeds)
{
    m_seeds = std::move(seeds);
}

record::DrawSeed FixedSeeds::nextSeed()
{
    record::DrawSeed seed;
    // With two seeds, draws 0, 1, 2 take seeds 0, 1, 0. The list must not be empty, and setSeeds
    // leaves the count running.
    seed.bytes = m_seeds.at(m_taken % m_seeds.size());
    ++m_taken;
    return seed;
}

QByteArray FixedSeeds::seedNumbered(int number)
{
    return QCryptographicHash::hash(QByteArray::number(number), QCryptographicHash::Sha256);
}

namespace {

// Many times the numbered seeds that any draw the tests want comes after (the
// rarest, r of 0.99999 or more, after about 56,000). A search that goes this
// far is looking for what no seed gives, because the way a seed decides a
// draw has gone wrong: it ends the test there and says so, instead of
// searching until the test's time is up.
constexpr int MostSeedsSearched = 1'000'000;

template <class Gives> QByteArray firstSeedThat(Gives gives, const QByteArray &wanted)
{
    for (int i = 0; i < MostSeedsSearched; ++i) {
        const QByteArray seed = FixedSeeds::seedNumbered(i);
        if (gives(record::decidingValue(seed))) {
            return seed;
        }
    }
    qFatal("none of the first %d numbered seeds gives %s: a seed no longer decides the draw "
           "as it should",
           MostSeedsSearched, wanted.constData());
}

} // namespace

QByteArray seedForIndex(quint64 count, quint64 index)
{
    return firstSeedThat([&](quint64 k) { return record::winnerIndex(count, k) == index; },
                         "index " + QByteArray::number(index) + " out of " +
                             QByteArray::number(count));
}

QByteArray seedForNumber(double maximum, double n)
{
    return firstSeedThat(
        [&](quint64 k) { return record::numberFromDecidingValue(maximum, k) == n; },
        "the number " + QByteArray::number(n) + " for the maximum " + QByteArray::number(maximum));
}

QByteArray seedForFraction(double from, double below)
{
    return firstSeedThat(
        [&](quint64 k) {
            const double r = record::decidingFraction(k);
            return r >= from && r < below;
        },
        "r in [" + QByteArray::number(from) + ", " + QByteArray::number(below) + ")");
}

} // namespace testsupport
