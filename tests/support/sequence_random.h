// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_SEQUENCE_RANDOM_H
#define TESTS_SUPPORT_SEQUENCE_RANDOM_H

#include "values/random_source.h"

#include <QList>

namespace testsupport {

// Hands out the given values in order and starts again after the last, so a test decides
// which number or name every draw comes up with.
class SequenceRandom final : public values::RandomSource
{
public:
    explicit SequenceRandom(QList<double> values);

    void seedFromClock() override;
    double next() override;

    int taken() const { return m_taken; }
    int seeds() const { return m_seeds; }

private:
    QList<double> m_values;
    int m_taken = 0;
    int m_seeds = 0;
};

} // namespace testsupport

#endif // TESTS_SUPPORT_SEQUENCE_RANDOM_H
