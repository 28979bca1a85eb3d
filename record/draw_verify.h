#ifndef RECORD_DRAW_VERIFY_H
#define RECORD_DRAW_VERIFY_H

#include "values/packed_texts.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace record {

// The entries of the names file in a folder, when there is one.
using NamesLoader = std::function<std::optional<values::PackedTexts>(const QString &folder)>;

// What a check of a record found: two lines (Arabic, then English) for each
// row of the program, and a last pair that sums it up.
struct VerifyReport
{
    QStringList lines;
    int checked = 0;
    int failed = 0;      // rows whose result does not follow, or that cannot be read
    int listChanged = 0; // names rows whose list no longer has its fingerprint
    bool holds() const { return failed == 0; }
};

// Checks every row of program ("names" or "number") in the record's bytes.
// names: today's entries of the names file, for the list fingerprints; null
// when there is no names file to compare with. Never throws, whatever the bytes.
VerifyReport verifyDrawRecord(QByteArrayView bytes, const QString &program,
                              const values::PackedTexts *names);

// The --verify mode of either program: reads the file, prints the report on
// standard output and gives the exit status, 0 when every row holds.
// loadNames gives the entries of the names file beside the record, if any.
int runVerify(const QString &program, const QString &recordFile, const NamesLoader &loadNames = {});

} // namespace record

#endif
