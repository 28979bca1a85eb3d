// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_LIST_ROWS_VIEW_ACCESSIBLE_H
#define TOOLKIT_LIST_ROWS_VIEW_ACCESSIBLE_H

#include <QtGlobal>

class QAccessibleInterface;

namespace toolkit {

class RowsView;

// What a screen reader sees of a rows view: a list whose items are its rows,
// each with its text, its place and, for the current row, the selected state.
// An item is made only when a reader asks for it, so that a list of a million
// names costs nothing more at start than one of ten.
// Installed once, when the first rows view is made.
void installRowsViewAccessible();

// Tell a reader that names were added at the end, that the current row
// moved, or that rows took or lost a mark (and so a new name). All cost
// nothing while no reader is listening.
void notifyRowsAdded(RowsView &view, qsizetype first, qsizetype last);
void notifyRowsRenamed(RowsView &view, qsizetype first, qsizetype last);
void notifyCurrentRowMoved(RowsView &view, qsizetype from, qsizetype to);

} // namespace toolkit

#endif
