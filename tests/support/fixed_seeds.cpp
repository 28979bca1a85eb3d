/*
 * Makes draws repeatable. The seeds are SHA-256 hashes of small integers, and the search functions
 * try 0, 1, 2 and so on until the record's own arithmetic gives the wanted outcome.
 */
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

QByteArray seedForIndex(quint64 count, quint64 index)
{
    for (int i = 0;; ++i) {
        const QByteArray seed = FixedSeeds::seedNumbered(i);
        if (record::winnerIndex(count, record::decidingValue(seed)) == index) {
            return seed;
        }
    }
}

QByteArray seedForNumber(double maximum, double n)
{
    // The doubles are compared exactly, so an n that the maximum cannot give would never end the
    // loop.
    for (int i = 0;; ++i) {
        const QByteArray seed = FixedSeeds::seedNumbered(i);
        if (record::numberFromDecidingValue(maximum, record::decidingValue(seed)) == n) {
            return seed;
        }
    }
}

QByteArray seedForFraction(double from, double below)
{
    for (int i = 0;; ++i) {
        const QByteArray seed = FixedSeeds::seedNumbered(i);
        const double r = record::decidingFraction(record::decidingValue(seed));
        if (r >= from && r < below) {
            return seed;
        }
    }
}

} // namespace testsupport
