// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/reading_order.h"

namespace values {

// Stops at the first strongly directional character; finding one is what counts, not which way it
// runs.
Qt::LayoutDirection readingOrderOf(const QString &text, Qt::LayoutDirection control)
{
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirL:
        case QChar::DirR:
        case QChar::DirAL:
            return control;
        default:
            break;
        }
    }
    // An empty text ends here too, as does "12-34".
    return Qt::LeftToRight;
}

} // namespace values
