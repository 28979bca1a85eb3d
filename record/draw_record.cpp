// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "record/draw_record.h"

#include "record/evening.h"

#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>
#include <utility>

namespace record {

namespace {

// The record opens with UTF-8's byte order mark, and every line ends with CR LF.
constexpr char ByteOrderMark[] = "\xEF\xBB\xBF";
// Each row ends with this, and csvLine adds it only after writeCsvLine has succeeded; writeCsvLine
// itself leaves it out.
constexpr char LineEnd[] = "\r\n";

// A CR or LF does not count here, since fitsOnOneLine refuses a row that holds one before any
// field is written.
bool needsQuotes(QByteArrayView utf8)
{
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return c == ',' || c == '"'; });
}

bool holdsALineEnd(QByteArrayView utf8)
{
    return std::any_of(utf8.begin(), utf8.end(), [](char c) { return c == '\r' || c == '\n'; });
}

// A spreadsheet takes a cell that begins so for a formula or a sign.
bool looksLikeAFormula(char first)
{
    // The apostrophe is on the list so that reading back is exact: a field 'abc is stored as
    // ''abc, and fromFields takes away one apostrophe and gives 'abc again.
    return first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
           first == '\'';
}

// Every character that decides is a single byte that never occurs inside a
// longer character, so that the pieces may part a field anywhere.
FieldLook lookThrough(const FieldPieces &utf8)
{
    FieldLook look;
    utf8([&look](QByteArrayView piece) {
        // Empty pieces may come before the first byte, so the test is whether a byte has been kept
        // yet, not whether this is the first piece.
        if (!look.first && !piece.isEmpty()) {
            look.first = piece.front();
        }
        look.quoted = look.quoted || needsQuotes(piece);
        look.lineEnd = look.lineEnd || holdsALineEnd(piece);
    });
    return look;
}

// One field that fits on one line, from its UTF-8 in pieces, as its look
// says it is to be written.
void writeField(const FieldPieces &utf8, const FieldLook &look, const ByteSink &take)
{
    // The opening quote goes before the apostrophe, so that the apostrophe is part of the field's
    // own text once the quotes are taken off. For example, =A,"B" is written as "'=A,""B""".
    if (look.quoted) {
        take("\"");
    }
    if (look.first && looksLikeAFormula(*look.first)) {
        take("'");
    }
    if (!look.quoted) {
        utf8(take);
        return;
    }
    utf8([&take](QByteArrayView piece) {
        // Each round hands over the text up to and including a quote, then a second quote, and
        // goes on behind it. Nothing is gathered into a buffer, so a very long field costs no copy
        // here.
        for (qsizetype quote = piece.indexOf('"'); quote >= 0; quote = piece.indexOf('"')) {
            take(piece.first(quote + 1));
            take("\"");
            piece = piece.sliced(quote + 1);
        }
        take(piece);
    });
    take("\"");
}

} // namespace

QString drawRecordPath(const QString &folder)
{
    return folder + QStringLiteral("/draws.csv");
}

bool DrawRow::isWide() const
{
    // kind is asked for apart from inEvening, because a number draw's commitment row sets kind and
    // none of the other four.
    return wide || !kind.isEmpty() || inEvening();
}

bool DrawRow::inEvening() const
{
    return !evening.isEmpty() || !out.isEmpty() || !prize.isEmpty() || !place.isEmpty();
}

QStringList DrawRow::fields() const
{
    // The order is that of the header constants, and fromFields reads by the same positions; a
    // change in one place needs the others changed too.
    QStringList f{time,       program,  entries,    listSha256, maximumText, maximum,
                  publicSeed, sequence, seed,       k,          position,    result,
                  draw,       previous, commitment, secret,     witness};
    // The five go in together or not at all, so a row has 17 or 22 fields, both of which
    // fromFields accepts.
    if (isWide()) {
        f << kind << evening << out << prize << place;
    }
    return f;
}

DrawRow DrawRow::fromFields(const QStringList &f)
{
    // Rows of this format are taken exactly as they stand: a leading apostrophe belongs to the
    // text and is kept.
    if (f.size() == UnnumberedColumns) {
        DrawRow row;
        row.time = f[0];
        row.program = f[1];
        row.entries = f[2];
        row.listSha256 = f[3];
        row.maximumText = f[4];
        row.maximum = f[5];
        row.publicSeed = f[6];
        row.sequence = f[7];
        row.seed = f[8];
        row.k = f[9];
        row.position = f[10];
        row.result = f[11];
        return row;
    }
    if (f.size() != EveningColumns && f.size() != DrawRecordColumns && f.size() != ChainedColumns) {
        return {};
    }
    // Each field shared with the line where it has no apostrophe to leave
    // out: a long record's check reads every row.
    const auto p = [&f](qsizetype i) {
        // The shorter formats end early: in a row of 14 fields, commitment and all that follows
        // come out empty.
        if (i >= f.size()) {
            return QString();
        }
        const QString &field = f[i];
        return field.startsWith(u'\'') ? field.sliced(1) : field;
    };
    // Keeps the row's width when it is written again: 22 fields whose last five are empty would
    // otherwise come back as 17.
    const bool wide = f.size() == EveningColumns;
    // Filled by position, so the members of DrawRow must stay in the order of the columns, with
    // wide last.
    return {p(0),  p(1),  p(2),  p(3),  p(4),  p(5),  p(6),  p(7),  p(8),  p(9),  p(10), p(11),
            p(12), p(13), p(14), p(15), p(16), p(17), p(18), p(19), p(20), p(21), wide};
}

