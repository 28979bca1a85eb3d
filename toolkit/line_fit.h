// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026-2027 Seed e25171b3 maintainers

#ifndef TOOLKIT_LINE_FIT_H
#define TOOLKIT_LINE_FIT_H

#include <QFont>
#include <QString>

namespace toolkit {

// A text fitted to a width on up to a few lines: the size it takes, its lines
// joined by line feeds, and how many there are.
struct FittedLines
{
    QFont font;
    QString text;
    int lines = 1;
};

// The largest size, in half points from the font's own down to minPoints, at
// which the text fits the width on one line; failing that, broken between
// words on up to maxLines lines at the largest size that holds it there; and
// only a text that does not fit even then is cut, at minPoints, with "…" at
// the end of its last line. A line is never set below minPoints.
FittedLines fitLines(const QFont &font, const QString &text, double widthPixels,
                     double minPoints, int maxLines);

} // namespace toolkit

#endif
