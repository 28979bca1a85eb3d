// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/number/number_window_parts.h"

#include <utility>

namespace testsupport {

NumberWindowParts::NumberWindowParts(QList<double> randoms) : random(std::move(randoms)) {}

number::NumberWindowServices NumberWindowParts::services(number::EventPump pump)
{
    // A witnessed window takes its seeds where its line's commitment comes from.
    record::DrawSeedSource &drawSeeds =
        witnessed ? static_cast<record::DrawSeedSource &>(*witnessed) : seeds;
    return {random, messages, drawSeeds, recorder, std::move(pump), witnessed};
}

} // namespace testsupport
