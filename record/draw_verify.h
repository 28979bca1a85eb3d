// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_DRAW_VERIFY_H
#define RECORD_DRAW_VERIFY_H

#include "values/packed_texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace record {

class RecordReader;

// The entries of the names file in a folder, when there is one.
using NamesLoader = std::function<std::optional<values::PackedTexts>(const QString &folder)>;

// The statuses of a check, as --verify ends with them.
inline constexpr int RecordHolds = 0;
inline constexpr int RecordDoesNotHold = 1;
inline constexpr int RecordNotFullyChecked = 2;

// What a check of a record found. Each finding is told in two lines (Arabic,
// then English) as it is found, and a last pair sums it up.
struct VerifyReport
{
    QStringList lines; // filled only by the check of bytes in memory
    int checked = 0;   // draws of the program (an evening's opening and absent rows are none)
    int failed = 0;    // rows of the program whose result does not follow, or that cannot be read
    int breaks = 0;    // places where the numbering or the chain breaks
    int incomplete = 0;
    quint64 lost = 0;      // draws whose numbers no row holds, in a whole chain
    int listChanged = 0;   // names rows whose list no longer has its fingerprint
    int listUnchecked = 0; // names rows with no names file to compare with
    int unchecked = 0;     // rows of a kind the check does not know
    int abandoned = 0;     // commitments that neither a draw nor a withdrawal followed
    int notes = 0;         // things told that contradict nothing: a seed again, a time going back
    quint64 headDraw = 0;  // the last line's draw number
    QByteArray headSha256; // and the hash of its bytes, which the next row chains to
    bool readFailed = false;

    // 0: every row holds, the numbers and the chain are whole; 1: something
    // contradicts the record; 2: nothing does, but something was not checked.
    int status() const;
    bool holds() const { return status() == RecordHolds; }
};

// Checks the record, line by line as the reader gives them, for the rows of
// program ("names" or "number") and the numbering and chain of every row.
// names: today's entries of the names file, for the list fingerprints; null
// when there is no names file to compare with. Never throws, whatever the bytes.
VerifyReport verifyDrawRecord(RecordReader &reader, const QString &program,
                              const values::PackedTexts *names,
                              const std::function<void(const QString &)> &tell);
// The same for a record in memory, its lines kept in the report.
VerifyReport verifyDrawRecord(QByteArrayView bytes, const QString &program,
                              const values::PackedTexts *names);

// The --verify mode of either program: reads the file (a plain file only),
// prints the findings on standard output as it goes and gives the status; 1,
// with a line on standard error, when the report could not be written whole.
// loadNames gives the entries of the names file beside the record, if any.
int runVerify(const QString &program, const QString &recordFile, const NamesLoader &loadNames = {});

} // namespace record

#endif
