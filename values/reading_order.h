// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef VALUES_READING_ORDER_H
#define VALUES_READING_ORDER_H

#include <QString>
#include <Qt>

namespace values {

// The order in which a text is laid out in a control of the given reading
// order: a text with no letters of either direction (a number, a sign, a
// date) reads left to right, as numbers do in Arabic too; any other keeps the
// control's order.
Qt::LayoutDirection readingOrderOf(const QString &text, Qt::LayoutDirection control);

} // namespace values

#endif
