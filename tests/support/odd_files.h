// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_ODD_FILES_H
#define TESTS_SUPPORT_ODD_FILES_H

#include <QString>

namespace testsupport {

// Puts something other than a plain file where a file is expected: "folder",
// "pipe" (a FIFO without a reader or writer) or "device" (a link to
// /dev/zero, which never ends). False when it could not be made.
bool makeOddFile(const QString &path, const QString &kind);

} // namespace testsupport

#endif
