// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_LOOK_ALIKES_H
#define NAMES_NAMES_FILE_LOOK_ALIKES_H

#include "values/packed_texts.h"

#include <QList>
#include <QString>

#include <utility>

namespace names {

// Names of the list that look like another of its names once their hidden
// marks (direction controls, invisible joiners and every other character that
// a screen shows as nothing) are left out: pairs of the
// name with marks and the one it looks like, in list order, at most `most`.
// A list without hidden marks costs one look at each name.
QList<std::pair<QString, QString>> findLookAlikes(const values::PackedTexts &names, int most = 5);

} // namespace names

#endif
