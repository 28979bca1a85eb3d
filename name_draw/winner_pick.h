#ifndef NAME_DRAW_WINNER_PICK_H
#define NAME_DRAW_WINNER_PICK_H

#include "common/draw_recorder.h"

#include <QtGlobal>

#include <optional>

namespace common {
class DrawSeedSource;
class ListBox;
} // namespace common

namespace name_draw {

struct WinnerPick
{
    qsizetype index = 0;
    // The draw's row for the record; none for an empty list, which has no winner.
    std::optional<common::PendingDraw> record;
};

// The winner of a draw from the list as it stands, decided by a fresh draw seed.
WinnerPick pickWinner(const common::ListBox &names, common::DrawSeedSource &seeds);

} // namespace name_draw

#endif
