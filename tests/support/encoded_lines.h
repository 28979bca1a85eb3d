// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_ENCODED_LINES_H
#define TESTS_SUPPORT_ENCODED_LINES_H

#include <QByteArray>
#include <QStringList>

namespace testsupport {

// The names as a file holds them: each followed by CR LF, in the encoding
// (a name Qt knows: "windows-1256", "UTF-8", "UTF-16LE"...), without a byte
// order mark.
QByteArray encodedLines(const QStringList &names, const char *encoding);

} // namespace testsupport

#endif
