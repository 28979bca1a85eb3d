#ifndef NAME_DRAW_CAPTION_FIT_H
#define NAME_DRAW_CAPTION_FIT_H

#include <QFont>
#include <QStringList>

namespace name_draw {

// The faces installed here are wider than the classic ones the windows were
// drawn for. A text that would not fit its control in one line at the
// defined size gets the largest size, in half points, at which all of the
// texts do, so that nothing a person must read is cut; one that fits keeps
// its size. Never below the smallest readable size.
QFont fontToFit(const QFont &font, const QStringList &texts, double widthPixels);

inline constexpr double SmallestFittedPoints = 8.0;

} // namespace name_draw

#endif
