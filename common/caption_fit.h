#ifndef COMMON_CAPTION_FIT_H
#define COMMON_CAPTION_FIT_H

#include <QFont>
#include <QStringList>

#include <limits>

namespace common {

// The faces installed here are wider than the classic ones the windows were
// drawn for. A text that would not fit its control in one line at the
// defined size gets the largest size, in half points, at which all of the
// texts do, so that nothing a person must read is cut; one that fits keeps
// its size; so does one whose line is too tall for its control's height.
// Never below the smallest readable size.
QFont fontToFit(const QFont &font, const QStringList &texts, double widthPixels,
                double heightPixels = std::numeric_limits<double>::infinity());

inline constexpr double SmallestFittedPoints = 8.0;

} // namespace common

#endif