QString recordTime(const QDateTime &moment)
{
    const QDateTime local = moment.toLocalTime();
    const int offset = local.offsetFromUtc();
    // The sign is taken off before the division and written once in front; otherwise both parts
    // could carry a minus. An offset of -12600 seconds gives 210 minutes and so -03:30.
    const int minutes = (offset < 0 ? -offset : offset) / 60;
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + (offset < 0 ? u'-' : u'+') +
           QStringLiteral("%1:%2")
               .arg(minutes / 60, 2, 10, QLatin1Char('0'))
               .arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString shortestDecimal(double value)
{
    // The fewest digits that read back as the same double, written out in
    // full where that stays readable (a hundred million, not 1e+08), with an
    // exponent only for the very large and the very small.
    const double size = std::fabs(value);
    // Zero needs its own test, since it lies below 1e-7 and would otherwise be written with an
    // exponent. 1e8 gives 100000000, while 1e21 gives 1e+21.
    const auto format = size == 0 || (size >= 1e-7 && size < 1e21) ? std::chars_format::fixed
                                                                   : std::chars_format::scientific;
    // Both forms stay under thirty characters within these bounds, so the conversion cannot run
    // out of room and its error code is not looked at.
    std::array<char, 400> text{};
    const std::to_chars_result end =
        std::to_chars(text.data(), text.data() + text.size(), value, format);
    return QString::fromLatin1(text.data(), qsizetype(end.ptr - text.data()));
}

std::optional<quint64> plainWholeNumber(const QString &text)
{
    // The largest quint64, 18446744073709551615, has 20 digits, so longer text is refused, even
    // where leading zeros make up the length.
    if (text.isEmpty() || text.size() > 20) {
        return std::nullopt;
    }
    // toULongLong alone would let blanks around the number or a plus sign pass, so every character
    // is checked first.
    for (const QChar c : text) {
        if (c < u'0' || c > u'9') {
            return std::nullopt;
        }
    }
    bool ok = false;
    const quint64 value = text.toULongLong(&ok);
    // Twenty digits can still be too many: 99999999999999999999 overflows, ok turns false and
    // nothing is returned.
    return ok ? std::optional<quint64>(value) : std::nullopt;
}

DrawRow namesRow(const QDateTime &moment, const DrawSeed &seed, quint64 k, qsizetype entries,
                 qsizetype index, const QString &winner)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("names");
    row.entries = QString::number(entries);
    row.publicSeed = seed.publicSeed;
    // Sequence 0 stands for a seed without a public text and is written as an empty field, not as
    // "0".
    row.sequence = seed.sequence > 0 ? QString::number(seed.sequence) : QString();
    row.seed = QString::fromLatin1(seed.bytes.toHex());
    row.commitment = seed.commitment;
    row.secret = seed.secret;
    row.witness = seed.witness;
    row.k = QString::number(k);
    // index counts from 0 and the record from 1; the recorder takes the 1 off again to find the
    // name in its list.
    row.position = QString::number(index + 1);
    row.result = winner;
    // Without a fingerprint here the field stays empty, which tells DrawRecorder::write to work it
    // out from the list.
    if (!seed.listSha256.isEmpty()) {
        row.listSha256 = seed.listSha256;
        row.wide = true;
    }
    return row;
}

DrawRow numberRow(const QDateTime &moment, const DrawSeed &seed, quint64 k,
                  const QString &maximumText, double maximum, const QString &result)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("number");
    row.maximumText = maximumText;
    // The maximum stands twice, as typed and as the double that was drawn with, so that the draw
    // can be repeated without reading the typed text again.
    row.maximum = shortestDecimal(maximum);
    row.publicSeed = seed.publicSeed;
    row.sequence = seed.sequence > 0 ? QString::number(seed.sequence) : QString();
    row.seed = QString::fromLatin1(seed.bytes.toHex());
    row.commitment = seed.commitment;
    row.secret = seed.secret;
    row.witness = seed.witness;
    row.k = QString::number(k);
    row.result = result;
    return row;
}

