// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/heard_value.h"

#include "values/shown_name.h"

namespace values {

// Walks the typed text one character at a time and builds the form that different typings of one
// value share, giving up at the first character that can't be seen.
std::optional<QString> heardValue(QStringView typed)
{
    QString heard;
    heard.reserve(typed.size());
    bool spaceBefore = false;
    for (qsizetype i = 0; i < typed.size(); ++i) {
        const QChar unit = typed[i];
        char32_t code = unit.unicode();
        qsizetype units = 1;
        if (unit.isHighSurrogate() && i + 1 < typed.size() && typed[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(unit, typed[i + 1]);
            units = 2;
        } else if (unit.isSurrogate()) {
            return std::nullopt;
        }
        // White space first: a tab is seen as a space, and heard as one.
        if (units == 1 && unit.isSpace()) {
            // The space is only noted here and written before the next visible character, so
            // spaces at either end never get in: "  7  5 " is heard as "7 5".
            spaceBefore = !heard.isEmpty();
            continue;
        }
        if (isHiddenMark(code)) {
            return std::nullopt;
        }
        if (spaceBefore) {
            heard += u' ';
            spaceBefore = false;
        }
        // U+0667 lies 7 after U+0660 and becomes "7".
        if (code >= 0x0660 && code <= 0x0669) {
            heard += QChar(u'0' + (code - 0x0660));
        } else if (code >= 0x06F0 && code <= 0x06F9) {
            heard += QChar(u'0' + (code - 0x06F0));
        } else {
            heard += typed.sliced(i, units);
        }
        // Steps over the second half of a pair.
        i += units - 1;
    }
    return heard;
}

} // namespace values
