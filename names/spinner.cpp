// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/spinner.h"

namespace names {

// Looks up one step of a five-state cycle, driven by passing `next` back in. The state, not the
// glyph, carries the position: "-" leads to 4 from 3, but to 1 from 5.
std::optional<SpinnerRow> spinnerRow(qint16 state)
{
    switch (state) {
    case 1:
        return SpinnerRow{QStringLiteral("|"), 2};
    case 2:
        return SpinnerRow{QStringLiteral("/"), 3};
    case 3:
        return SpinnerRow{QStringLiteral("-"), 4};
    case 4:
        return SpinnerRow{QStringLiteral("\\"), 5};
    case 5:
        return SpinnerRow{QStringLiteral("-"), 1};
    default:
        return std::nullopt;
    }
}

} // namespace names
