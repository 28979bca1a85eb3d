// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef RECORD_DRAW_RECORD_H
#define RECORD_DRAW_RECORD_H

#include "record/draw_seed.h"
#include "record/list_fingerprint.h"
#include "record/record_reader.h"
#include "values/packed_texts.h"
#include "values/sha256.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace record {

// draws.csv: one row per draw that showed a result, appended and never
// rewritten, for anyone to check after the event.
QString drawRecordPath(const QString &folder);

inline constexpr char DrawRecordHeader[] =
    "time,program,entries,list_sha256,maximum_text,maximum,public_seed,sequence,seed,k,"
    "position,result,draw,previous,commitment,secret,witness";
inline constexpr qsizetype DrawRecordColumns = 17;
// The rows of an evening of prizes: five columns more, after the witness.
// A record that an evening begins has this header; an older record keeps
// its own, and the wider rows follow its rows in the same chain.
inline constexpr char EveningRecordHeader[] =
    "time,program,entries,list_sha256,maximum_text,maximum,public_seed,sequence,seed,k,"
    "position,result,draw,previous,commitment,secret,witness,kind,evening,out,prize,place";
inline constexpr qsizetype EveningColumns = 22;
inline constexpr qsizetype EveningKindField = 17;
inline constexpr qsizetype EveningIdField = 18;
inline constexpr qsizetype EveningOutField = 19;
inline constexpr qsizetype EveningPrizeField = 20;
inline constexpr qsizetype EveningPlaceField = 21;
// Records begun before the witnessed draws: their rows have no commitment,
// secret or witness, and are read as they are.
inline constexpr char ChainedRecordHeader[] =
    "time,program,entries,list_sha256,maximum_text,maximum,public_seed,sequence,seed,k,"
    "position,result,draw,previous";
inline constexpr qsizetype ChainedColumns = 14;
// Records begun before the draws were numbered: their rows stand as they are,
// and the first numbered row continues after them.
inline constexpr char UnnumberedRecordHeader[] =
    "time,program,entries,list_sha256,maximum_text,maximum,public_seed,sequence,seed,k,"
    "position,result";
inline constexpr qsizetype UnnumberedColumns = 12;
// Where the name or the number drawn stands in a row.
inline constexpr qsizetype ResultField = 11;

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
    // The draw's number in the record, and the SHA-256 (hex) of the line
    // before this row as stored; both empty in an unnumbered row.
    QString draw;
    QString previous;
    // A witnessed draw's SHA-256 of its secret (shown before the draw), the
    // secret (64 hex) and the hall's value; all empty in any other draw.
    QString commitment;
    QString secret;
    QString witness;
    // An evening's rows. kind: empty for a winner, "evening" for the row
    // that opens an evening, "absent" for a winner marked absent (other
    // kinds may come; a reader takes them as rows it cannot check). evening:
    // the draw number of the evening's opening row. out: the list positions
    // (from 1, ascending, one space apart) that were out of this pick.
    // prize: the operator's text for the draw. place: the winner's place in
    // a draw of several.
    QString kind;
    QString evening;
    QString out;
    QString prize;
    QString place;

    // Written in the evening's 22 columns even where its five fields are
    // empty: a witnessed draw's row, which repeats the number of its
    // commitment row, and a names draw's from a public text, whose seed
    // binds the list. Set too for every row read from 22 fields.
    bool wide = false;

    // The evening's five fields are written only where one of them is set,
    // or the row is wide, so that any other draw keeps the seventeen columns.
    bool isWide() const;
    // A row of an evening: one of the evening's own fields is set (its kind
    // aside, which also names rows of other kinds).
    bool inEvening() const;
    QStringList fields() const;
    // The fields in the header's order, of any format; a list of another
    // length gives nothing. A numbered row's fields lose the apostrophe that
    // keeps a spreadsheet from reading them as formulas.
    static DrawRow fromFields(const QStringList &fields);
};

inline constexpr char OpeningKind[] = "evening";
inline constexpr char AbsentKind[] = "absent";
// A witnessed draw's commitment, written when its line goes up: it takes the
// draw's number, and the draw's own rows repeat it.
inline constexpr char CommitmentKind[] = "commitment";
// A commitment given up before its draw; result holds one of the reasons.
inline constexpr char WithdrawnKind[] = "withdrawn";
inline constexpr char ListChangedReason[] = "list changed";
inline constexpr char MaximumChangedReason[] = "maximum changed";
inline constexpr char ProgramEndedReason[] = "program ended";
// In an evening: the number of winners asked for changed, or a new evening
// was opened, after the commitment went up.
inline constexpr char WinnersChangedReason[] = "winners changed";
inline constexpr char EveningChangedReason[] = "evening changed";

