// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_SHOWN_NAME_H
#define VALUES_SHOWN_NAME_H

#include <QChar>
#include <QString>
#include <QStringView>

namespace values {

// The characters that a screen does not show, or shows as nothing: Unicode's
// default-ignorable code points (the controls of the reading direction,
// invisible joiners and spaces, variation selectors, tags, fillers), the
// format characters that have no glyph of their own, and the control
// characters (NUL, tab, the C1 controls). A name that holds one can look like
// another name, or turn the text around it. The format characters that are
// drawn (the Arabic number sign and end of ayah, which enclose the digits
// after them) are seen, and are not among them.
bool isHiddenMark(char32_t c);
// Whether a UTF-16 unit may begin a hidden mark: one of the Basic
// Multilingual Plane, or the first half of a surrogate pair that stands for
// a character among 1024 of which at least one is hidden.
bool mayBeginHiddenMark(QChar c);
bool hasHiddenMarks(QStringView text);

// The mark that stands in on the screen for each such character.
inline constexpr QChar HiddenMarkShown(0x25CC); // ◌

// A name as it is shown: every hidden mark in it replaced by one visible
// mark (a character beyond the Basic Multilingual Plane by one mark, not
// two), and the whole in a directional isolate (nameInIsolate), so that
// nothing in it can reorder the text around it. The name itself is kept
// unchanged everywhere else. What this gives is for the screen only: given to
// it again, its own isolate would be shown as marks.
QString shownName(QStringView name);
// A name as a window shows it: cut to the readable length and, where it
// holds hidden marks, shown as shownName does; any other name as it is.
QString shownText(QStringView name);

// A shown text (shownText's) in an isolate of its own, unless it is in one
// already. Its base is right to left, as the windows' own text is, for a name
// with a letter of either direction: a name that begins with a Latin word
// ("John Smith محمد") then reads in the same order wherever it is shown, on
// its own or among other words, in an Arabic list or in a label that lays its
// text out by its first letter. A text without letters (a number, a sign)
// reads left to right, as numbers do in Arabic too.
QString nameInIsolate(QStringView shown);
// The same text without its isolate, which has no glyph: what a screen reader
// is told of a name on show, so that it does not meet the isolate's marks as
// characters of the name.
QString withoutIsolate(QStringView shown);

// The name with its hidden marks left out: two names with the same key look
// alike on a screen that does not show the marks.
QString lookAlikeKey(QStringView name);

} // namespace values

#endif
