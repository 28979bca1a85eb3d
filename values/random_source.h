// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_RANDOM_SOURCE_H
#define VALUES_RANDOM_SOURCE_H

#include <cstdint>
#include <random>

namespace values {

// Every draw in a program takes its numbers from one source, so that tests can hand the
// program a fixed sequence and know exactly which number or name comes up.
class RandomSource
{
public:
    virtual ~RandomSource() = default;

    // Called once per run by the start-up window, so that two runs never repeat a draw.
    virtual void seedFromClock() = 0;

    // Uniform in [0, 1) with 53 random bits. Fewer bits (a float has 24) would leave most
    // numbers above 16,777,216 unreachable and make picks among many names uneven.
    virtual double next() = 0;
};

class StdRandomSource final : public RandomSource
{
public:
    explicit StdRandomSource(std::uint64_t seed = 5489u);

    void seedFromClock() override;
    double next() override;

private:
    std::mt19937_64 m_engine;
};

} // namespace values

#endif // VALUES_RANDOM_SOURCE_H
