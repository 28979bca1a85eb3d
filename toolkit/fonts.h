// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_FONTS_H
#define TOOLKIT_FONTS_H

#include <QFont>
#include <QString>
#include <QStringList>

namespace toolkit {

// The windows name their faces by desktop font names ("Arabic Transparent",
// "Traditional Arabic", "MS Sans Serif", "Arial", "Times New Roman"). Each
// name maps to installed faces chosen for their Arabic shapes (for Arial and
// Times New Roman, a Latin face of the same measures comes first), in the
// order in which the font machinery is to try them.
QStringList familiesFor(const QString &face);

QFont makeFont(const QString &face, double points, bool bold);

} // namespace toolkit

#endif
