// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_HEARD_VALUE_H
#define VALUES_HEARD_VALUE_H

#include <QString>
#include <QStringView>

#include <optional>

namespace values {

// The hall's value as it is heard, not as it happens to be typed: the digits
// of the Arabic scripts (U+0660-0669, U+06F0-06F9) are the same digits as
// 0-9, a run of white space is one space, and the spaces at either end are
// dropped. Nothing when the text holds a character that cannot be seen (a
// hidden mark, as isHiddenMark tells them, or half of a surrogate pair): two
// values that look the same would give two seeds. Empty when nothing is left.
std::optional<QString> heardValue(QStringView typed);

} // namespace values

#endif
