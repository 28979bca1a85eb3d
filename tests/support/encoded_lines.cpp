// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/encoded_lines.h"

#include <QStringEncoder>

namespace testsupport {

// Adds CR LF before encoding, so that in UTF-16LE the line end also takes two bytes a character;
// no names give no bytes.
QByteArray encodedLines(const QStringList &names, const char *encoding)
{
    QStringEncoder encoder(encoding);
    QByteArray bytes;
    for (const QString &name : names) {
        bytes += encoder.encode(name + QStringLiteral("\r\n"));
    }
    return bytes;
}

} // namespace testsupport
