// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_FIXED_SEEDS_H
#define TESTS_SUPPORT_FIXED_SEEDS_H

#include "record/draw_seed.h"

#include <QByteArray>
#include <QList>

namespace testsupport {

// Hands out the given draw seeds in order and starts again after the last, so
// that a test knows which seed decides every draw.
class FixedSeeds final : public record::DrawSeedSource
{
public:
    explicit FixedSeeds(QList<QByteArray> seeds = {seedNumbered(0)});

    void setSeeds(QList<QByteArray> seeds);
    record::DrawSeed nextSeed() override;
    int taken() const { return m_taken; }

    // 32 bytes that differ for every number.
    static QByteArray seedNumbered(int number);

private:
    QList<QByteArray> m_seeds;
    int m_taken = 0;
};

// Each search ends the test with a message, rather than going on for ever,
// when none of the first million numbered seeds gives what it wants.
// The first numbered seed whose deciding value picks the given index out of count.
QByteArray seedForIndex(quint64 count, quint64 index);
// The first numbered seed whose deciding value gives the number n for the maximum m.
QByteArray seedForNumber(double maximum, double n);
// The first numbered seed whose r = k / 2^53 lies in [from, below).
QByteArray seedForFraction(double from, double below);

} // namespace testsupport

#endif
