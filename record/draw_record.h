#ifndef RECORD_DRAW_RECORD_H
#define RECORD_DRAW_RECORD_H

#include "record/draw_seed.h"
#include "values/packed_texts.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace record {

// draws.csv: one row per draw that showed a result, appended and never
// rewritten, for anyone to check after the event.
QString drawRecordPath(const QString &folder);

inline constexpr char DrawRecordHeader[] =
    "time,program,entries,list_sha256,maximum_text,maximum,public_seed,sequence,seed,k,"
    "position,result";
inline constexpr qsizetype DrawRecordColumns = 12;

struct DrawRow
{
    QString time;
    QString program;
    QString entries;
    QString listSha256;
    QString maximumText;
    QString maximum;
    QString publicSeed;
    QString sequence;
    QString seed;
    QString k;
    QString position;
    QString result;

    QStringList fields() const;
    // The fields in the header's order; a list of another length gives nothing.
    static DrawRow fromFields(const QStringList &fields);
};

// Local time with its offset from UTC, to the millisecond: 2026-12-19T09:15:02.250+03:00.
QString recordTime(const QDateTime &moment);

// The shortest decimal text that reads back as the same double, in full
// between 1e-7 and 1e21 and with an exponent beyond.
QString shortestDecimal(double value);

// SHA-256 in lower-case hex of the first count names as UTF-8, each followed by LF.
QString listFingerprint(const values::PackedTexts &names, qsizetype count);

// A names row; its list fingerprint is filled in later, off the show's thread.
DrawRow namesRow(const QDateTime &moment, const DrawSeed &seed, quint64 k, qsizetype entries,
                 qsizetype index, const QString &winner);
// A number row; result is the number as shown, without its leading space.
DrawRow numberRow(const QDateTime &moment, const DrawSeed &seed, quint64 k,
                  const QString &maximumText, double maximum, const QString &result);

// One row, fields quoted where they hold a comma, a quote or a line end, CR LF at its end.
QByteArray csvLine(const QStringList &fields);
// What a new record starts with: the byte order mark and the header.
QByteArray recordStart();

// Appends one row (the start as well when the file is empty) and flushes it
// to the disk before it returns true. A failed append is cut back to the
// file's old length: no half row is ever left behind.
bool appendDrawRow(const QString &path, const DrawRow &row);

// The rows of a record as read back: the line each starts on, its fields, and
// what is wrong with it when it cannot be read as a row.
struct RecordLine
{
    qsizetype line = 0;
    QStringList fields;
    QString problem;
};

struct ParsedRecord
{
    bool headerOk = false;
    QList<RecordLine> rows;
};

ParsedRecord parseDrawRecord(QByteArrayView bytes);

} // namespace record

#endif
