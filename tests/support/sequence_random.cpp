// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/sequence_random.h"

#include <QtGlobal>

#include <utility>

namespace testsupport {

SequenceRandom::SequenceRandom(QList<double> values) : m_values(std::move(values))
{
    Q_ASSERT_X(!m_values.isEmpty(), "SequenceRandom", "needs at least one value");
}

void SequenceRandom::seedFromClock()
{
    // Seeding must not move the sequence: a test that counts on the first value getting the
    // first draw would otherwise depend on when the start-up window seeds.
    ++m_seeds;
}

double SequenceRandom::next()
{
    if (m_values.isEmpty())
        return 0.0;
    const double value = m_values.at(m_taken % m_values.size());
    ++m_taken;
    return value;
}

} // namespace testsupport
