/*
 * Draws one winner: a fresh seed yields a deciding value, which together with the count fixes the
 * index.
 */
#include "name_draw/winner_pick.h"

#include "common/list_box.h"
#include "common/list_model.h"

#include <QDateTime>

namespace name_draw {

WinnerPick pickWinner(const common::ListBox &names, common::DrawSeedSource &seeds)
{
    WinnerPick pick;
    const qsizetype count = names.count();
    // An empty list returns before nextSeed(), so no seed is spent; index stays 0 and means
    // nothing without a record.
    if (count == 0) {
        return pick;
    }
    const common::DrawSeed seed = seeds.nextSeed();
    const quint64 k = common::decidingValue(seed.bytes);
    pick.index = qsizetype(common::winnerIndex(quint64(count), k));
    pick.record = common::PendingDraw{common::namesRow(QDateTime::currentDateTime(), seed, k, count,
                                                       pick.index, names.item(pick.index)),
                                      names.model()->items()};
    return pick;
}

} // namespace name_draw
