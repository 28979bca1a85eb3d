// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#include "values/readable_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace values {

QString readableText(QStringView text)
{
    if (text.size() <= ReadableLength) {
        return text.toString();
    }
    // Only the stretch around the cut is looked at: a letter and the marks on
    // it, or the two halves of a surrogate pair, stay together.
    const QString around = text.first(std::min(text.size(), ReadableSpan - 1)).toString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, around);
    graphemes.setPosition(ReadableLength);
    qsizetype cut = ReadableLength;
    if (!graphemes.isAtBoundary()) {
        cut = graphemes.toPreviousBoundary();
    }
    if (cut <= 0) {
        cut = ReadableLength;
    }
    return around.first(cut) + QChar(0x2026);
}

QString readableText(const QString &text)
{
    // A text that is short enough is shared, not copied.
    return text.size() <= ReadableLength ? text : readableText(QStringView(text));
}

} // namespace values
