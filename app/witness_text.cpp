// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "app/witness_text.h"

#include "record/draw_seed.h"
#include "values/shown_name.h"

#include <QChar>

namespace app {

namespace {

// Separators for LinePiece::before. packedRows sets one only between two pieces on the same row,
// so a row that wraps starts with the piece itself and the dash is dropped.
const QString Dash = QStringLiteral(" — ");
const QString Space = QStringLiteral(" ");
const QString BeingWritten = QStringLiteral("يُكتب في السجل…");

QString shown(const LinePiece &piece)
{
    // Unicode isolates: U+2066 opens a left-to-right run, U+2068 one that takes its direction from
    // its own first strong character, and U+2069 closes either. Widths have to be measured on this
    // form, since it is what the row holds.
    if (piece.digits) {
        return QChar(0x2066) + piece.text + QChar(0x2069);
    }
    if (piece.typed) {
        return QChar(0x2068) + piece.text + QChar(0x2069);
    }
    return piece.text;
}

// A sentence as pieces, one word each.
LineGroup words(const QString &sentence, const QString &before = Space)
{
    LineGroup group;
    for (const QString &word : sentence.split(u' ', Qt::SkipEmptyParts)) {
        // Only the first word takes `before`, so a sentence added to a group can follow a dash
        // while its own words stay a space apart.
        group.append({word, group.isEmpty() ? before : Space});
    }
    return group;
}

// A piece wider than the row alone, cut into pieces that fit it, a
// character pair never split.
LineGroup cutToWidth(const LinePiece &piece, const QFontMetricsF &metrics, double width)
{
    LineGroup cut;
    // The copy keeps the digits and typed flags, so each part gets an isolate of its own when it
    // is shown.
    LinePiece part = piece;
    part.text.clear();
    for (qsizetype i = 0; i < piece.text.size(); ++i) {
        const qsizetype length = piece.text.at(i).isHighSurrogate() ? 2 : 1;
        LinePiece longer = part;
        longer.text += piece.text.mid(i, length);
        // A part holds at least one character before it can be closed, so even a width narrower
        // than one letter moves the loop on.
        if (!part.text.isEmpty() && metrics.horizontalAdvance(shown(longer)) > width) {
            cut.append(part);
            part.text.clear();
            // Later parts continue the same text: no separator may appear inside it.
            part.before.clear();
            longer = part;
            longer.text = piece.text.mid(i, length);
        }
        part = longer;
        // With the loop's own step, this passes over the second half of a pair.
        i += length - 1;
    }
    if (!part.text.isEmpty()) {
        cut.append(part);
    }
    return cut;
}

QString headDigits(const QByteArray &sha256)
{
    return QString::fromLatin1(sha256.toHex().left(16));
}

} // namespace

WitnessBinding WitnessBinding::ofList(qsizetype entries, const QString &listSha256)
{
    WitnessBinding binding;
    // The evening's fields keep their defaults here, and a caller sets them afterwards. They count
    // in operator==, so a change in them alone makes another binding.
    binding.entries = entries;
    binding.listSha256 = listSha256;
    return binding;
}

WitnessBinding WitnessBinding::ofMaximum(const QString &maximumText, double maximum)
{
    WitnessBinding binding;
    binding.isList = false;
    binding.maximumText = maximumText;
    binding.maximum = maximum;
    return binding;
}

QList<LineGroup> waitingText(bool forList)
{
    return {words(
        forList ? QStringLiteral("لا أسماء في القائمة بعد: يظهر هنا السحب والالتزام بعد إضافتها.")
                : QStringLiteral("اكتب الحد الأقصى ثم إنتر: يظهر هنا السحب والالتزام."))};
}

QList<LineGroup> notWrittenText()
{
    return {words(QStringLiteral("تعذّرت كتابة الالتزام في السجل (draws.csv)، ولا يبدأ السحب قبل "
                                 "أن يُكتب: انقر زر السحب لمحاولة أخرى."))};
}

QList<LineGroup> drawText(const std::optional<quint64> &draw, const WitnessBinding &binding,
                          const QString &commitment)
{
    LineGroup first{{draw ? QStringLiteral("السحب %1").arg(*draw) : QStringLiteral("السحب …")}};
    if (binding.isList) {
        first.append({QStringLiteral("%1 اسمًا").arg(binding.entries), Dash});
        first.append({QStringLiteral("القائمة"), Dash});
        // The first 16 hex digits stand for the list's hash; the binding keeps it whole.
        first.append({binding.listSha256.left(16), Space, true});
        if (binding.winners > 0) {
            first.append({QStringLiteral("خارج السحب %1").arg(binding.out.size()), Dash});
            first.append({QStringLiteral("عدد الفائزين %1").arg(binding.winners), Dash});
        }
    } else {
        first.append({QStringLiteral("الحد الأقصى"), Dash});
        first.append({values::shownText(binding.maximumText), Space, false, true});
    }
    // Without a number the commitment argument is not used: the row says that it is being written.
    if (!draw) {
        return {first, words(QStringLiteral("الالتزام ") + BeingWritten)};
    }
    return {first,
            {{QStringLiteral("الالتزام")}, {record::shownCommitment(commitment), Space, true}}};
}

LineGroup lastDrawText(const LastDraw &last)
{
    // The value whole, in the order it was typed, unless the row is too
    // narrow for it.
    LineGroup group{{QStringLiteral("قيمة القاعة للسحب %1:").arg(last.draw)},
                    {last.value, Space, false, true}};
    switch (last.head) {
    case LastDraw::Head::NotWritten:
        group.append(words(QStringLiteral("تعذّرت كتابة السحب في السجل."), Dash));
        break;
    case LastDraw::Head::BeingWritten:
        group.append({QStringLiteral("رأس السجل: ") + BeingWritten, Dash});
        break;
    case LastDraw::Head::Written:
        // The head's number is the one reported with the head, kept apart from the number of the
        // draw above.
        group.append({QStringLiteral("رأس السجل: السحب %1،").arg(last.headDraw), Dash});
        group.append({headDigits(last.headSha256), Space, true});
        break;
    }
    return group;
}

QString spokenText(const QList<LineGroup> &groups)
{
    QStringList lines;
    for (const LineGroup &group : groups) {
        QString line;
        for (const LinePiece &piece : group) {
            // Takes the raw text, so the isolate characters stay out of what is read aloud.
            line += (line.isEmpty() ? QString() : piece.before) + piece.text;
        }
        lines.append(line);
    }
    return lines.join(u'\n');
}

QStringList packedRows(const QList<LineGroup> &groups, const QFontMetricsF &metrics, double width)
{
    QStringList rows;
    for (const LineGroup &group : groups) {
        QString row;
        for (const LinePiece &whole : group) {
            const LineGroup parts = metrics.horizontalAdvance(shown(whole)) > width
                                        ? cutToWidth(whole, metrics, width)
                                        : LineGroup{whole};
            for (const LinePiece &piece : parts) {
                const QString joined =
                    row.isEmpty() ? shown(piece) : row + piece.before + shown(piece);
                // The separator counts in the width: at 100 pixels, a row of 60, a dash of 15 and
                // a piece of 30 make about 105, so the piece opens the next row without its dash.
                // An empty row takes its piece whatever the width.
                if (!row.isEmpty() && metrics.horizontalAdvance(joined) > width) {
                    rows.append(row);
                    row = shown(piece);
                } else {
                    row = joined;
                }
            }
        }
        // Closes the group's last row, so the next group starts on a fresh one; a group without
        // text adds none.
        if (!row.isEmpty()) {
            rows.append(row);
        }
    }
    return rows;
}

QString rowsMarkup(const QStringList &rows, int rowPixels)
{
    QString text;
    for (const QString &row : rows) {
        // The fixed type makes line-height an exact pixel count instead of the font's own spacing.
        // The row is escaped, as a typed value may hold < or &, and is filled in last, so a %1
        // inside it is left as typed.
        text += QStringLiteral("<p dir=\"rtl\" style=\"margin:0; -qt-line-height-type:fixed; "
                               "line-height:%1px\">%2</p>")
                    .arg(rowPixels)
                    .arg(row.toHtmlEscaped());
    }
    return text;
}

} // namespace app
