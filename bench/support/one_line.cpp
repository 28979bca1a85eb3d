// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "bench/support/one_line.h"

#include <QFile>

#include <algorithm>

namespace benchsupport {

// Builds one block of repeated units, at least 1 MiB, and writes it until the size is reached.
bool writeOneLine(const QString &path, const QByteArray &unit, qint64 size)
{
    QByteArray piece;
    // The unit must not be empty; whole units let the pattern run on unbroken from block to block.
    while (piece.size() < (1 << 20)) {
        piece += unit;
    }
    QFile file(path);
    bool ok = file.open(QIODevice::WriteOnly);
    for (qint64 left = size; ok && left > 0; left -= piece.size()) {
        const QByteArray bytes = piece.first(qsizetype(std::min<qint64>(left, piece.size())));
        ok = file.write(bytes) == bytes.size();
    }
    return ok && file.write("\r\n") == 2;
}

} // namespace benchsupport
