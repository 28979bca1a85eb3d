// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_NAMES_BESIDE_H
#define NAMES_NAMES_FILE_NAMES_BESIDE_H

#include "values/packed_texts.h"

#include <QString>

#include <optional>

namespace names {

// The entries of names.txt in folder, where there is one: what --verify of
// either program holds a record's names rows against. None when there is no
// names file (a file that cannot be read gives what could be read).
std::optional<values::PackedTexts> namesBeside(const QString &folder);

} // namespace names

#endif
