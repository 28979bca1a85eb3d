// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_END_TO_END_MENU_ENTRY_H
#define TESTS_END_TO_END_MENU_ENTRY_H

#include <QString>
#include <QStringList>

namespace end_to_end {

// The value of a key of the [Desktop Entry] group, as a desktop reads it: a
// string value with its escapes undone.
QString entryValue(const QString &desktopFile, const QString &key);

// An Exec line split into the program and its arguments, as a desktop
// launcher does: double quotes group, a backslash escapes inside them, %%
// is a percent sign, and field codes such as %f stand for files that are
// not given here.
QStringList execArguments(const QString &exec);

} // namespace end_to_end

#endif
