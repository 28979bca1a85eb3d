#ifndef NUMBER_DRAW_NUMBER_PICK_H
#define NUMBER_DRAW_NUMBER_PICK_H

#include "common/draw_recorder.h"

#include <QString>

namespace common {
class DrawSeedSource;
}

namespace number_draw {

struct NumberPick
{
    QString caption; // the number text as the window shows it
    common::PendingDraw record;
};

// The number that stays on show, for the maximum read from the box's text as
// it reads now, decided by a fresh draw seed.
NumberPick pickNumber(const QString &maximumText, double maximum, common::DrawSeedSource &seeds);

} // namespace number_draw

#endif
