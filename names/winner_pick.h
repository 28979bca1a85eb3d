// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_WINNER_PICK_H
#define NAMES_WINNER_PICK_H

#include "record/draw_recorder.h"

#include <QtGlobal>

#include <optional>

namespace record {
class DrawSeedSource;
} // namespace record

namespace toolkit {
class ListBox;
} // namespace toolkit

namespace names {

struct WinnerPick
{
    qsizetype index = 0;
    // The draw's row for the record; none for an empty list, which has no winner.
    std::optional<record::PendingDraw> record;
};

// The winner of a draw from the list as it stands, decided by a fresh draw seed.
WinnerPick pickWinner(const toolkit::ListBox &names, record::DrawSeedSource &seeds);

} // namespace names

#endif
