// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_SPINNER_H
#define NAMES_SPINNER_H

#include <QString>
#include <QtGlobal>

#include <optional>

namespace names {

struct SpinnerRow
{
    QString glyph;
    qint16 next = 1;
};

// The spinner's row for a state: the glyph it shows, then the state it moves on to. One turn
// is "|", "/", "-", "\", "-" (the fifth glyph repeats the third). No row for a state outside
// 1..5.
std::optional<SpinnerRow> spinnerRow(qint16 state);

} // namespace names

#endif
