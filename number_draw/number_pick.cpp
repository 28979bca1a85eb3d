/*
 * Makes one pick from one seed: the same k gives both the caption and the recorded row, so the two
 * cannot differ.
 */
#include "number_draw/number_pick.h"

#include "common/values.h"

#include <QDateTime>

namespace number_draw {

NumberPick pickNumber(const QString &maximumText, double maximum, common::DrawSeedSource &seeds)
{
    const common::DrawSeed seed = seeds.nextSeed();
    const quint64 k = common::decidingValue(seed.bytes);
    NumberPick pick;
    pick.caption = common::numberText(common::numberFromDecidingValue(maximum, k));
    // One leading space is left out of the record: " 7" is recorded as "7".
    const QString shown = pick.caption.startsWith(u' ') ? pick.caption.mid(1) : pick.caption;
    pick.record.row =
        common::numberRow(QDateTime::currentDateTime(), seed, k, maximumText, maximum, shown);
    return pick;
}

} // namespace number_draw
