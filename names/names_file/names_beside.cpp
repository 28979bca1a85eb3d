// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "names/names_file/names_beside.h"

#include "names/names_file/names_file.h"

#include <QFileInfo>

namespace names {

std::optional<values::PackedTexts> namesBeside(const QString &folder)
{
    const QString path = namesFilePath(folder);
    // The load gives an empty list for a missing file too, so only this check tells it from an
    // empty one.
    if (!QFileInfo::exists(path)) {
        return std::nullopt;
    }
    // A file removed since the check gives an empty list, not nullopt.
    return loadPackedNames(path);
}

} // namespace names
