// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef NAMES_NAMES_FILE_LIST_COUNTS_H
#define NAMES_NAMES_FILE_LIST_COUNTS_H

#include "values/packed_texts.h"

#include <QStringList>

namespace names {

// What an organiser would not want in a list, counted: the entries that show
// nothing (empty, or blanks alone: a blank line of a copied page) and the
// names listed more than once (a spreadsheet's header line pasted twice), each
// such name counted once however often it comes, the blanks at its ends left
// out.
struct ListCounts
{
    qsizetype emptyEntries = 0;
    qsizetype repeatedNames = 0;
    // The first of the repeated names, in the order of their second entry.
    QStringList someRepeated;

    bool isEmpty() const { return emptyEntries == 0 && repeatedNames == 0; }
};

// Looks at each name's bytes, not its text: a list of ten million names costs
// two passes over them and eight bytes a name while it is counted.
ListCounts countEmptyAndRepeated(const values::PackedTexts &names, int most = 5);

} // namespace names

#endif