DrawRow namesCommitmentRow(const QDateTime &moment, const QString &commitment, qsizetype entries,
                           const QString &listSha256, quint64 evening, const QList<qsizetype> &out,
                           int winners)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("names");
    row.entries = QString::number(entries);
    row.listSha256 = listSha256;
    row.commitment = commitment;
    row.kind = QLatin1String(CommitmentKind);
    row.evening = evening > 0 ? QString::number(evening) : QString();
    row.out = outText(out);
    // In a commitment row this field holds how many winners the draw gives, not a winner's place.
    row.place = winners > 0 ? QString::number(winners) : QString();
    return row;
}

DrawRow numberCommitmentRow(const QDateTime &moment, const QString &commitment,
                            const QString &maximumText, double maximum)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = QStringLiteral("number");
    row.maximumText = maximumText;
    row.maximum = shortestDecimal(maximum);
    row.commitment = commitment;
    // This alone makes the row wide, while inEvening stays false for it.
    row.kind = QLatin1String(CommitmentKind);
    return row;
}

DrawRow withdrawnRow(const QDateTime &moment, const DrawRow &commitment, const QString &reason)
{
    DrawRow row;
    row.time = recordTime(moment);
    row.program = commitment.program;
    row.result = reason;
    // The commitment must be the row as the record numbered it; one that has not been numbered
    // would leave draw empty here.
    row.draw = commitment.draw;
    row.commitment = commitment.commitment;
    row.kind = QLatin1String(WithdrawnKind);
    row.evening = commitment.evening;
    return row;
}

DrawRow committedDrawRow(DrawRow row, quint64 commitmentDraw)
{
    row.draw = QString::number(commitmentDraw);
    // A single draw's row has no kind and no evening, so without this flag it would be written in
    // 17 columns.
    row.wide = true;
    return row;
}

PiecedField piecedField(qsizetype index, FieldPieces utf8)
{
    PiecedField pieced{index, std::move(utf8), {}};
    // The look is taken from the moved-to member, as the parameter is empty by now. The pieces are
    // asked for here and again in writeField, so the function must give the same bytes both times,
    // and whatever it refers to must outlive the field.
    pieced.look = lookThrough(pieced.utf8);
    return pieced;
}

bool fitsOnOneLine(const QStringList &fields, const PiecedField &pieced)
{
    for (qsizetype i = 0; i < fields.size(); ++i) {
        // The default index of -1 matches no field. At a pieced index the row's own text is not
        // looked at, since it will not be written.
        const bool lineEnd = i == pieced.index
                                 ? pieced.look.lineEnd
                                 : fields.at(i).contains(u'\r') || fields.at(i).contains(u'\n');
        if (lineEnd) {
            return false;
        }
    }
    return true;
}

bool writeCsvLine(const QStringList &fields, const ByteSink &take, const PiecedField &pieced)
{
    // Checked for the whole row before the first byte goes out, so that a refusal never leaves
    // half a line with the receiver.
    if (!fitsOnOneLine(fields, pieced)) {
        return false;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            take(",");
        }
        if (i == pieced.index) {
            writeField(pieced.utf8, pieced.look, take);
            continue;
        }
        const QByteArray utf8 = fields.at(i).toUtf8();
        // Refers to this round's utf8 and is used up before the round ends.
        const FieldPieces whole = [&utf8](const ByteSink &to) { to(utf8); };
        writeField(whole, lookThrough(whole), take);
    }
    return true;
}

std::optional<QByteArray> csvLine(const QStringList &fields)
{
    QByteArray line;
    if (!writeCsvLine(fields, [&line](QByteArrayView piece) { line += piece; })) {
        return std::nullopt;
    }
    line += LineEnd;
    return line;
}

QByteArray recordStart(bool wide)
{
    return QByteArray(ByteOrderMark) + recordHeaderLine(wide).toByteArray() + LineEnd;
}

bool isRecordHeader(const QString &line)
{
    return line == QLatin1String(DrawRecordHeader) || line == QLatin1String(EveningRecordHeader) ||
           line == QLatin1String(ChainedRecordHeader) ||
           line == QLatin1String(UnnumberedRecordHeader);
}

QByteArrayView recordHeaderLine(bool wide)
{
    return wide ? QByteArrayView(EveningRecordHeader) : QByteArrayView(DrawRecordHeader);
}

ParsedRecord parseDrawRecord(QByteArrayView bytes)
{
    ParsedRecord record;
    RecordReader reader(bytes);
    RecordLine header;
    if (!reader.next(header)) {
        return record;
    }
    // The first line is always used up as the header, even when it is not one, and the rows are
    // read either way; a caller has to look at headerOk as well.
    record.headerOk = reader.startsWithByteOrderMark() && header.ended &&
                      header.problem.isEmpty() && isRecordHeader(header.fields.join(u','));
    RecordLine line;
    while (reader.next(line)) {
        record.rows.append(line);
    }
    return record;
}

} // namespace record
