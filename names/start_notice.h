// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_START_NOTICE_H
#define NAMES_START_NOTICE_H

#include "values/packed_texts.h"

#include <QString>

namespace names {

// What the operator is told once at start about a list that holds what an
// organiser would not want: empty entries, names listed more than once and
// names that look like others but for hidden marks. Empty for a list that
// holds none of them.
QString startNotice(const values::PackedTexts &names);

} // namespace names

#endif
