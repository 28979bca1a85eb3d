// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "tests/support/record_file.h"

#include <QFile>

#include <algorithm>

namespace testsupport {

// Reads records and reports back for checking. A record goes from file to bytes to parsed lines to
// rows, and the path version only adds the reading, so both give the same rows for the same bytes.
// An unreadable file looks just like an empty one.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QList<record::DrawRow> recordRows(const QString &path)
{
    return rowsOf(fileBytes(path));
}

QList<record::DrawRow> rowsOf(const QByteArray &bytes)
{
    QList<record::DrawRow> rows;
    for (const record::RecordLine &line : record::parseDrawRecord(bytes).rows) {
        rows.append(record::DrawRow::fromFields(line.fields));
    }
    return rows;
}

bool saysOnLine(const record::VerifyReport &report, int line, const QString &words)
{
    const QString start = QStringLiteral("line %1: ").arg(line);
    return std::any_of(report.lines.cbegin(), report.lines.cend(), [&](const QString &text) {
        return text.startsWith(start) && text.contains(words);
    });
}

bool says(const record::VerifyReport &report, const QString &words)
{
    return std::any_of(report.lines.cbegin(), report.lines.cend(),
                       [&](const QString &text) { return text.contains(words); });
}

} // namespace testsupport
