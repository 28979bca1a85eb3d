// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_CHAINED_RECORD_H
#define TESTS_SUPPORT_CHAINED_RECORD_H

#include "record/draw_record.h"
#include "record/record_append.h"

#include <QByteArray>
#include <QList>

namespace testsupport {

// A record of the rows as the programs write it: numbered from 1 and chained.
inline QByteArray chainedRecord(QList<record::DrawRow> rows)
{
    record::RecordTail tail = record::RecordTail::ofNewRecord();
    QByteArray bytes = record::recordStart();
    for (record::DrawRow &row : rows) {
        bytes += tail.chain(row);
    }
    return bytes;
}

} // namespace testsupport

#endif
