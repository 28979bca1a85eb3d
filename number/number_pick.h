// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NUMBER_NUMBER_PICK_H
#define NUMBER_NUMBER_PICK_H

#include "record/draw_recorder.h"

#include <QString>

namespace record {
class DrawSeedSource;
}

namespace number {

struct NumberPick
{
    QString caption; // the number text as the window shows it
    record::PendingDraw record;
};

// The number that stays on show, for the maximum read from the box's text as
// it reads now, decided by a fresh draw seed.
NumberPick pickNumber(const QString &maximumText, double maximum, record::DrawSeedSource &seeds);

} // namespace number

#endif
