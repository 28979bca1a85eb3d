// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef APP_WITNESS_TEXT_H
#define APP_WITNESS_TEXT_H

#include <QByteArray>
#include <QFontMetricsF>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace app {

// What a witnessed draw is bound to from the moment its line goes up: the
// list as it stands (names), or the maximum as typed and as read (number).
struct WitnessBinding
{
    static WitnessBinding ofList(qsizetype entries, const QString &listSha256);
    static WitnessBinding ofMaximum(const QString &maximumText, double maximum);

    bool isList = true;
    qsizetype entries = 0;
    QString listSha256;
    QString maximumText;
    double maximum = 0;
    // In an evening of prizes, also the evening as it stands: its id (0 for
    // the one the record's writer opened last, or opens with the
    // commitment), the list positions out of the draw's first place, and how
    // many winners the draw gives (0 outside an evening).
    quint64 evening = 0;
    QList<qsizetype> out;
    int winners = 0;

    bool operator==(const WitnessBinding &) const = default;
};

// The draw just made, as the line shows it under the next commitment: the
// hall's value as it was hashed, and the record's head once the draw's row
// is written.
struct LastDraw
{
    enum class Head { BeingWritten, Written, NotWritten };

    quint64 draw = 0;
    QString value;
    Head head = Head::BeingWritten;
    quint64 headDraw = 0;
    QByteArray headSha256;
};

// One thing the line shows, kept whole on a row where the row has room:
// what stands between it and the piece before it on the same row, and
// whether it is hex digits (kept left to right inside the Arabic line) or a
// text someone typed (in an isolate, so that it cannot reorder the line).
struct LinePiece
{
    QString text;
    QString before = QStringLiteral(" ");
    bool digits = false;
    bool typed = false;
};

// Pieces that begin a row of their own.
using LineGroup = QList<LinePiece>;

// The line before anything is bound (no names yet, no maximum typed).
QList<LineGroup> waitingText(bool forList);
// The line while the record cannot take the commitment.
QList<LineGroup> notWrittenText();
// The draw to come: its number (none while its row is on its way to the
// record), what it is bound to, and the commitment.
QList<LineGroup> drawText(const std::optional<quint64> &draw, const WitnessBinding &binding,
                          const QString &commitment);
LineGroup lastDrawText(const LastDraw &last);

// What the line reads as, for those who listen to the window: the pieces
// joined as they stand, whatever the rows.
QString spokenText(const QList<LineGroup> &groups);
// The groups on rows of the width, in pixels: each group from a row of its
// own, its pieces side by side as long as they fit; a piece wider than a row
// alone is cut to it.
QStringList packedRows(const QList<LineGroup> &groups, const QFontMetricsF &metrics, double width);
// The rows as the line's label shows them: one paragraph each, right to
// left, each rowPixels high.
QString rowsMarkup(const QStringList &rows, int rowPixels);

} // namespace app

#endif
