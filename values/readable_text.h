// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_READABLE_TEXT_H
#define VALUES_READABLE_TEXT_H

#include <QString>
#include <QStringView>

namespace values {

// The most characters that a label or a list row shows of a text: far more
// than its room holds even in the smallest type, and few enough that laying
// them out costs nothing.
inline constexpr qsizetype ReadableLength = 120;
// How much of a text readableText() looks at: a longer one reads the same cut
// to this length.
inline constexpr qsizetype ReadableSpan = ReadableLength + 33;

// The text as a label or a row shows it: whole when it is no longer than
// ReadableLength, else cut at a character boundary and ended with an
// ellipsis, so that a name of millions of characters is never laid out whole.
// The text itself (in the list, in the file) stays whole.
QString readableText(QStringView text);
QString readableText(const QString &text);

} // namespace values

#endif