// Local time with its offset from UTC, to the millisecond: 2026-12-19T09:15:02.250+03:00.
QString recordTime(const QDateTime &moment);

// The shortest decimal text that reads back as the same double, in full
// between 1e-7 and 1e21 and with an exponent beyond.
QString shortestDecimal(double value);

// Plain decimal digits only, as the programs write their numbers: no sign,
// blanks or digit groups.
std::optional<quint64> plainWholeNumber(const QString &text);

// A names row; its list fingerprint is filled in later, off the show's
// thread, unless its seed is bound to the list (a public text's): then the
// row has the seed's, and is wide.
DrawRow namesRow(const QDateTime &moment, const DrawSeed &seed, quint64 k, qsizetype entries,
                 qsizetype index, const QString &winner);
// A number row; result is the number as shown, without its leading space.
DrawRow numberRow(const QDateTime &moment, const DrawSeed &seed, quint64 k,
                  const QString &maximumText, double maximum, const QString &result);

// The row that puts a witnessed names draw's commitment (SHA-256 of its
// secret, in hex) into the record when the line goes up, with the list it
// binds: its first entries names, of fingerprint listSha256. In an evening
// (winners > 0): the evening's id (0: the one this writer opened last, or
// opens in the same write), the list positions out of the draw's first place
// and how many winners the draw gives, in its place field. The record gives
// it the draw's number.
DrawRow namesCommitmentRow(const QDateTime &moment, const QString &commitment, qsizetype entries,
                           const QString &listSha256, quint64 evening = 0,
                           const QList<qsizetype> &out = {}, int winners = 0);
// The same for a witnessed number draw, with the maximum as typed and as read.
DrawRow numberCommitmentRow(const QDateTime &moment, const QString &commitment,
                            const QString &maximumText, double maximum);
// The row that withdraws a commitment (as the record numbered it) before its
// draw, for a reason: ListChangedReason, MaximumChangedReason,
// ProgramEndedReason, WinnersChangedReason or EveningChangedReason. It repeats the commitment's number.
DrawRow withdrawnRow(const QDateTime &moment, const DrawRow &commitment, const QString &reason);
// A witnessed draw's row (namesRow, numberRow, eveningWinnerRow) as it goes
// into the record after its commitment row: in 22 columns, with the number
// that the record gave the commitment, which it repeats.
DrawRow committedDrawRow(DrawRow row, quint64 commitmentDraw);

using ByteSink = std::function<void(QByteArrayView)>;
// A field's UTF-8, handed over in pieces each time it is asked for.
using FieldPieces = std::function<void(const ByteSink &take)>;

// What the writer needs to know of a field before it writes its first byte.
struct FieldLook
{
    bool lineEnd = false;
    bool quoted = false;
    // Its first byte; none when the field is empty.
    std::optional<char> first;
};

// A field that comes in pieces rather than from the row's text, so that a
// name of hundreds of megabytes goes from the names file's bytes into the
// record without being made whole. Looked through once when it is made
// (piecedField), so that the writer goes over it only once more, to write it.
struct PiecedField
{
    qsizetype index = -1;
    FieldPieces utf8;
    FieldLook look;
};
PiecedField piecedField(qsizetype index, FieldPieces utf8);

// No field holds a CR or a LF, so that the fields can be a row: a row is one
// line, for the record's reader as for a line-by-line check (sed, a hash of
// each line). No box, name or seed gives a field a line end. The pieced
// field, where given, stands in place of the text at its index.
bool fitsOnOneLine(const QStringList &fields, const PiecedField &pieced = {});
// One row, fields quoted where they hold a comma or a quote, CR LF at its end.
// A field that a spreadsheet would take for a formula (its first character
// one of = + - @, a tab or an apostrophe) gets an apostrophe in front, which
// fromFields takes away again. Nothing when the fields do not fit on one line.
std::optional<QByteArray> csvLine(const QStringList &fields);
// The line that csvLine makes, without its CR LF, handed over in pieces; the
// pieced field in place of the text at its index. False, and nothing handed
// over, when the fields do not fit on one line.
bool writeCsvLine(const QStringList &fields, const ByteSink &take, const PiecedField &pieced = {});
// What a new record starts with: the byte order mark and the header, the
// evening's wider one when its first row is an evening's.
QByteArray recordStart(bool wide = false);
// The header line as the chain's first link hashes it: without the mark or
// the line end.
QByteArrayView recordHeaderLine(bool wide = false);
// The header of a record of any of its formats.
bool isRecordHeader(const QString &line);

struct ParsedRecord
{
    bool headerOk = false;
    QList<RecordLine> rows;
};

// The whole record at once, for the record's own checks and the tests.
ParsedRecord parseDrawRecord(QByteArrayView bytes);

} // namespace record

#endif
