// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_LISTED_DRAWS_H
#define TESTS_SUPPORT_LISTED_DRAWS_H

#include "record/draw_record.h"
#include "record/draw_seed.h"
#include "values/packed_texts.h"

#include <QStringList>

namespace testsupport {

// The names as the window's list holds them.
values::PackedTexts packed(const QStringList &names);

// A seed whose bytes are its number, padded: each test row its own, known one.
record::DrawSeed seedNumbered(int number);

// A names row as the window records a draw from these names, its list's
// fingerprint already taken.
record::DrawRow namesDraw(const record::DrawSeed &seed, const QStringList &names);

} // namespace testsupport

#endif
