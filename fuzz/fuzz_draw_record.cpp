// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

// Feeds any bytes to the check of a draw record, as both programs run it: it
// must never crash, must read every row it reports back by a line of the
// input, and must read a row that it wrote itself whole again, of either
// width.
#include "record/draw_record.h"
#include "record/draw_verify.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // The first line of the input doubles as today's names file.
    values::PackedTexts names;
    for (const QByteArray &name : bytes.left(bytes.indexOf('\n')).split('|')) {
        names.append(QString::fromUtf8(name));
    }
    for (const char *program : {"names", "number"}) {
        const record::VerifyReport report =
            record::verifyDrawRecord(bytes, QString::fromLatin1(program), &names);
        if (report.lines.size() < 2 || report.failed < 0 || report.checked < 0) {
            std::abort();
        }
        record::verifyDrawRecord(bytes, QString::fromLatin1(program), nullptr);
    }

    const record::ParsedRecord record = record::parseDrawRecord(bytes);
    const qsizetype lines = bytes.count('\n') + 1;
    for (const record::RecordLine &row : record.rows) {
        if (row.line < 2 || row.line > lines) {
            std::abort();
        }
    }

    // Any text without a CR or a LF (a row is one line) as the fields of a
    // numbered row reads back exactly as written, the apostrophe that keeps
    // a spreadsheet from taking it for a formula taken off again; with one,
    // the row is not written at all.
    QStringList fields;
    for (const QByteArray &field : bytes.split(',')) {
        fields.append(QString::fromUtf8(field));
    }
    // So does a row of an evening's width, its five fields empty or not: a
    // row read from 22 fields is written in 22 again (a witnessed draw's
    // row after its commitment has the five empty).
    QStringList wide = fields;
    wide.resize(record::EveningColumns);
    fields.resize(record::DrawRecordColumns);
    const bool lineEnd = std::any_of(fields.cbegin(), fields.cend(), [](const QString &field) {
        return field.contains(u'\n') || field.contains(u'\r');
    });
    const std::optional<QByteArray> line = record::csvLine(fields);
    if (line.has_value() == lineEnd) {
        std::abort();
    }
    if (!line) {
        return 0;
    }
    const record::ParsedRecord again = record::parseDrawRecord(record::recordStart() + *line);
    if (!again.headerOk || again.rows.size() != 1 ||
        record::DrawRow::fromFields(again.rows[0].fields).fields() != fields) {
        std::abort();
    }
    const bool wideLineEnd = std::any_of(wide.cbegin(), wide.cend(), [](const QString &field) {
        return field.contains(u'\n') || field.contains(u'\r');
    });
    const std::optional<QByteArray> wideLine = record::csvLine(wide);
    if (wideLine.has_value() == wideLineEnd) {
        std::abort();
    }
    if (!wideLine) {
        return 0;
    }
    const record::ParsedRecord wider =
        record::parseDrawRecord(record::recordStart(true) + *wideLine);
    if (!wider.headerOk || wider.rows.size() != 1 ||
        record::DrawRow::fromFields(wider.rows[0].fields).fields() != wide) {
        std::abort();
    }
    return 0;
}
