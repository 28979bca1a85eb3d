#ifndef BENCH_SUPPORT_NUMBERED_NAMES_H
#define BENCH_SUPPORT_NUMBERED_NAMES_H

#include "values/packed_texts.h"

namespace benchsupport {

// A long list of distinct Arabic names, as a big event's list reads.
inline values::PackedTexts numberedNames(int count)
{
    values::PackedTexts names;
    for (int i = 0; i < count; ++i) {
        names.append(QStringLiteral("مشترك رقم %1").arg(i + 1));
    }
    return names;
}

} // namespace benchsupport

#endif
