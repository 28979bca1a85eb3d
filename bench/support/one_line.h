// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef BENCH_SUPPORT_ONE_LINE_H
#define BENCH_SUPPORT_ONE_LINE_H

#include <QByteArray>
#include <QString>

namespace benchsupport {

// A names file of one name: `size` bytes of the unit again and again (cut
// where the size ends), then CR LF. Written a piece at a time: the programs
// started from here inherit this process's peak memory in theirs.
bool writeOneLine(const QString &path, const QByteArray &unit, qint64 size);

} // namespace benchsupport

#endif
