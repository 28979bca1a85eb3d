// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/listed_draws.h"

#include <QDateTime>

namespace testsupport {

// Builds names rows without a window. The seed's bytes give the deciding value, that value and the
// count give the index, and the index gives the name.
values::PackedTexts packed(const QStringList &names)
{
    values::PackedTexts texts;
    for (const QString &name : names) {
        texts.append(name);
    }
    return texts;
}

record::DrawSeed seedNumbered(int number)
{
    record::DrawSeed seed;
    // Number 7 becomes "7" and then dots up to DrawSeedBytes.
    seed.bytes = QByteArray::number(number).leftJustified(record::DrawSeedBytes, '.');
    return seed;
}

record::DrawRow namesDraw(const record::DrawSeed &seed, const QStringList &names)
{
    const quint64 k = record::decidingValue(seed.bytes);
    // names must not be empty, as at() below needs a valid index.
    const auto index = qsizetype(record::winnerIndex(quint64(names.size()), k));
    record::DrawRow row = record::namesRow(QDateTime::currentDateTime(), seed, k, names.size(),
                                           index, names.at(index));
    row.listSha256 = record::listFingerprint(packed(names), names.size());
    return row;
}

} // namespace testsupport
