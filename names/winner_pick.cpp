// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/winner_pick.h"

#include "toolkit/list/list_box.h"
#include "toolkit/list/list_model.h"

#include <QDateTime>

namespace names {

WinnerPick pickWinner(const toolkit::ListBox &names, record::DrawSeedSource &seeds)
{
    WinnerPick pick;
    const qsizetype count = names.count();
    if (count == 0) {
        return pick;
    }
    // A seed from a public text binds the list as it stands.
    const record::DrawSeed seed = seeds.nextNamesSeed(names.model()->items(), count);
    const quint64 k = record::decidingValue(seed.bytes);
    pick.index = qsizetype(record::winnerIndex(quint64(count), k));
    // The name goes into the row from the list itself, when it is written.
    pick.record = record::PendingDraw{
        record::namesRow(QDateTime::currentDateTime(), seed, k, count, pick.index, QString()),
        names.model()->items()};
    return pick;
}

} // namespace names
