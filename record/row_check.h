// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_ROW_CHECK_H
#define RECORD_ROW_CHECK_H

#include "record/draw_record.h"
#include "record/evening.h"
#include "record/list_fingerprint.h"
#include "values/packed_texts.h"
#include "values/sha256.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

namespace record {

// Unchecked: a row of a kind that this check does not know.
enum class Verdict { Holds, Wrong, Malformed, Unchecked };
enum class ListState { NotNames, Unchanged, Changed, NoNamesFile };

// What one row's check found, in Arabic and in English.
struct RowCheck
{
    Verdict verdict = Verdict::Holds;
    ListState list = ListState::NotNames;
    QString arabic;
    QString english;
};

// A check's finding, told in both languages, about a row that is no names
// row or whose list is told elsewhere.
RowCheck holds(const QString &arabic, const QString &english);
RowCheck wrong(const QString &arabic, const QString &english);
RowCheck malformed(const QString &arabic, const QString &english);

// Whether the text is length lowercase hex digits, as the record writes a
// hash.
bool isLowerHex(const QString &text, qsizetype length);

// Whether the text is the lowercase hex of the bytes, as the record writes a
// hash; nothing is made to compare them.
bool isHexOf(QStringView text, QByteArrayView bytes);

// The time as the programs write it (2026-12-19T08:19:12.404+03:00), or in
// another ISO 8601 form with an offset, in milliseconds since 1970 UTC;
// nothing when it cannot be read.
std::optional<qint64> readTimeMs(const QString &time);

// Checks that a row's result follows from its seed, and for a names row that
// its list and name are those of today's names file: the rows of either
// program, each by its own rules.
class RowChecker
{
public:
    // names: the names file's entries, or null when there is none.
    explicit RowChecker(const values::PackedTexts *names);

    RowCheck check(const DrawRow &row, const RecordLine &line);
    // The fingerprint of the whole names file, taken on from where the
    // rows' own left it.
    QByteArray wholeListFingerprint();

private:
    RowCheck checkNames(const DrawRow &row, const RecordLine &line, quint64 k);
    // Where the row is an evening's winner: whether its position follows
    // from k among the names not out.
    std::optional<RowCheck> checkEveningPosition(const DrawRow &row, qsizetype entries,
                                                 quint64 position, quint64 k);
    RowCheck checkNumber(const DrawRow &row, quint64 k);
    std::optional<RowCheck> checkWitnessed(const DrawRow &row, const QByteArray &seed);
    QByteArray fingerprint(qsizetype count);

    const values::PackedTexts *m_names;
    QHash<qsizetype, QByteArray> m_fingerprints;
    RunningListHash m_running;
    // On a thread beside the check's, when one can run at the same time.
    std::unique_ptr<ListHashAhead> m_ahead;
    std::optional<EmptyEntries> m_emptyEntries;
};

} // namespace record

#endif
