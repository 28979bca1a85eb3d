// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_RECORD_FILE_H
#define TESTS_SUPPORT_RECORD_FILE_H

#include "record/draw_record.h"
#include "record/draw_verify.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace testsupport {

// A file's bytes as they are now; none when it cannot be read.
QByteArray fileBytes(const QString &path);

// The rows of the record in the file, as a reader of it finds them.
QList<record::DrawRow> recordRows(const QString &path);
// The same of a record's bytes.
QList<record::DrawRow> rowsOf(const QByteArray &bytes);

// Whether --verify's report says the words, on the line of the record given
// (in its English lines, "line N: ...") or anywhere.
bool saysOnLine(const record::VerifyReport &report, int line, const QString &words);
bool says(const record::VerifyReport &report, const QString &words);

} // namespace testsupport

#endif
