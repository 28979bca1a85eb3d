// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_NUMBERED_NAMES_H
#define TESTS_SUPPORT_NUMBERED_NAMES_H

#include "values/packed_texts.h"

namespace testsupport {

// Arabic names that differ by their number, "اسم 0" up to count - 1, so that
// each place in a list reads as its own name.
values::PackedTexts numberedNames(int count);

// A full Arabic name of at least the given length, in whole words, as long
// names of people run.
QString fullArabicName(int length);

} // namespace testsupport

#endif
