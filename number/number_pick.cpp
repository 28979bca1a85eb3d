// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "number/number_pick.h"

#include "values/values.h"

#include <QDateTime>

namespace number {

// One seed gives one deciding value, and both the caption and the record's row come from it, so
// the two agree.
NumberPick pickNumber(const QString &maximumText, double maximum, record::DrawSeedSource &seeds)
{
    const record::DrawSeed seed = seeds.nextSeed();
    const quint64 k = record::decidingValue(seed.bytes);
    NumberPick pick;
    pick.caption = values::numberText(record::numberFromDecidingValue(maximum, k));
    // The caption keeps its leading space; the row gets the text without it, " 7" as "7".
    const QString shown = pick.caption.startsWith(u' ') ? pick.caption.mid(1) : pick.caption;
    pick.record.row =
        record::numberRow(QDateTime::currentDateTime(), seed, k, maximumText, maximum, shown);
    return pick;
}

} // namespace number
