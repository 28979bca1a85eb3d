// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TESTS_SUPPORT_INK_H
#define TESTS_SUPPORT_INK_H

#include <QImage>
#include <QList>
#include <QRect>

#include <functional>

namespace testsupport {

using IsInk = std::function<bool(QRgb)>;

// Whether the leftmost stroke of a text's ink, read across the picture from
// the left, is a bar far lower than the text (a minus sign) rather than a
// digit or a letter. False when there is no ink at all.
bool startsWithABar(const QImage &picture, const IsInk &isInk);

// Whether any pixel of the picture's rows top..bottom-1 is ink.
bool hasInk(const QImage &picture, int top, int bottom, const IsInk &isInk);

// The bounds of each piece of ink, pixels that touch (also corner to corner)
// making one piece: a joined Arabic word is one, each Latin letter one of its
// own. In no particular order.
QList<QRect> inkPieces(const QImage &picture, const IsInk &isInk);

// Where a text's joined Arabic word stands among its Latin letters: -1 left
// of all of them, 1 right of all of them, 0 among them or without either. The
// word is the widest piece of ink, far wider than any Latin letter.
int arabicWordSide(const QImage &picture, const IsInk &isInk);

} // namespace testsupport

#endif
