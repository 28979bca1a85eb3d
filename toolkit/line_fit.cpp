// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "toolkit/line_fit.h"

#include <QFontMetricsF>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace toolkit {

namespace {

constexpr QChar Ellipsis(0x2026);

// The text broken between words (inside a word only where a word alone is
// wider than the line) into lines of the width.
QStringList brokenLines(const QFont &font, const QString &text, double width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QFont atPoints(const QFont &font, double points)
{
    QFont sized = font;
    sized.setPointSizeF(points);
    return sized;
}

} // namespace

FittedLines fitLines(const QFont &font, const QString &text, double widthPixels,
                     double minPoints, int maxLines)
{
    const double largest = font.pointSizeF();
    for (double points = largest; points >= minPoints; points -= 0.5) {
        const QFont sized = atPoints(font, points);
        if (QFontMetricsF(sized).horizontalAdvance(text) <= widthPixels) {
            return {sized, text, 1};
        }
    }
    for (double points = largest; points >= minPoints; points -= 0.5) {
        const QFont sized = atPoints(font, points);
        const QStringList lines = brokenLines(sized, text, widthPixels);
        if (lines.size() <= maxLines) {
            return {sized, lines.join(u'\n'), int(lines.size())};
        }
    }
    // Too long for every line at the smallest size: the lines that fit, the
    // last of them cut so that the mark of the cut fits beside it.
    const QFont smallest = atPoints(font, minPoints);
    QStringList lines = brokenLines(smallest, text, widthPixels).mid(0, maxLines);
    const QFontMetricsF metrics(smallest);
    QString last = lines.isEmpty() ? QString() : lines.takeLast();
    while (!last.isEmpty() && metrics.horizontalAdvance(last + Ellipsis) > widthPixels) {
        last.chop(1);
        // Never half a surrogate pair.
        if (!last.isEmpty() && last.back().isHighSurrogate()) {
            last.chop(1);
        }
    }
    lines.append(last.trimmed() + Ellipsis);
    return {smallest, lines.join(u'\n'), int(lines.size())};
}

} // namespace toolkit
