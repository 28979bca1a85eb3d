// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/random_source.h"

#include <array>
#include <chrono>

namespace values {

namespace {

void appendHalves(std::array<std::uint32_t, 8> &words, std::size_t at, std::uint64_t value)
{
    words[at] = static_cast<std::uint32_t>(value);
    words[at + 1] = static_cast<std::uint32_t>(value >> 32);
}

} // namespace

StdRandomSource::StdRandomSource(std::uint64_t seed) : m_engine(seed) {}

void StdRandomSource::seedFromClock()
{
    // The clocks alone would repeat when two programs start in the same tick, and
    // random_device alone may be a fixed sequence on some systems; together they do neither.
    std::array<std::uint32_t, 8> words{};
    const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto system = std::chrono::system_clock::now().time_since_epoch().count();
    appendHalves(words, 0, static_cast<std::uint64_t>(steady));
    appendHalves(words, 2, static_cast<std::uint64_t>(system));
    std::random_device device;
    for (std::size_t i = 4; i < words.size(); ++i)
        words[i] = device();
    std::seed_seq sequence(words.begin(), words.end());
    m_engine.seed(sequence);
}

double StdRandomSource::next()
{
    // The top 53 bits fill a double's mantissa exactly, so every value is equally likely
    // and 1.0 can never come out.
    return static_cast<double>(m_engine() >> 11) * 0x1.0p-53;
}

} // namespace values
